#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The analytics service stand-in. Every event with its parameters is appended as
// one JSON line ({"event": name, "params": {...}}, parameters in the order
// sent) to the output file, written to the log at debug level, and kept in
// memory so that tests can read what was sent. Nothing is queued or retried.
// The first line after setOutputFile starts on a new line when the file ends in the middle
// of one (a run cut short); a file of kMaxFileBytes or more becomes "<file>.1" (replacing
// the one before) and a new file is started.
class Analytics {
public:
    using ParamValue = std::variant<int64_t, double, std::string>;
    struct Param {
        std::string name;
        ParamValue value;
        bool operator==(const Param&) const = default;
    };
    struct Event {
        std::string name;
        std::vector<Param> params;
        bool operator==(const Event&) const = default;

        // The value of the named parameter, or nullptr.
        [[nodiscard]] const ParamValue* find(const std::string& param) const;
    };

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;

    static Analytics& instance();

    // The file the JSON lines go to (the desktop program passes its writable
    // directory's "analytics.jsonl"); empty = memory and log only.
    void setOutputFile(const std::string& path);
    [[nodiscard]] std::string outputFile() const;

    // Sends one event.
    void logEvent(const std::string& name, const std::vector<Param>& params);

    // What was sent since the last clear, oldest first.
    [[nodiscard]] std::vector<Event> sent() const;
    void clearSent();

    // One event as the JSON line written (without the newline). A real that is
    // not finite is written as null.
    [[nodiscard]] static std::string toJsonLine(const Event& event);

private:
    mutable std::mutex mutex_;
    std::string outputFile_;
    bool startChecked_ = false;  // the file's last line was looked at since setOutputFile
    std::vector<Event> sent_;
};

}  // namespace platform
