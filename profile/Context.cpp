// The profile object, its file and its small flags. The rules of lives, boosters,
// daily timers and ad cool-downs are in ContextTimers.cpp, scores and badges in
// ContextScores.cpp, texts in ContextTexts.cpp, remote configuration and
// interstitials in ContextRemote.cpp, notifications in ContextNotify.cpp.
#include "profile/Context.h"

#include <sys/stat.h>

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <variant>

#include "board/Level.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"
#include "engine/core/Random.h"
#include "platform/Activity.h"
#include "platform/RemoteConfig.h"
#include "profile/Notifications.h"
#include "profile/languages/Languages.h"

namespace vantile {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Largest magnitude written as a real: the property-list writer misbehaves from
// 9.2e18 on, so times and counts are kept well below it.
constexpr double kMaxReal = 9.0e18;

double safeReal(double v) {
    if (!std::isfinite(v)) return 0.0;
    if (v > kMaxReal) return kMaxReal;
    if (v < -kMaxReal) return -kMaxReal;
    return v;
}

// --- How each kind of saved member is reset, read and written ----------------
// reset() gives the member its default; read() takes a value found under its
// key (a missing key only resets); write() gives the value a save stores.
// Reading converts what the property-list values convert, so a file written by
// another program with integers for reals or the reverse still loads.

// <true/> or <false/>; a number reads as true when non-zero.
struct Flag {
    bool Context::*member;
    bool byDefault;
    void reset(Context& c) const { c.*member = byDefault; }
    void read(Context& c, const Value& v) const { c.*member = v.asBool(); }
    [[nodiscard]] Value write(const Context& c) const { return c.*member; }
};

// A flag stored as the integer 0 or 1.
struct FlagAsInteger {
    bool Context::*member;
    bool byDefault;
    void reset(Context& c) const { c.*member = byDefault; }
    void read(Context& c, const Value& v) const { c.*member = v.asBool(); }
    [[nodiscard]] Value write(const Context& c) const { return c.*member ? 1 : 0; }
};

// A 32-bit <integer>; a real is truncated and anything beyond 32 bits clamped.
struct Integer {
    int Context::*member;
    int byDefault;
    void reset(Context& c) const { c.*member = byDefault; }
    void read(Context& c, const Value& v) const { c.*member = v.asInt(); }
    [[nodiscard]] Value write(const Context& c) const { return c.*member; }
};

// A <real>, written finite and within kMaxReal in size; a value that is not
// finite reads as the default.
struct Real {
    double Context::*member;
    double byDefault;
    void reset(Context& c) const { c.*member = byDefault; }
    void read(Context& c, const Value& v) const {
        const double x = v.asDouble();
        c.*member = std::isfinite(x) ? x : byDefault;
    }
    [[nodiscard]] Value write(const Context& c) const { return safeReal(c.*member); }
};

// A <string>.
struct Text {
    std::string Context::*member;
    const char* byDefault;
    void reset(Context& c) const { c.*member = byDefault; }
    void read(Context& c, const Value& v) const { c.*member = v.asString(); }
    [[nodiscard]] Value write(const Context& c) const { return c.*member; }
};

// A dictionary of name -> integer; empty by default. A value that is not a
// dictionary counts as absent.
struct NameCounts {
    std::map<std::string, int> Context::*member;
    void reset(Context& c) const { (c.*member).clear(); }
    void read(Context& c, const Value& v) const {
        if (v.getType() != Value::Type::Map) return;
        for (const auto& [name, count] : v.asValueMap()) (c.*member)[name] = count.asInt();
    }
    [[nodiscard]] Value write(const Context& c) const {
        ValueMap out;
        for (const auto& [name, count] : c.*member) out[name] = count;
        return out;
    }
};

// An array of dictionaries {first: integer, second: integer} in ascending
// order of the first; empty by default. A value that is not an array counts as
// absent, an element that is not a dictionary is skipped, a missing number in
// an element reads as 0, and a repeated first keeps the last second.
struct IntPairs {
    std::map<int, int> Context::*member;
    const char* first;
    const char* second;
    void reset(Context& c) const { (c.*member).clear(); }
    void read(Context& c, const Value& v) const {
        if (v.getType() != Value::Type::Vector) return;
        for (const Value& e : v.asValueVector()) {
            if (e.getType() != Value::Type::Map) continue;
            const ValueMap& m = e.asValueMap();
            (c.*member)[engine::valueAt(m, first).asInt()] = engine::valueAt(m, second).asInt();
        }
    }
    [[nodiscard]] Value write(const Context& c) const {
        ValueVector out;
        for (const auto& [a, b] : c.*member) out.emplace_back(ValueMap{{first, a}, {second, b}});
        return out;
    }
};

// An array of dictionaries {"id": integer, "grade": string} in claiming order;
// empty by default. Read as for IntPairs; a missing grade reads as "".
struct Badges {
    std::vector<Context::BadgeCollected> Context::*member;
    void reset(Context& c) const { (c.*member).clear(); }
    void read(Context& c, const Value& v) const {
        if (v.getType() != Value::Type::Vector) return;
        for (const Value& e : v.asValueVector()) {
            if (e.getType() != Value::Type::Map) continue;
            const ValueMap& m = e.asValueMap();
            (c.*member).push_back(
                {engine::valueAt(m, "id").asInt(), engine::valueAt(m, "grade").asString(), 0});
        }
    }
    [[nodiscard]] Value write(const Context& c) const {
        ValueVector out;
        for (const Context::BadgeCollected& b : c.*member) {
            out.emplace_back(ValueMap{{"id", b.id}, {"grade", b.grade}});
        }
        return out;
    }
};

struct SavedField {
    const char* key;
    std::variant<Flag, FlagAsInteger, Integer, Real, Text, NameCounts, IntPairs, Badges> kind;
};

// --- The saved fields: key, member and default, in member order -------------
// The range each is kept in is that of its kind (above). load() adds three
// rules of its own: the language may follow the device, a missing user id is
// generated, and a file without "interstitial_count" starts the count from the
// scores.
constexpr SavedField kSavedFields[] = {
    {"musicOn", Flag{&Context::musicOn, true}},
    {"soundOn", Flag{&Context::soundOn, true}},
    {"notifOn", Flag{&Context::notifOn, true}},
    {"lives", Integer{&Context::lives, Context::kLivesCap}},
    {"lastLivesUpdated", Real{&Context::lastLivesUpdated, 0}},
    {"lastDailyGiftClaimed", Real{&Context::lastDailyGiftClaimed, 0}},
    {"lastDailyLotteryClaimed", Real{&Context::lastDailyLotteryClaimed, 0}},
    {"boosters_activated", Flag{&Context::boostersActivated, false}},
    {"boosters", NameCounts{&Context::boosters}},
    {"collected", IntPairs{&Context::collected, "id", "count"}},
    {"scores", IntPairs{&Context::scores, "level", "score"}},
    {"achievements", Badges{&Context::achievements}},
    {"lang", Text{&Context::lang, kDefaultLanguage}},
    {"userid", Text{&Context::userid, ""}},
    {"toNotifyFullOfLives", Real{&Context::toNotifyFullOfLives, 0}},
    {"toNotifyReminder1Day", Real{&Context::toNotifyReminder1Day, 0}},
    {"toNotifyReminder3Day", Real{&Context::toNotifyReminder3Day, 0}},
    {"adLivesAfter", Real{&Context::adLivesAfter, 0}},
    {"adMovesAfter", Real{&Context::adMovesAfter, 0}},
    {"adLotteryAfter", Real{&Context::adLotteryAfter, 0}},
    {"adBoostersAfter", Real{&Context::adBoostersAfter, 0}},
    {"adMovesCount", Real{&Context::adMovesCount, 0}},
    {"adBoostersCount", Real{&Context::adBoostersCount, 0}},
    {"welcomed", FlagAsInteger{&Context::welcomed, false}},
    {"rated", Integer{&Context::rated, 0}},
    {"intentionally_set_lang", Integer{&Context::intentionallySetLang, 0}},
    {"interstitial_count", Integer{&Context::interstitialCount, 0}},
    {"interstitial_last", Real{&Context::interstitialLast, 0}},
    {"interstitial_level_limit", Integer{&Context::interstitialLevelLimit, 4}},
    {"interstitial_count_limit", Integer{&Context::interstitialCountLimit, 3}},
    {"interstitial_after_limit", Integer{&Context::interstitialAfterLimit, 60}},
    {"interstitial_timeout_limit", Integer{&Context::interstitialTimeoutLimit, 10}},
    {"terms", Integer{&Context::terms, 0}},
};

void resetField(Context& c, const SavedField& field) {
    std::visit([&](const auto& kind) { kind.reset(c); }, field.kind);
}

// Gives every saved member its default.
void resetSavedFields(Context& c) {
    for (const SavedField& field : kSavedFields) resetField(c, field);
}

// Gives one saved member, named by its key, its default.
void resetSavedField(Context& c, std::string_view key) {
    for (const SavedField& field : kSavedFields) {
        if (key == field.key) {
            resetField(c, field);
            return;
        }
    }
    assert(!"resetSavedField: the key is not in kSavedFields; use a key of that table");
}

// Gives every saved member the value stored under its key, or its default.
void readSavedFields(Context& c, const ValueMap& dict) {
    for (const SavedField& field : kSavedFields) {
        auto it = dict.find(field.key);
        std::visit(
            [&](const auto& kind) {
                kind.reset(c);
                if (it != dict.end()) kind.read(c, it->second);
            },
            field.kind);
    }
}

Context theContext;

// Keeps a file that was read but cannot be used as "<path>.bad-<seconds>" (".1", ".2", ...
// when that name is taken), so that the next save cannot overwrite the player's data.
void moveAside(const std::string& path, const char* why) {
    auto* files = engine::FileUtils::getInstance();
    const std::string stem = path + ".bad-" + std::to_string(static_cast<long long>(engine::now()));
    std::string aside = stem;
    for (int n = 1; files->isFileExist(aside) && n < 1000; ++n)
        aside = stem + "." + std::to_string(n);
    if (files->renameFile(path, aside)) {
        engine::log(engine::LogLevel::Warn, "PROFILE: %s %s, kept as %s; defaults used",
                    path.c_str(), why, aside.c_str());
    } else {
        engine::log(engine::LogLevel::Warn, "PROFILE: %s %s and cannot be moved aside",
                    path.c_str(), why);
    }
}

// Whether any text of a value holds a NUL character. Only data read as a text can (the reader
// refuses such texts); the writer could never save it back, so a saved field holding one makes
// the file malformed (unknown keys are dropped at the next save and do not count).
bool holdsNul(const Value& value) {
    switch (value.getType()) {
        case Value::Type::String:
            return value.asString().find('\0') != std::string::npos;
        case Value::Type::Vector:
            for (const Value& item : value.asValueVector())
                if (holdsNul(item)) return true;
            return false;
        case Value::Type::Map:
            for (const auto& [key, item] : value.asValueMap())
                if (holdsNul(item)) return true;
            return false;
        default:
            return false;
    }
}

}  // namespace

// Reads the profile file. A missing file is a first start. A file that was read but is not a
// dictionary (or is far too large to be one of ours) is moved aside. A file that is there but
// cannot be read, or a folder in its place, is left as it is: the run goes on with the defaults
// and saves nothing, so the player's progress is still there when the cause is gone.
engine::ValueMap Context::readFile(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    std::vector<uint8_t> bytes;
    int error = 0;
    switch (files->readFile(path, bytes, kMaxFileBytes, &error)) {
        case engine::FileUtils::ReadStatus::Missing:
            return {};
        case engine::FileUtils::ReadStatus::NotAFile:
            run_.savesBlocked = true;
            engine::log(engine::LogLevel::Error,
                        "PROFILE: %s is not a file (a folder?): defaults used, nothing is saved in "
                        "this run",
                        path.c_str());
            return {};
        case engine::FileUtils::ReadStatus::Failed:
            run_.savesBlocked = true;
            engine::log(engine::LogLevel::Error,
                        "PROFILE: cannot read %s (%s): it is left as it is, defaults used, nothing "
                        "is saved in this run",
                        path.c_str(), std::strerror(error));
            return {};
        case engine::FileUtils::ReadStatus::TooLarge:
            moveAside(path, "is larger than any profile");
            return {};
        case engine::FileUtils::ReadStatus::Ok:
            break;
    }
    Value root = engine::plistToValue(bytes, path);
    if (root.getType() != Value::Type::Map) {
        moveAside(path, "is not a readable dictionary");
        return {};
    }
    for (const SavedField& field : kSavedFields) {
        auto it = root.asValueMap().find(field.key);
        if (it != root.asValueMap().end() && holdsNul(it->second)) {
            moveAside(path, "holds data with a NUL character where a text belongs");
            return {};
        }
    }
    return std::move(root.asValueMap());
}

Context::Context() {
    resetSavedFields(*this);
}

Context* Context::getInstance() {
    return &theContext;
}

std::string Context::filePath() {
    std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir + "/" + kFileName;
}

void Context::reset() {
    resetSavedFields(*this);
    langTable = Lang{};
    run_ = RunState{};
}

void Context::load() {
    const ValueMap dict = readFile(filePath());
    bool needsSave = false;
    readSavedFields(*this, dict);

    // A profile still in English that the player never set follows the device,
    // when the game has that language.
    std::string device = platform::Activity::instance()
                             .callString("getDefaultLanguage", platform::Activity::kStringSig)
                             .value_or("");
    engine::log(engine::LogLevel::Info, "langugage %s", device.c_str());
    if (intentionallySetLang == 0 && lang == kDefaultLanguage && device != kDefaultLanguage &&
        findLanguage(device) != nullptr) {
        lang = device;
        needsSave = true;
    }
    langTable.load("lang.plist", lang);

    if (dict.count("userid") == 0) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%lld-%d", static_cast<long long>(engine::nowMs()),
                      static_cast<int>(engine::random()));
        userid = buffer;
        needsSave = true;
    }

    // A file without the interstitial count starts it from the levels scored,
    // far below 0 (only the time rule can then show one) when that is beyond the
    // count limit plus one; the time of the last one is then the default too.
    if (dict.count("interstitial_count") == 0) {
        interstitialCount = static_cast<int>(scores.size());
        if (static_cast<long long>(interstitialCount) >
            static_cast<long long>(interstitialCountLimit) + 1) {
            interstitialCount = -10000000;
        }
        resetSavedField(*this, "interstitial_last");
        needsSave = true;
    }

    if (globalRemoteConfig != nullptr) {
        globalRemoteConfig->ensureInitialized();
    } else {
        engine::log(engine::LogLevel::Info, "PROFILE: no remote configuration service");
    }

    if (needsSave) update();
}

bool Context::update() {
    if (run_.savesBlocked) return false;  // load() said why
    ++run_.saves;
    int error = 0;
    std::string xml;
    if (!engine::valueToPlistXml(Value(toValueMap()), xml)) {
        error = EINVAL;
    } else if (xml.size() > kMaxFileBytes) {
        // The next start would refuse it and begin anew: the last good file stays.
        if (!run_.saveTooLarge) {
            engine::log(engine::LogLevel::Error,
                        "PROFILE: not saving %s: it would be %zu bytes, more than the %zu a start "
                        "reads; the last saved profile is kept",
                        kFileName, xml.size(), kMaxFileBytes);
        }
        run_.saveTooLarge = true;
        return false;
    }
    run_.saveTooLarge = false;
    if (!run_.linkSaid) {
        const std::string path = filePath();
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const std::string target = std::filesystem::read_symlink(path, ec).string();
            engine::log(engine::LogLevel::Warn,
                        "PROFILE: %s is a link (to %s); saving puts the profile itself in its "
                        "place, the file it points to is left as it was",
                        kFileName, ec ? "?" : target.c_str());
            run_.linkSaid = true;
        }
    }
    const bool ok =
        error == 0 && engine::FileUtils::getInstance()->writeStringToFile(xml, filePath(), &error);
    if (!ok && !run_.saveFailing) {
        // A full disk fails every save from here on: one line, not one per change.
        engine::log(engine::LogLevel::Warn,
                    "PROFILE: cannot save %s (%s); the last saved profile is kept and "
                    "new progress is not saved",
                    kFileName, std::strerror(error));
    } else if (ok && run_.saveFailing) {
        engine::log(engine::LogLevel::Info, "PROFILE: %s is saved again", kFileName);
    }
    run_.saveFailing = !ok;
    return ok;
}

engine::ValueMap Context::toValueMap() const {
    ValueMap dict;
    for (const SavedField& field : kSavedFields) {
        dict[field.key] =
            std::visit([&](const auto& kind) { return kind.write(*this); }, field.kind);
    }
    return dict;
}

bool Context::setIfDifferent(bool& member, bool value) {
    if (member == value) return false;
    member = value;
    return true;
}

void Context::setMusicOn(bool on) {
    if (setIfDifferent(musicOn, on)) update();
}

void Context::setSoundOn(bool on) {
    if (setIfDifferent(soundOn, on)) update();
}

void Context::setNotifOn(bool on) {
    if (!setIfDifferent(notifOn, on)) return;
    if (!on) {
        if (toNotifyFullOfLives > 0) {
            FullOfLivesNotification::cancel(FullOfLivesNotification::kId);
            toNotifyFullOfLives = 0;
        }
        if (toNotifyReminder1Day > 0) {
            Reminder1DayNotification::cancel(Reminder1DayNotification::kId);
            toNotifyReminder1Day = 0;
        }
        if (toNotifyReminder3Day > 0) {
            Reminder3DayNotification::cancel(Reminder3DayNotification::kId);
            toNotifyReminder3Day = 0;
        }
    }
    update();
}

bool Context::isTermsAccepted() const {
    return terms > 0;
}

void Context::acceptTerms() {
    if (isTermsAccepted()) return;
    terms = 1;
    update();
}

int Context::getLastLevel() const {
    const int n = static_cast<int>(vantile::Level::list.size());
    if (n == 0) return -1;
    for (int i = 0; i < n; ++i) {
        auto it = scores.find(i);
        if (it == scores.end() || it->second == 0) return i;
    }
    return n - 1;
}

}  // namespace vantile
