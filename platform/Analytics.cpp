/*
 * Records analytics events in memory and, when an output file is set, appends each as one line of
 * JSON. logEvent formats the line, stores the event, then opens, checks, writes and closes the
 * file in a single call. One mutex covers the list, the path and the flag for the start check, so
 * events from several threads do not interleave.
 */
#include "platform/Analytics.h"

#include <fcntl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "platform/detail/Log.h"

namespace platform {

// With duplicate names the first one wins. The pointer refers into this event's params and is
// valid as long as they are unchanged.
const Analytics::ParamValue* Analytics::Event::find(const std::string& param) const {
    for (const Param& p : params) {
        if (p.name == param) return &p.value;
    }
    return nullptr;
}

Analytics& Analytics::instance() {
    static Analytics analytics;
    return analytics;
}

// Opens nothing yet; the next logEvent does. An empty path turns file output off, and a new path
// has its last line checked afresh.
void Analytics::setOutputFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    outputFile_ = path;
    startChecked_ = false;
}

std::string Analytics::outputFile() const {
    std::lock_guard lock(mutex_);
    return outputFile_;
}

std::string Analytics::toJsonLine(const Event& event) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("event");
    w.String(event.name.data(), static_cast<rapidjson::SizeType>(event.name.size()));
    w.Key("params");
    w.StartObject();
    for (const Param& p : event.params) {
        w.Key(p.name.data(), static_cast<rapidjson::SizeType>(p.name.size()));
        if (const auto* i = std::get_if<int64_t>(&p.value)) {
            w.Int64(*i);
        } else if (const auto* d = std::get_if<double>(&p.value)) {
            // JSON has no NaN or infinity, and the writer would refuse them and leave the key
            // without a value.
            if (std::isfinite(*d)) {
                w.Double(*d);
            } else {
                w.Null();
            }
        } else {
            const auto& s = std::get<std::string>(p.value);
            w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        }
    }
    w.EndObject();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void Analytics::logEvent(const std::string& name, const std::vector<Param>& params) {
    Event event{name, params};
    std::string line = toJsonLine(event);
    detail::logDebug("ANALYTICS: %s", line.c_str());
    std::lock_guard lock(mutex_);
    // Stored before any file work, so an event whose write fails is still in sent().
    sent_.push_back(std::move(event));
    if (outputFile_.empty()) return;
    // Read access is needed as well as append, for the pread of the last byte below.
    int fd = ::open(outputFile_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        detail::logWarn("ANALYTICS: cannot open %s", outputFile_.c_str());
        return;
    }
    struct stat st {};
    // Tested before the write, so a file just under the limit may pass it by one line. The rename
    // replaces an earlier ".1" file.
    if (::fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(kMaxFileBytes)) {
        // Kept bounded: the full file becomes the one older file, a new one starts.
        ::close(fd);
        const std::string older = outputFile_ + ".1";
        if (::rename(outputFile_.c_str(), older.c_str()) != 0)
            detail::logWarn("ANALYTICS: cannot move %s aside", outputFile_.c_str());
        fd = ::open(outputFile_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            detail::logWarn("ANALYTICS: cannot open %s", outputFile_.c_str());
            return;
        }
        st = {};
        startChecked_ = true;
    }
    if (!startChecked_) {
        // An earlier run may have ended in the middle of a line (a power cut): this run's first
        // line starts on a line of its own, so that every whole line stays one JSON object.
        char last = '\n';
        // A file ending in a cut-off {"event":"a gets a line break before the new object; an empty
        // file or one ending in a line break gets none.
        if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            line.insert(line.begin(), '\n');
        startChecked_ = true;
    }
    line.push_back('\n');
    // One write per line with O_APPEND keeps lines whole.
    ssize_t written = ::write(fd, line.data(), line.size());
    // The rest of a short write is not retried.
    if (written != static_cast<ssize_t>(line.size())) {
        detail::logWarn("ANALYTICS: short write to %s", outputFile_.c_str());
    }
    ::close(fd);
}

// Returns a copy, so the caller can walk it without the lock while other threads log.
std::vector<Analytics::Event> Analytics::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void Analytics::clearSent() {
    std::lock_guard lock(mutex_);
    sent_.clear();
}

}  // namespace platform
