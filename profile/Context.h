#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"
#include "profile/Lang.h"

namespace vantile {

// --- Daily rewards and the device's clock ------------------------------------
//
// A daily reward (the gift, the free spin) is due when the local calendar date of now is
// later than the date of the last claim. When the clock was set back behind the last claim,
// by up to kDailyClockBackTolerance, nothing is due until the clock passes that day again, so
// going back and forth never gives a second reward on a day that already had one. A last
// claim further ahead than that cannot be a real claim (the clock was set forward, the
// reward taken, and the clock set right): it is not trusted, and the reward is due, so it is
// never locked for more than a day. Asking never changes the profile; claiming records now.
enum class DailyState {
    Due,          // a day later than the last claim (or never claimed)
    TakenToday,   // claimed on the same local date
    ClockBack,    // the last claim lies ahead of now, within the tolerance
    FalseFuture,  // the last claim lies further ahead: not trusted, due
};
inline constexpr double kDailyClockBackTolerance = 86400.0;
// The state for a last claim and now (seconds since the epoch; a last claim of 0 or less, or
// not finite, is "never claimed").
[[nodiscard]] DailyState dailyState(double lastClaim, double now);
// Whether a reward in that state may be given now.
[[nodiscard]] constexpr bool isDailyDue(DailyState state) {
    return state == DailyState::Due || state == DailyState::FalseFuture;
}

// The player profile: one object for the whole process that holds every
// persistent fact about the player (switches, lives, boosters, daily timers,
// scores, claimed badges, ad cool-downs, interstitial counters, language, terms)
// and keeps them in "context.plist" of the writable directory. Every operation
// that changes persistent state rewrites the whole file (atomically) before it
// returns. Screens read the members directly and change them only through these
// operations. Main thread only.
//
// Format rules of "context.plist": an XML property list whose root dictionary
// holds one key per saved member (the table kSavedFields in Context.cpp);
// flags are true/false ("welcomed" is the integer 0 or 1), 32-bit values
// integers, times reals (finite, below 9.0e18 in size), texts strings.
// Readers accept what the property-list values convert: a number read as a flag
// is true when non-zero, a real read as an integer is truncated (clamped to the
// 32-bit range), an integer read as a real is widened. New keys may be added;
// unknown keys are dropped at the next save; a key is never given a new meaning.
// A file that was read but is not a readable dictionary, or is larger than
// kMaxFileBytes, is kept as "context.plist.bad-<seconds>" before the defaults
// take its place. A file that cannot be read (permission, I/O error), or a
// folder in its place, is left untouched: the run uses the defaults, saves
// nothing and says so once. A save whose file would be larger than kMaxFileBytes
// (which the next start would refuse) is not written: the last good file is kept
// and the log says so once. A link in the file's place is replaced by the file at
// the first save (an atomic write renames over it), and the log says so once.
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
    // Larger files are refused unread: a profile of ten thousand levels is about 1.5 MB.
    static constexpr size_t kMaxFileBytes = size_t{8} << 20;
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

    // A context holding the default of every saved member and a fresh run.
    Context();
    virtual ~Context() = default;

    // The single instance.
    static Context* getInstance();

    // --- Saved members --------------------------------------------------------
    // Each is kept under one key of "context.plist". The key, the default (of a
    // new or reset context and of a key missing from the file) and how the value
    // is kept in range are given once, in the table kSavedFields in
    // Context.cpp; the constructor, reset(), load() and toValueMap() all follow
    // that table. A new saved member needs a row there, and nothing else.
    bool musicOn;
    bool soundOn;
    bool notifOn;
    int lives;
    double lastLivesUpdated;  // start of the running life period
    double lastDailyGiftClaimed;
    double lastDailyLotteryClaimed;
    bool boostersActivated;
    std::map<std::string, int> boosters;       // name -> count
    std::map<int, int> collected;              // item id -> count (kept, unused)
    std::map<int, int> scores;                 // level index (0-based) -> best score
    std::vector<BadgeCollected> achievements;  // in claiming order
    std::string lang;                          // two-letter code
    std::string userid;                        // generated by load() when the file has none
    double toNotifyFullOfLives;                // due time, 0 = none
    double toNotifyReminder1Day;
    double toNotifyReminder3Day;
    double adLivesAfter;
    double adMovesAfter;  // end of the moves ad window
    double adLotteryAfter;
    double adBoostersAfter;  // end of the boosters ad window
    double adMovesCount;     // ads in the window (whole count)
    double adBoostersCount;
    bool welcomed;             // read and written back only
    int rated;                 // rate prompts shown
    int intentionallySetLang;  // 1 once the player chose
    int interstitialCount;     // levels won since the last one
    double interstitialLast;
    int interstitialLevelLimit;
    int interstitialCountLimit;
    int interstitialAfterLimit;    // minutes
    int interstitialTimeoutLimit;  // seconds
    int terms;                     // > 0 = accepted

    // --- Not saved ----------------------------------------------------------
    Lang langTable;  // texts of the current language, loaded by load() and setLang()

    // --- Profile file -------------------------------------------------------
    // Reads "context.plist" into the members, chooses the language, loads the
    // texts, asks remote configuration to initialize, and saves once if anything
    // had to be generated (always on a first start: the user id).
    void load();
    // Writes every member to "context.plist" (the save). Returns whether the
    // write succeeded; a failure changes nothing in memory and leaves the last
    // saved file as it was. The first failed save says so in one "PROFILE:" line;
    // later ones are quiet until a save succeeds again (which says so too). After
    // a load that could not read the file it writes nothing and returns false.
    bool update();
    // The dictionary a save writes: every saved member under its key, times and
    // counts clamped to what the property-list writer handles safely.
    [[nodiscard]] engine::ValueMap toValueMap() const;
    // Restores the default of every saved member, empties the texts and starts
    // the run anew (tests, tools).
    void reset();
    // How many saves were made since the start (or the last reset).
    [[nodiscard]] int saveCount() const { return run_.saves; }
    // Whether this run saves: false after a load that could not read the file.
    [[nodiscard]] bool savesEnabled() const { return !run_.savesBlocked; }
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
    // Whether the daily gift / the free spin is due now (dailyState; asking changes nothing).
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
    // (result cut to 1023 bytes). Only a text checked at load to take exactly
    // these kinds of arguments is formatted (Lang::acceptsArguments); any other
    // is returned as it is, with one log line per key.
    template <typename... Args>
    [[nodiscard]] Lang::Item getLangItemf(const std::string& key, Args... args) const {
        Lang::Item item = langTable.get(key);
        char buffer[1024];
        if constexpr (sizeof...(Args) == 0) {
            std::snprintf(buffer, sizeof buffer, "%s", item.text.c_str());
        } else {
            static constexpr char kKinds[] = {argumentKind<Args>()..., '\0'};
            if (langTable.acceptsArguments(key, kKinds))
                std::snprintf(buffer, sizeof buffer, item.text.c_str(), args...);
            else
                std::snprintf(buffer, sizeof buffer, "%s", item.text.c_str());
        }
        item.text = buffer;
        return item;
    }
    // The font of the current language's row in kLanguages (profile/languages/Languages.h):
    // "fonts/Aire.ttf" for "pl" and "ru", "fonts/dimbo.ttf" for the others and for a code
    // the game does not speak.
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
    // The kind letter of Lang::argumentKinds that a printf argument of type T needs.
    template <typename T>
    static constexpr char argumentKind() {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
            return 's';
        } else if constexpr (std::is_floating_point_v<U>) {
            static_assert(!std::is_same_v<U, long double>, "getLangItemf: no long double");
            return 'f';
        } else if constexpr (std::is_integral_v<U>) {
            if constexpr (sizeof(U) <= sizeof(int))
                return 'i';  // promoted to int
            else if constexpr (std::is_same_v<std::make_signed_t<U>, long>)
                return 'l';
            else
                return 'q';
        } else {
            static_assert(
                sizeof(U) == 0,
                "getLangItemf: pass numbers or C strings (use .c_str() for a std::string)");
            return '?';
        }
    }

    bool setIfDifferent(bool& member, bool value);
    engine::ValueMap readFile(const std::string& path);
    void notifyReminder(double& due, bool& scheduledThisRun, int which);
    void sendEvent(const char* name) const;

    // What this run of the program knows beyond the file. Never saved; reset()
    // starts it anew.
    struct RunState {
        int saves = 0;
        bool savesBlocked = false;  // the file is there but could not be read
        bool saveFailing = false;   // the last save could not be written (said once)
        bool saveTooLarge = false;  // the last save was longer than a start reads (said once)
        bool linkSaid = false;      // the file was a link and the log said it is replaced
        double rcStart = 0;         // engine time of the first remote-configuration poll
        bool rcInitHandled = false;
        bool rcFetchHandled = false;
        bool reminder1DayScheduled = false;  // scheduled in this run
        bool reminder3DayScheduled = false;
    };
    RunState run_;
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

// NOLINTBEGIN(readability-identifier-naming): names fixed by the game's design
extern const BadgesToClaimLess badgesToClaimLess;
extern const BadgesInProgressLess badgesInProgressLess;
// NOLINTEND(readability-identifier-naming)

}  // namespace vantile
