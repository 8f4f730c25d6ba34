#pragma once

#include <map>
#include <string>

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
    void load(const std::string& file, const std::string& lang);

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
};

}  // namespace vantile
