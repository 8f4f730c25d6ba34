// The localization table, formatted texts, fonts, the language choice on the
// first start and the player's language switch.
#include "ProfileFixture.h"

namespace vantile {

namespace {

TEST(LangUnescape, BackslashNBecomesALineBreak) {
    EXPECT_EQ(Lang::unescapeNewlines("Level\\n%d"), "Level\n%d");
    EXPECT_EQ(Lang::unescapeNewlines("a\\n\\nb"), "a\n\nb");
    EXPECT_EQ(Lang::unescapeNewlines("ends with \\"), "ends with \\");
    EXPECT_EQ(Lang::unescapeNewlines("a\\tb"), "a\\tb");
    EXPECT_EQ(Lang::unescapeNewlines("\\\\n"), "\\\n");
    EXPECT_EQ(Lang::unescapeNewlines(""), "");
}

TEST(LangKeys, StaticNamesAreTheFileKeys) {
    EXPECT_EQ(Lang::LevelButtonTitle, "level_button_title");
    EXPECT_EQ(Lang::LoseWatchAdFor7Moves, "lose_watch_ad_for_7_moves");
    EXPECT_EQ(Lang::LivesDontWatchAd, "lives_dont_watch_ad");
    EXPECT_EQ(Lang::RateAppYesOrNo, "rate_app_yes_or_no");
    EXPECT_EQ(Lang::TooManyShuffleNoMoreLives, "too_many_shuffle_no_more_lives");
}

class LangTest : public ProfileTest {};

TEST_F(LangTest, LoadsOneLanguage) {
    Lang table;
    table.load("lang.plist", "de");
    EXPECT_EQ(table.get("level_button_title"), (Lang::Item{62, "Stufe\n%d"}));
    EXPECT_EQ(table.get("only_de"), (Lang::Item{12, "nur deutsch"}));
    EXPECT_EQ(table.get("trailing"), (Lang::Item{}));  // no German entry
    EXPECT_EQ(table.get("missing_key"), (Lang::Item{}));
    table.load("lang.plist", "en");
    EXPECT_EQ(table.get("only_de"), (Lang::Item{}));  // the whole table was replaced
    EXPECT_EQ(table.get("trailing"), (Lang::Item{10, "ends with \\"}));
    EXPECT_EQ(table.get("other_escape"), (Lang::Item{11, "a\\tb\\\nc"}));
    EXPECT_EQ(table.get("bad_entry"), (Lang::Item{}));
    EXPECT_EQ(table.items().count("bad_entry"), 1u);
}

TEST_F(LangTest, MissingFileLeavesTheTableEmpty) {
    Lang table;
    table.load("lang.plist", "en");
    ASSERT_FALSE(table.items().empty());
    table.load("no-such-lang.plist", "en");
    EXPECT_TRUE(table.items().empty());
    EXPECT_EQ(table.get("level_button_title"), (Lang::Item{}));
}

TEST_F(LangTest, FormattedItems) {
    ctx()->load();
    EXPECT_EQ(ctx()->getLangItem("level_button_title"), (Lang::Item{60, "Level\n%d"}));
    EXPECT_EQ(ctx()->getLangItemf("level_button_title", 12), (Lang::Item{60, "Level\n12"}));
    Lang::Item cut = ctx()->getLangItemf("long", 7);
    EXPECT_EQ(cut.text.size(), 1023u);
    EXPECT_EQ(cut.size, 5);
    EXPECT_EQ(ctx()->getLangItemf("missing", 3), (Lang::Item{}));
    // The static key names work as they are; a text argument goes in as a C string.
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle, 7).text, "Level\n7");
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle).text, "Level\n%d");  // no arguments
    EXPECT_EQ(ctx()->getLangItemf("trailing", "x").text, "ends with \\");
}

struct FirstStartCase {
    const char* device;
    const char* stored;  // nullptr: no "lang" key
    int intentionally;
    const char* expected;
    bool saved;  // whether the choice itself made a save
};

class FirstStartLanguage : public LangTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStartLanguage, FollowsTheDeviceOnlyFromEnglish) {
    const FirstStartCase& c = GetParam();
    std::string body =
        "<key>userid</key><string>1-1</string>"
        "<key>interstitial_count</key><integer>0</integer>"
        "<key>intentionally_set_lang</key><integer>" +
        std::to_string(c.intentionally) + "</integer>";
    if (c.stored != nullptr)
        body += std::string("<key>lang</key><string>") + c.stored + "</string>";
    writeFile(Context::kFileName, plistDict(body));
    deviceLanguage_ = c.device;
    engine::testing::LogCapture log;
    ctx()->load();
    EXPECT_EQ(ctx()->lang, c.expected);
    EXPECT_EQ(ctx()->saveCount(), c.saved ? 1 : 0);
    EXPECT_EQ(log.count(std::string("langugage ") + c.device), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstStartLanguage,
                         ::testing::Values(FirstStartCase{"pt", nullptr, 0, "pt", true},
                                           FirstStartCase{"de", "en", 0, "de", true},
                                           FirstStartCase{"ru", "en", 0, "ru", true},
                                           FirstStartCase{"pl", "en", 0, "pl", true},
                                           FirstStartCase{"fr", "en", 0, "fr", true},
                                           FirstStartCase{"es", "en", 0, "es", true},
                                           FirstStartCase{"zh", "en", 0, "en", false},
                                           FirstStartCase{"en", "en", 0, "en", false},
                                           FirstStartCase{"pt_BR", "en", 0, "en", false},
                                           FirstStartCase{"de", "fr", 0, "fr", false},
                                           FirstStartCase{"de", "en", 1, "en", false}));

TEST_F(LangTest, FreshProfileTakesTheDeviceLanguageAndLoadsItsTexts) {
    deviceLanguage_ = "pt";
    ctx()->load();
    EXPECT_EQ(ctx()->lang, "pt");
    EXPECT_EQ(saved().at("lang").asString(), "pt");
    EXPECT_EQ(ctx()->getLangItem("level_button_title").text, "Nível\n%d");
}

TEST_F(LangTest, NoLanguageMethodKeepsEnglish) {
    platform::Activity::instance().remove("getDefaultLanguage");
    ctx()->load();
    EXPECT_EQ(ctx()->lang, "en");
}

TEST_F(LangTest, SetLangSwitchesTextsAndFont) {
    ctx()->load();
    EXPECT_EQ(ctx()->getFont(), "fonts/dimbo.ttf");
    const int saves = ctx()->saveCount();
    ctx()->setLang("en");  // the current one: nothing
    EXPECT_EQ(ctx()->saveCount(), saves);
    EXPECT_EQ(ctx()->intentionallySetLang, 0);

    ctx()->setLang("ru");
    EXPECT_EQ(ctx()->saveCount(), saves + 1);
    EXPECT_EQ(ctx()->getFont(), "fonts/Aire.ttf");
    EXPECT_EQ(ctx()->intentionallySetLang, 1);
    EXPECT_EQ(ctx()->getLangItemf("level_button_title", 3).text, "Уровень\n3");
    EXPECT_EQ(saved().at("intentionally_set_lang").asInt(), 1);
    EXPECT_EQ(saved().at("lang").asString(), "ru");

    ctx()->setLang("de");
    EXPECT_EQ(ctx()->getFont(), "fonts/dimbo.ttf");
    ctx()->setLang("pl");
    EXPECT_EQ(ctx()->getFont(), "fonts/Aire.ttf");

    // A chosen language survives the next start whatever the device says.
    ctx()->reset();
    deviceLanguage_ = "fr";
    ctx()->load();
    EXPECT_EQ(ctx()->lang, "pl");
}

// The packaged texts: every static key exists in all seven languages.
TEST_F(LangTest, PackagedFileHasEveryKeyInEveryLanguage) {
    files()->resetSearchPaths();
    files()->addSearchPath(VANTILE_ASSETS_DIR, true);
    ASSERT_TRUE(files()->isFileExist("lang.plist")) << "no packaged lang.plist";
    const std::vector<std::string> keys = {Lang::SplashScreenStart,
                                           Lang::LevelButtonTitle,
                                           Lang::SettingsWindowTitle,
                                           Lang::SettingsPrivacyPolicy,
                                           Lang::SettingsConsentManagement,
                                           Lang::SettingsMusicOption,
                                           Lang::SettingsSoundsOption,
                                           Lang::SettingsNotificationsOption,
                                           Lang::LivesWindowTitle,
                                           Lang::LivesWatchAd,
                                           Lang::LivesDontWatchAd,
                                           Lang::BoostersWindowTitle,
                                           Lang::BoostersGunWindowTitle,
                                           Lang::BoostersRocketWindowTitle,
                                           Lang::BoostersBombWindowTitle,
                                           Lang::BoostersDynamiteWindowTitle,
                                           Lang::BoostersWatchAd,
                                           Lang::LotterySpin,
                                           Lang::LotteryWatchAd,
                                           Lang::LotteryClaim,
                                           Lang::GiftClaim,
                                           Lang::WindowLevelTitle,
                                           Lang::GoalsPlay,
                                           Lang::WinPlayNext,
                                           Lang::LoseWatchAdFor7Moves,
                                           Lang::LosePlayAgain,
                                           Lang::LoseNoMoreLives,
                                           Lang::TooManyShuffleKeepTrying,
                                           Lang::TooManyShufflePlayAgain,
                                           Lang::TooManyShuffleNoMoreLives,
                                           Lang::QuitGoToMap,
                                           Lang::TutorialSkip,
                                           Lang::TutorialBoosterRocket,
                                           Lang::TutorialBoosterGun,
                                           Lang::TutorialBoosterBomb,
                                           Lang::TutorialBoosterDynamite,
                                           Lang::TrophyTotalScore,
                                           Lang::TrophyScoreCount,
                                           Lang::TrophyChallengeClaim,
                                           Lang::RateAppYesOrNo,
                                           Lang::RateAppYes,
                                           Lang::RateAppNo};
    for (const char* code : {"en", "de", "es", "fr", "pl", "pt", "ru"}) {
        Lang table;
        table.load("lang.plist", code);
        for (const std::string& key : keys) {
            Lang::Item item = table.get(key);
            EXPECT_GT(item.size, 0) << code << " " << key;
            EXPECT_FALSE(item.text.empty()) << code << " " << key;
        }
    }
}

}  // namespace

}  // namespace vantile
