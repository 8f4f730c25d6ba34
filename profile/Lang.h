#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vantile {

// The localization table of one language: text key -> text and the font size to
// draw it with, read from the packaged "lang.plist". The player context owns one
// table and the current language code; screens ask the context for items by key
// (Context::getLangItem). The static members name the keys.
class Lang {
public:
    // One localized text: font size in points (0 when the key is missing) and the
    // UTF-8 text (may hold line breaks).
    struct Item {
        int size = 0;
        std::string text;
        bool operator==(const Item&) const = default;
    };

    virtual ~Lang() = default;

    // Replaces the whole table with the entries of that language read from the
    // file (resolved against the packaged assets). A missing or unreadable file
    // leaves the table empty; a key without that language, or whose entry is not
    // a dictionary, is stored with size 0 and empty text. "\n" (a backslash and
    // the letter n) in a text becomes a line break.
    //
    // Texts of keys that take arguments are printf patterns (Context::getLangItemf),
    // so they are checked here: the English text of a key says which arguments it
    // takes (a key without an English text takes none). A translation whose
    // conversions differ from them is replaced by the English item, with one log
    // line; an English text that is not a safe pattern (argumentKinds) is never
    // formatted, with one log line. Texts of keys without arguments are never
    // formatted, so a '%' in them is kept as it is.
    void load(const std::string& file, const std::string& lang);

    // The printf conversions of a text as the kinds of argument they take, one
    // letter each: 'i' int (d i o u x X c, also with h or hh), 'l' long (l),
    // 'q' long long (ll), 'f' double (f F e E g G a A, also with l), 's' a C
    // string; "%%" takes none. Empty when the text holds anything else: %n, %p,
    // a '*' width, a position ("%1$d"), a width or precision above 64, an
    // unknown or unfinished conversion.
    [[nodiscard]] static std::optional<std::string> argumentKinds(std::string_view text);

    // Whether the key's text may be formatted with arguments of these kinds (as
    // argumentKinds writes them). A refused key of the table is logged once.
    [[nodiscard]] bool acceptsArguments(const std::string& key, std::string_view kinds) const;

    // The item of a key; size 0 and empty text for a key not in the table.
    [[nodiscard]] Item get(const std::string& key) const;
    [[nodiscard]] const std::map<std::string, Item>& items() const { return items_; }

    // Turns every backslash followed by "n" into a line break; any other
    // backslash stays.
    [[nodiscard]] static std::string unescapeNewlines(std::string text);

    // NOLINTBEGIN(readability-identifier-naming): the game's design names the keys so
    static const std::string SplashScreenStart;
    static const std::string LevelButtonTitle;
    static const std::string SettingsWindowTitle;
    static const std::string SettingsPrivacyPolicy;
    static const std::string SettingsConsentManagement;
    static const std::string SettingsCredits;
    static const std::string Countdown;
    static const std::string CountdownTwoLines;
    static const std::string WinBanner;
    static const std::string PraiseCosmically;
    static const std::string PraiseGreat;
    static const std::string PraiseFuturistic;
    static const std::string SettingsMusicOption;
    static const std::string SettingsSoundsOption;
    static const std::string SettingsNotificationsOption;
    static const std::string LivesWindowTitle;
    static const std::string LivesWatchAd;
    static const std::string LivesDontWatchAd;
    static const std::string BoostersWindowTitle;
    static const std::string BoostersGunWindowTitle;
    static const std::string BoostersRocketWindowTitle;
    static const std::string BoostersBombWindowTitle;
    static const std::string BoostersDynamiteWindowTitle;
    static const std::string BoostersWatchAd;
    static const std::string LotterySpin;
    static const std::string LotteryWatchAd;
    static const std::string LotteryClaim;
    static const std::string GiftClaim;
    static const std::string WebStorageRefused;
    static const std::string WindowLevelTitle;
    static const std::string GoalsPlay;
    static const std::string WinPlayNext;
    static const std::string LoseWatchAdFor7Moves;
    static const std::string LosePlayAgain;
    static const std::string LoseNoMoreLives;
    static const std::string TooManyShuffleKeepTrying;
    static const std::string TooManyShufflePlayAgain;
    static const std::string TooManyShuffleNoMoreLives;
    static const std::string QuitGoToMap;
    static const std::string TutorialSkip;
    static const std::string TutorialBoosterRocket;
    static const std::string TutorialBoosterGun;
    static const std::string TutorialBoosterBomb;
    static const std::string TutorialBoosterDynamite;
    static const std::string TrophyTotalScore;
    static const std::string TrophyScoreCount;
    static const std::string TrophyChallengeClaim;
    static const std::string RateAppYesOrNo;
    static const std::string RateAppYes;
    static const std::string RateAppNo;
    // NOLINTEND(readability-identifier-naming)

private:
    std::map<std::string, Item> items_;
    std::map<std::string, std::string> arguments_;  // key -> argument kinds its text takes
    mutable std::set<std::string> refusedCalls_;    // keys logged by acceptsArguments
};

}  // namespace vantile
