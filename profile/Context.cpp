// The profile object, its file and its small flags. The rules of lives, boosters,
// daily timers and ad cool-downs are in ContextTimers.cpp, scores and badges in
// ContextScores.cpp, texts in ContextTexts.cpp, remote configuration and
// interstitials in ContextRemote.cpp, notifications in ContextNotify.cpp.
#include "profile/Context.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "board/Level.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"
#include "engine/core/Random.h"
#include "platform/Activity.h"
#include "platform/RemoteConfig.h"
#include "profile/Notifications.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

Context theContext;

// Largest magnitude written as a real: the property-list writer misbehaves from
// 9.2e18 on, so times and counts are kept well below it.
constexpr double kMaxReal = 9.0e18;

double safeReal(double v) {
    if (!std::isfinite(v)) return 0.0;
    if (v > kMaxReal) return kMaxReal;
    if (v < -kMaxReal) return -kMaxReal;
    return v;
}

const Value& at(const ValueMap& map, const char* key) {
    return engine::valueAt(map, key);
}
bool has(const ValueMap& map, const char* key) {
    return map.count(key) != 0;
}

bool readBool(const ValueMap& map, const char* key, bool def) {
    return has(map, key) ? at(map, key).asBool() : def;
}
int readInt(const ValueMap& map, const char* key, int def) {
    return has(map, key) ? at(map, key).asInt() : def;
}
double readReal(const ValueMap& map, const char* key, double def) {
    if (!has(map, key)) return def;
    double v = at(map, key).asDouble();
    return std::isfinite(v) ? v : def;
}

// The value of a container key when it holds that kind of container.
const ValueVector* arrayAt(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() != Value::Type::Vector) return nullptr;
    return &it->second.asValueVector();
}
const ValueMap* dictAt(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() != Value::Type::Map) return nullptr;
    return &it->second.asValueMap();
}

// Reads the profile file. A file that exists but is not a dictionary is moved
// aside (never overwritten by the next save) and an empty dictionary returned.
ValueMap readProfile(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return {};
    Value root = engine::plistToValue(files->getDataFromFile(path), path);
    if (root.getType() == Value::Type::Map) return root.asValueMap();

    std::string aside = path + ".bad-" + std::to_string(static_cast<long long>(engine::now()));
    for (int n = 1; files->isFileExist(aside) && n < 1000; ++n) {
        aside = path + ".bad-" + std::to_string(static_cast<long long>(engine::now())) + "." +
                std::to_string(n);
    }
    if (files->renameFile(path, aside)) {
        engine::log(engine::LogLevel::Warn,
                    "PROFILE: %s is not a readable dictionary, kept as %s; defaults used",
                    path.c_str(), aside.c_str());
    } else {
        engine::log(engine::LogLevel::Warn,
                    "PROFILE: %s is not a readable dictionary and cannot be moved aside",
                    path.c_str());
    }
    return {};
}

}  // namespace

Context* Context::getInstance() {
    return &theContext;
}

std::string Context::filePath() {
    std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir + "/" + kFileName;
}

void Context::reset() {
    Context fresh;
    // Copy every member except the bookkeeping of this object.
    musicOn = fresh.musicOn;
    soundOn = fresh.soundOn;
    notifOn = fresh.notifOn;
    lives = fresh.lives;
    lastLivesUpdated = fresh.lastLivesUpdated;
    lastDailyGiftClaimed = fresh.lastDailyGiftClaimed;
    lastDailyLotteryClaimed = fresh.lastDailyLotteryClaimed;
    boostersActivated = fresh.boostersActivated;
    boosters.clear();
    collected.clear();
    scores.clear();
    achievements.clear();
    lang.clear();
    langTable = Lang{};
    userid.clear();
    toNotifyFullOfLives = toNotifyReminder1Day = toNotifyReminder3Day = 0;
    adLivesAfter = adMovesAfter = adLotteryAfter = adBoostersAfter = 0;
    adMovesCount = adBoostersCount = 0;
    welcomed = false;
    rated = 0;
    intentionallySetLang = 0;
    interstitialCount = 0;
    interstitialLast = 0;
    interstitialLevelLimit = interstitialCountLimit = 0;
    interstitialAfterLimit = interstitialTimeoutLimit = 0;
    terms = 0;
    saves_ = 0;
    rcStart_ = 0;
    rcInitHandled_ = rcFetchHandled_ = false;
    reminder1DayScheduled_ = reminder3DayScheduled_ = false;
}

void Context::load() {
    const std::string path = filePath();
    ValueMap dict = readProfile(path);
    bool needsSave = false;
    // The containers are filled from the file, not added to what they held.
    boosters.clear();
    collected.clear();
    scores.clear();
    achievements.clear();

    musicOn = readBool(dict, "musicOn", true);
    soundOn = readBool(dict, "soundOn", true);
    notifOn = readBool(dict, "notifOn", true);
    lives = readInt(dict, "lives", 5);
    lastLivesUpdated = readReal(dict, "lastLivesUpdated", 0);
    lastDailyGiftClaimed = readReal(dict, "lastDailyGiftClaimed", 0);
    lastDailyLotteryClaimed = readReal(dict, "lastDailyLotteryClaimed", 0);
    toNotifyFullOfLives = readReal(dict, "toNotifyFullOfLives", 0);
    toNotifyReminder1Day = readReal(dict, "toNotifyReminder1Day", 0);
    toNotifyReminder3Day = readReal(dict, "toNotifyReminder3Day", 0);
    adLivesAfter = readReal(dict, "adLivesAfter", 0);
    adMovesAfter = readReal(dict, "adMovesAfter", 0);
    adLotteryAfter = readReal(dict, "adLotteryAfter", 0);
    adBoostersAfter = readReal(dict, "adBoostersAfter", 0);
    adMovesCount = readReal(dict, "adMovesCount", 0);
    adBoostersCount = readReal(dict, "adBoostersCount", 0);

    if (const ValueVector* list = arrayAt(dict, "collected")) {
        for (const Value& e : *list) {
            if (e.getType() != Value::Type::Map) continue;
            const ValueMap& m = e.asValueMap();
            collected[at(m, "id").asInt()] = at(m, "count").asInt();
        }
    }

    boostersActivated = readBool(dict, "boosters_activated", false);
    if (const ValueMap* map = dictAt(dict, "boosters")) {
        for (const auto& [name, count] : *map) boosters[name] = count.asInt();
    }

    intentionallySetLang = readInt(dict, "intentionally_set_lang", 0);
    lang = "en";
    if (has(dict, "lang")) lang = at(dict, "lang").asString();

    std::string device = platform::Activity::instance()
                             .callString("getDefaultLanguage", platform::Activity::kStringSig)
                             .value_or("");
    engine::log(engine::LogLevel::Info, "langugage %s", device.c_str());
    if (intentionallySetLang == 0 && lang == "en") {
        for (const char* code : {"de", "pt", "es", "ru", "pl", "fr"}) {
            if (device == code) {
                lang = device;
                needsSave = true;
                break;
            }
        }
    }

    langTable.load("lang.plist", lang);
    if (const ValueVector* list = arrayAt(dict, "scores")) {
        for (const Value& e : *list) {
            if (e.getType() != Value::Type::Map) continue;
            const ValueMap& m = e.asValueMap();
            scores[at(m, "level").asInt()] = at(m, "score").asInt();
        }
    }

    if (has(dict, "userid")) {
        userid = at(dict, "userid").asString();
    } else {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%lld-%d", static_cast<long long>(engine::nowMs()),
                      static_cast<int>(engine::random()));
        userid = buffer;
        needsSave = true;
    }

    if (const ValueVector* list = arrayAt(dict, "achievements")) {
        for (const Value& e : *list) {
            if (e.getType() != Value::Type::Map) continue;
            const ValueMap& m = e.asValueMap();
            achievements.push_back({at(m, "id").asInt(), at(m, "grade").asString(), 0});
        }
    }

    welcomed = readBool(dict, "welcomed", false);
    rated = readInt(dict, "rated", 0);
    interstitialLevelLimit = readInt(dict, "interstitial_level_limit", 4);
    interstitialCountLimit = readInt(dict, "interstitial_count_limit", 3);
    interstitialAfterLimit = readInt(dict, "interstitial_after_limit", 60);
    interstitialTimeoutLimit = readInt(dict, "interstitial_timeout_limit", 10);

    interstitialCount = static_cast<int>(scores.size());
    interstitialLast = 0;
    if (has(dict, "interstitial_count")) {
        interstitialCount = at(dict, "interstitial_count").asInt();
        interstitialLast = readReal(dict, "interstitial_last", 0);
    } else {
        if (static_cast<long long>(interstitialCount) >
            static_cast<long long>(interstitialCountLimit) + 1) {
            interstitialCount = -10000000;
        }
        needsSave = true;
    }

    terms = readInt(dict, "terms", 0);

    if (globalRemoteConfig != nullptr) {
        globalRemoteConfig->ensureInitialized();
    } else {
        engine::log(engine::LogLevel::Info, "PROFILE: no remote configuration service");
    }

    if (needsSave) update();
}

bool Context::update() {
    ++saves_;
    bool ok = engine::FileUtils::getInstance()->writeValueMapToFile(toValueMap(), filePath());
    if (!ok) engine::log(engine::LogLevel::Warn, "PROFILE: cannot write %s", kFileName);
    return ok;
}

engine::ValueMap Context::toValueMap() const {
    ValueMap dict;
    dict["musicOn"] = musicOn;
    dict["soundOn"] = soundOn;
    dict["notifOn"] = notifOn;
    dict["lives"] = lives;
    dict["lastLivesUpdated"] = safeReal(lastLivesUpdated);
    dict["lastDailyGiftClaimed"] = safeReal(lastDailyGiftClaimed);
    dict["lastDailyLotteryClaimed"] = safeReal(lastDailyLotteryClaimed);
    dict["boosters_activated"] = boostersActivated;

    ValueMap boosterMap;
    for (const auto& [name, count] : boosters) boosterMap[name] = count;
    dict["boosters"] = std::move(boosterMap);

    ValueVector collectedList;
    for (const auto& [id, count] : collected) {
        collectedList.emplace_back(ValueMap{{"id", id}, {"count", count}});
    }
    dict["collected"] = std::move(collectedList);

    ValueVector scoreList;
    for (const auto& [level, score] : scores) {
        scoreList.emplace_back(ValueMap{{"level", level}, {"score", score}});
    }
    dict["scores"] = std::move(scoreList);

    ValueVector badgeList;
    for (const BadgeCollected& b : achievements) {
        badgeList.emplace_back(ValueMap{{"id", b.id}, {"grade", b.grade}});
    }
    dict["achievements"] = std::move(badgeList);

    dict["lang"] = lang;
    dict["userid"] = userid;
    dict["toNotifyFullOfLives"] = safeReal(toNotifyFullOfLives);
    dict["toNotifyReminder1Day"] = safeReal(toNotifyReminder1Day);
    dict["toNotifyReminder3Day"] = safeReal(toNotifyReminder3Day);
    dict["adLivesAfter"] = safeReal(adLivesAfter);
    dict["adMovesAfter"] = safeReal(adMovesAfter);
    dict["adLotteryAfter"] = safeReal(adLotteryAfter);
    dict["adBoostersAfter"] = safeReal(adBoostersAfter);
    dict["adMovesCount"] = safeReal(adMovesCount);
    dict["adBoostersCount"] = safeReal(adBoostersCount);
    dict["welcomed"] = welcomed ? 1 : 0;
    dict["rated"] = rated;
    dict["intentionally_set_lang"] = intentionallySetLang;
    dict["interstitial_count"] = interstitialCount;
    dict["interstitial_last"] = safeReal(interstitialLast);
    dict["interstitial_level_limit"] = interstitialLevelLimit;
    dict["interstitial_count_limit"] = interstitialCountLimit;
    dict["interstitial_after_limit"] = interstitialAfterLimit;
    dict["interstitial_timeout_limit"] = interstitialTimeoutLimit;
    dict["terms"] = terms;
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
