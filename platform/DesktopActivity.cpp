/*
 * Gives the app's activity methods their desktop answers: install registers lambdas that read the
 * setting, open web addresses or edit the list of pending notifications. The constructor loads
 * that list from its file, and schedule, cancel and deliverDue write the whole list back after
 * changing it. No timer runs here, so a notification goes out only when something calls deliverDue
 * after its due time. The members have no lock, so calls on one object must not overlap between
 * threads.
 */
#include "platform/DesktopActivity.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/FileUtils.h"
#include "platform/BrowserTab.h"
#include "platform/Spawn.h"
#include "platform/detail/Log.h"

namespace platform {

DesktopActivity::DesktopActivity(ServicesSetting setting, std::string writableDir,
                                 std::function<double()> now)
    : setting_(std::move(setting)), writableDir_(std::move(writableDir)), now_(std::move(now)) {
    // Calling an empty std::function throws, so a missing clock is replaced here. The system clock
    // counts from a fixed epoch, which lets due times saved in one run be compared in the next.
    if (!now_) {
        now_ = [] {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        };
    }
    // Relies on writableDir_ being set already, as filePath builds on it. Notifications left over
    // from an earlier run come back here.
    pending_ = readFile(filePath());
}

std::string DesktopActivity::filePath() const {
    return writableDir_ + "/" + kNotificationsFile;
}

void DesktopActivity::install(Activity& activity) {
    activity.define("getDefaultLanguage", Activity::kStringSig,
                    Activity::StringMethod([this] { return defaultLanguage(); }));
    activity.define("checkedConsent", Activity::kBoolSig,
                    Activity::BoolMethod([this] { return setting_.consent.checked; }));
    activity.define("canRequestAds", Activity::kBoolSig,
                    Activity::BoolMethod([this] { return setting_.consent.canRequestAds; }));
    activity.define("consentErrorCode", Activity::kIntSig,
                    Activity::IntMethod([this] { return setting_.consent.errorCode; }));
    activity.define("showConsentForm", Activity::kVoidSig, Activity::VoidMethod([] {
                        detail::logInfo(
                            "PLATFORM: consent form: the answers come from the services "
                            "setting");
                    }));
    activity.define("toPrivacyPolicy", Activity::kVoidSig, Activity::VoidMethod([this] {
                        open("toPrivacyPolicy", setting_.privacyPolicyUrl);
                    }));
    activity.define("rateApp", Activity::kVoidSig,
                    Activity::VoidMethod([this] { open("rateApp", setting_.rateAppUrl); }));
    // The lambda keeps only the pointer in name; it stays valid because it points to a string
    // literal, which lives as long as the program.
    for (const char* name : {"showFullOfLives", "showReminder1Day", "showReminder3Day"}) {
        activity.define(
            name, Activity::kTextIntIntSig,
            Activity::TextIntIntMethod([this, name](const std::string& text, int delay, int id) {
                schedule(name, text, delay, id);
            }));
    }
    for (const char* name : {"cancelFullOfLives", "cancelReminder1Day", "cancelReminder3Day"}) {
        activity.define(name, Activity::kIntArgSig,
                        Activity::IntArgMethod([this, name](int id) { cancel(name, id); }));
    }
}

// Takes the part before the first separator, in lower case: "pt_BR.UTF-8" gives "pt" and "C.UTF-8"
// gives "en". The length is not checked, so "ast_ES" gives "ast".
std::string DesktopActivity::languageOfLocale(const std::string& locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        return "en";
    }
    std::string lang;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-' || c == ':') break;
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char holds for bytes above 127 where char is signed.
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // An empty part, as from "_DE", or one with a digit or a non-ASCII byte falls back to "en".
    bool letters = !lang.empty() && std::all_of(lang.begin(), lang.end(),
                                                [](char c) { return c >= 'a' && c <= 'z'; });
    return letters ? lang : "en";
}

std::string DesktopActivity::defaultLanguage() const {
    if (!setting_.language.empty()) return setting_.language;
    // The order is the locale precedence of POSIX, and an empty variable counts as unset. The
    // first one with a value decides alone: LC_ALL=C with LANG=de_DE gives "en".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return languageOfLocale(value);
    }
    return "en";
}

void DesktopActivity::open(const char* method, const std::string& address) {
    if (address.empty()) {
        detail::logInfo("PLATFORM: %s: no address configured", method);
        return;
    }
    // The address becomes an argument of another program, so other kinds of address stop here,
    // before either way of opening is tried.
    if (!isWebAddress(address)) {
        detail::logWarn("PLATFORM: %s: only http(s) addresses are opened", method);
        return;
    }
    if (openInBrowserTab(address)) {  // the browser build: a new tab
        opened_.push_back(address);
        return;
    }
    std::string opener = findProgram(setting_.opener);
    if (opener.empty()) {
        detail::logWarn("PLATFORM: %s: no opener \"%s\" on this desktop", method,
                        setting_.opener.c_str());
        return;
    }
    // Recorded before the start of the opener, whose result is not looked at: the list tells what
    // was asked for, not what was shown.
    opened_.push_back(address);
    spawnDetached({opener, address});
}

void DesktopActivity::schedule(const char* method, const std::string& text, int delay, int id) {
    // A new notification replaces a pending one with the same id.
    std::erase_if(pending_, [id](const Notification& n) { return n.id == id; });
    // With the clock at 1000 and a delay of 60 the due time is 1060. A delay of zero or less is
    // due at the next deliverDue. A replaced notification moves to the end of the list.
    pending_.push_back(Notification{id, method, text, delay, now_() + delay});
    detail::logInfo("PLATFORM: %s id %d due in %d s", method, id, delay);
    save();
}

// Matches by id alone; the method name serves only the log. So each of the three cancel methods
// removes the notification with that id, whichever method scheduled it. An unknown id leaves the
// list as it is, but the file is still written.
void DesktopActivity::cancel(const char* method, int id) {
    std::erase_if(pending_, [id](const Notification& n) { return n.id == id; });
    detail::logInfo("PLATFORM: %s id %d", method, id);
    save();
}

int DesktopActivity::deliverDue() {
    // The clock is read once, so that the copying and the erasing below use the same limit. With
    // two readings, a notification falling due in between would be erased without being handed
    // over.
    double now = now_();
    std::vector<Notification> due;
    for (const Notification& n : pending_) {
        if (n.due <= now) due.push_back(n);
    }
    // Leaves early so that frequent calls with nothing due do not rewrite the file.
    if (due.empty()) return 0;
    std::erase_if(pending_, [now](const Notification& n) { return n.due <= now; });
    // Saved before anything is shown: if the program ends during the loop, a notification may be
    // lost, but it is not shown again in the next run.
    save();
    std::string notifier = findProgram(setting_.notifier);
    for (const Notification& n : due) {
        if (notifier.empty()) {
            detail::logInfo("PLATFORM: notification %d due: %s", n.id, n.text.c_str());
        } else {
            // By common convention "--" ends the options, so a text that begins with a dash is
            // taken as text.
            spawnDetached({notifier, "--app-name=vantile", "--", "vantile", n.text});
        }
    }
    // Counts the notifications that were only logged too, for want of a notifier.
    return static_cast<int>(due.size());
}

void DesktopActivity::save() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("pending");
    w.StartArray();
    for (const Notification& n : pending_) {
        w.StartObject();
        w.Key("id");
        w.Int(n.id);
        w.Key("method");
        w.String(n.method.c_str());
        w.Key("text");
        // Passing the length keeps a text with a zero character whole.
        w.String(n.text.data(), static_cast<rapidjson::SizeType>(n.text.size()));
        w.Key("delay");
        w.Int(n.delay);
        w.Key("due");
        // JSON has no infinity or NaN. The writer would refuse such a number and leave the key
        // without a value, which would make the whole file unreadable; 0 reads back as already
        // due.
        w.Double(std::isfinite(n.due) ? n.due : 0.0);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text.push_back('\n');
    // The engine's atomic write: an unguessable temporary name created exclusively beside the
    // file, flushed and closed with their errors checked, then renamed over it.
    std::error_code ec;
    const std::string path = std::filesystem::absolute(filePath(), ec).string();
    // After a failed write the list in memory is still complete, so the next change writes
    // everything again.
    if (!engine::FileUtils::getInstance()->writeStringToFile(text, path)) {
        detail::logWarn("PLATFORM: cannot write %s", path.c_str());
    }
}

// Forgiving entry by entry: one without a usable id is skipped, while another field that is absent
// or of the wrong type keeps its default. Two entries with the same id are both kept until a
// schedule or cancel with that id removes them together.
std::vector<DesktopActivity::Notification> DesktopActivity::readFile(const std::string& path) {
    std::vector<Notification> out;
    using engine::FileUtils;
    std::error_code ec;
    std::string s;
    int error = 0;
    const FileUtils::ReadStatus status = FileUtils::getInstance()->readText(
        std::filesystem::absolute(path, ec).string(), s, kMaxFileBytes, &error);
    // No file is the normal state before the first notification, so it is not logged.
    if (status == FileUtils::ReadStatus::Missing) return out;
    if (status != FileUtils::ReadStatus::Ok) {
        detail::logWarn("PLATFORM: %s cannot be read (%s), no pending notifications", path.c_str(),
                        FileUtils::describe(status, error, kMaxFileBytes).c_str());
        return out;
    }
    rapidjson::Document doc;
    // The iterative parser keeps its nesting on the heap, so a deeply nested file cannot exhaust
    // the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(s.data(), s.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        detail::logWarn("PLATFORM: %s is not a JSON object, no pending notifications",
                        path.c_str());
        return out;
    }
    auto pending = doc.FindMember("pending");
    if (pending == doc.MemberEnd() || !pending->value.IsArray()) return out;
    for (const auto& e : pending->value.GetArray()) {
        if (!e.IsObject()) continue;
        Notification n;
        auto id = e.FindMember("id");
        auto method = e.FindMember("method");
        auto txt = e.FindMember("text");
        auto delay = e.FindMember("delay");
        auto due = e.FindMember("due");
        if (id == e.MemberEnd() || !id->value.IsInt()) continue;
        n.id = id->value.GetInt();
        if (method != e.MemberEnd() && method->value.IsString())
            n.method = method->value.GetString();
        if (txt != e.MemberEnd() && txt->value.IsString()) {
            n.text.assign(txt->value.GetString(), txt->value.GetStringLength());
        }
        if (delay != e.MemberEnd() && delay->value.IsInt()) n.delay = delay->value.GetInt();
        // Whole numbers are accepted as well. Without a due time the entry keeps 0 and goes out at
        // the next deliverDue.
        if (due != e.MemberEnd() && due->value.IsNumber()) n.due = due->value.GetDouble();
        out.push_back(std::move(n));
    }
    return out;
}

}  // namespace platform
