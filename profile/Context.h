#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"
#include "profile/Lang.h"

// The player profile: one object for the whole process that holds every
// persistent fact about the player (switches, lives, boosters, daily timers,
// scores, claimed badges, ad cool-downs, interstitial counters, language, terms)
// and keeps them in "context.plist" of the writable directory. Every operation
// that changes persistent state rewrites the whole file (atomically) before it
// returns. Screens read the members directly and change them only through these
// operations. Main thread only.
//
// Format rules of "context.plist": an XML property list whose root dictionary
// holds the keys named beside the members; flags are true/false ("welcomed" is
// the integer 0 or 1), 32-bit values integers, times reals, texts strings.
// Readers accept what the property-list values convert: a number read as a flag
// is true when non-zero, a real read as an integer is truncated (clamped to the
// 32-bit range), an integer read as a real is widened. New keys may be added;
// unknown keys are dropped at the next save; a key is never given a new meaning.
// A file that exists but is not a readable dictionary is kept as
// "context.plist.bad-<seconds>" before the defaults take its place.
class Context {
public:
    // A badge in the claimed list: id, grade, and 0.
    struct BadgeCollected {
        int id = 0;
        std::string grade;
        int status = 0;
        bool operator==(const BadgeCollected&) const = default;
    };
    // A badge earned but not claimed yet: id, grade, and 1.
    struct BadgeToClaim {
        int id = 0;
        std::string grade;
        int status = 1;
        bool operator==(const BadgeToClaim&) const = default;
    };
    // A badge not reached yet: levels completed since the previous definition
    // (negative beyond the next one) of the levels it needs.
    struct BadgeInProgress {
        int id = 0;
        std::string grade;
        int current = 0;
        int total = 0;
        bool operator==(const BadgeInProgress&) const = default;
    };

    static constexpr const char* kFileName = "context.plist";
    static constexpr int kLivesCap = 5;
    static constexpr double kLifePeriod = 600.0;
    static constexpr double kAdLivesCooldown = 1800.0;
    static constexpr double kAdLotteryCooldown = 1800.0;
    static constexpr double kAdMovesWindow = 3600.0;
    static constexpr int kAdMovesPerWindow = 15;
    static constexpr double kAdBoostersWindow = 3600.0;
    static constexpr int kAdBoostersPerWindow = 5;
    static constexpr int kBoostersOnActivation = 3;
    static constexpr double kRemoteConfigTimeout = 30.0;

    virtual ~Context() = default;

    // The single instance.
    static Context* getInstance();

    // --- Members, in file order (key in quotes) --------------------------------
    bool musicOn = true;                  // "musicOn"
    bool soundOn = true;                  // "soundOn"
    bool notifOn = true;                  // "notifOn"
    int lives = 5;                        // "lives"
    double lastLivesUpdated = 0;          // "lastLivesUpdated": start of the running life period
    double lastDailyGiftClaimed = 0;      // "lastDailyGiftClaimed"
    double lastDailyLotteryClaimed = 0;   // "lastDailyLotteryClaimed"
    bool boostersActivated = false;       // "boosters_activated"
    std::map<std::string, int> boosters;  // "boosters": name -> count
    std::map<int, int> collected;         // "collected": item id -> count (kept, unused)
    std::map<int, int> scores;            // "scores": level index (0-based) -> best score
    std::vector<BadgeCollected> achievements;  // "achievements", in claiming order
    std::string lang;                          // "lang": two-letter code
    Lang langTable;                            // texts of the current language (not stored)
    std::string userid;                        // "userid"
    double toNotifyFullOfLives = 0;            // "toNotifyFullOfLives": due time, 0 = none
    double toNotifyReminder1Day = 0;           // "toNotifyReminder1Day"
    double toNotifyReminder3Day = 0;           // "toNotifyReminder3Day"
    double adLivesAfter = 0;                   // "adLivesAfter"
    double adMovesAfter = 0;                   // "adMovesAfter": end of the moves ad window
    double adLotteryAfter = 0;                 // "adLotteryAfter"
    double adBoostersAfter = 0;                // "adBoostersAfter": end of the boosters ad window
    double adMovesCount = 0;                   // "adMovesCount": ads in the window (whole count)
    double adBoostersCount = 0;                // "adBoostersCount"
    bool welcomed = false;                     // "welcomed" (integer 0/1 in the file)
    int rated = 0;                             // "rated": rate prompts shown
    int intentionallySetLang = 0;              // "intentionally_set_lang": 1 once the player chose
    int interstitialCount = 0;         // "interstitial_count": levels won since the last one
    double interstitialLast = 0;       // "interstitial_last"
    int interstitialLevelLimit = 0;    // "interstitial_level_limit" (default 4)
    int interstitialCountLimit = 0;    // "interstitial_count_limit" (default 3)
    int interstitialAfterLimit = 0;    // "interstitial_after_limit", minutes (default 60)
    int interstitialTimeoutLimit = 0;  // "interstitial_timeout_limit", seconds (default 10)
    int terms = 0;                     // "terms": > 0 = accepted

    // --- Profile file -------------------------------------------------------
    // Reads "context.plist" into the members, chooses the language, loads the
    // texts, asks remote configuration to initialize, and saves once if anything
    // had to be generated (always on a first start: the user id).
    void load();
    // Writes every member to "context.plist" (the save). Returns whether the
    // write succeeded; a failure changes nothing in memory.
    bool update();
    // The dictionary a save writes: every key, times and counts clamped to what
    // the property-list writer handles safely (finite, below 9.0e18 in size).
    [[nodiscard]] engine::ValueMap toValueMap() const;
    // Restores the constructed values and the per-run flags (tests, tools).
    void reset();
    // How many saves were made since the start (or the last reset).
    [[nodiscard]] int saveCount() const { return saves_; }
    // The full path of "context.plist".
    [[nodiscard]] static std::string filePath();

    void setMusicOn(bool on);
    void setSoundOn(bool on);
    // Switching off cancels each scheduled notification and clears its due time.
    void setNotifOn(bool on);
    [[nodiscard]] bool isTermsAccepted() const;
    void acceptTerms();
    // The first level index not won yet (N-1 when all are, -1 without levels).
    [[nodiscard]] int getLastLevel() const;

    // --- Lives, boosters, daily timers, ad cool-downs -------------------------
    int getLives();
    int addLives(int count);
    int delLives();
    // The count of a booster; a name without an entry gets a 0 entry (not saved).
    int getBooster(const std::string& name);
    int addBooster(const std::string& name);
    // -1 without change when the count is 0.
    int delBooster(const std::string& name);
    void activateBoosters(bool on);
    [[nodiscard]] bool isAvailableDailyGift() const;
    void dailyGiftClaimed();
    [[nodiscard]] bool isAvailableDailyLottery() const;
    void dailyLotteryClaimed();
    void activateDailyLottery();
    // Whole seconds to wait before that ad may be watched; 0 = now.
    [[nodiscard]] int waitForAdLivesAvailable() const;
    void adLivesWatched();
    [[nodiscard]] int waitForAdLotteryAvailable() const;
    void adLotteryWatched();
    [[nodiscard]] int waitForAdMovesAvailable() const;
    void adMovesWatched();
    [[nodiscard]] int waitForAdBoostersAvailable() const;
    void adBoostersWatched();
    // Adds the lives regenerated since the timer start; returns how many.
    int catchUpLives();

    // --- Scores and badges -----------------------------------------------------
    void setScore(int level, int score);
    // The best score of a level index; a level without an entry gets a 0 entry.
    int getScore(int level);
    [[nodiscard]] unsigned getTotalScore() const;
    // Fills (appends to) the three lists.
    void getAchievements(std::vector<BadgeCollected>& collectedList,
                         std::vector<BadgeToClaim>& toClaimList,
                         std::vector<BadgeInProgress>& inProgressList);
    void claimAchievement(const BadgeToClaim& badge);

    // --- Texts -------------------------------------------------------------
    [[nodiscard]] Lang::Item getLangItem(const std::string& key) const;
    // The item with its text used as a printf pattern for the arguments
    // (result cut to 1023 bytes).
    template <typename... Args>
    [[nodiscard]] Lang::Item getLangItemf(const std::string& key, Args... args) const {
        static_assert(((std::is_arithmetic_v<Args> || std::is_pointer_v<Args>)&&...),
                      "getLangItemf: pass numbers or C strings (use .c_str() for a std::string)");
        Lang::Item item = langTable.get(key);
        char buffer[1024];
        if constexpr (sizeof...(Args) == 0) {
            std::snprintf(buffer, sizeof buffer, "%s", item.text.c_str());
        } else {
            std::snprintf(buffer, sizeof buffer, item.text.c_str(), args...);
        }
        item.text = buffer;
        return item;
    }
    // "fonts/Aire.ttf" for "pl" and "ru", "fonts/dimbo.ttf" otherwise.
    [[nodiscard]] std::string getFont() const;
    void setLang(const std::string& code);

    // --- Remote configuration and interstitials --------------------------------
    // One poll step of the remote fetch: true when the splash may go on.
    bool loadRemoteConfig();
    // Applies a remote policy value (JSON object text).
    void setInterstitialAd(const std::string& json);
    // Whether an interstitial is shown before level index n (restarts counting if so).
    bool checkInterstitial(int n);
    void incrementForInterstitial();
    [[nodiscard]] int getInterstitialTimeout() const;
    // The "rc" text: "a%dc%dl%dt%d" of after, count, level and timeout limits.
    [[nodiscard]] std::string getRemoteConfig() const;

    // --- Local notifications -----------------------------------------------
    void notifyFullOfLives();
    void notifyReminder1Day();
    void notifyReminder3Day();

private:
    bool setIfDifferent(bool& member, bool value);
    void notifyReminder(double& due, bool& scheduledThisRun, int which);
    void sendEvent(const char* name) const;

    int saves_ = 0;
    // Remote fetch progress (not saved).
    double rcStart_ = 0;
    bool rcInitHandled_ = false;
    bool rcFetchHandled_ = false;
    // Reminders scheduled in this run (not saved).
    bool reminder1DayScheduled_ = false;
    bool reminder3DayScheduled_ = false;
};

// Sort order of the to-claim list: by badge id, ascending.
struct BadgesToClaimLess {
    bool operator()(const Context::BadgeToClaim& a, const Context::BadgeToClaim& b) const;
};
// Sort order of the in-progress list: by current / total (single precision),
// descending.
struct BadgesInProgressLess {
    bool operator()(const Context::BadgeInProgress& a, const Context::BadgeInProgress& b) const;
};

extern const BadgesToClaimLess badgesToClaimLess;
extern const BadgesInProgressLess badgesInProgressLess;
