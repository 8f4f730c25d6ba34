// The localization table, formatted texts, fonts, the language choice on the
// first start and the player's language switch.
#include <optional>
#include <utility>

#include "ProfileFixture.h"
#include "profile/languages/Languages.h"

namespace vantile {

namespace {

// Only a backslash directly followed by n is rewritten; each other backslash is kept, also a lone
// one at the end of the text.
TEST(LangUnescape, BackslashNBecomesALineBreak) {
    EXPECT_EQ(Lang::unescapeNewlines("Level\\n%d"), "Level\n%d");
    EXPECT_EQ(Lang::unescapeNewlines("a\\n\\nb"), "a\n\nb");
    EXPECT_EQ(Lang::unescapeNewlines("ends with \\"), "ends with \\");
    EXPECT_EQ(Lang::unescapeNewlines("a\\tb"), "a\\tb");
    // The input is two backslashes and an n. The first backslash does not escape the second: it is
    // kept, and the second one with the n becomes the line break.
    EXPECT_EQ(Lang::unescapeNewlines("\\\\n"), "\\\n");
    EXPECT_EQ(Lang::unescapeNewlines(""), "");
}

// These constants are what the game passes to the lookups, so they must match the keys of
// lang.plist letter for letter; a key that is not found gives a default item and no error.
TEST(LangKeys, StaticNamesAreTheFileKeys) {
    EXPECT_EQ(Lang::LevelButtonTitle, "level_button_title");
    EXPECT_EQ(Lang::LoseWatchAdFor7Moves, "lose_watch_ad_for_7_moves");
    EXPECT_EQ(Lang::LivesDontWatchAd, "lives_dont_watch_ad");
    EXPECT_EQ(Lang::RateAppYesOrNo, "rate_app_yes_or_no");
    EXPECT_EQ(Lang::TooManyShuffleNoMoreLives, "too_many_shuffle_no_more_lives");
}

// Gives the table tests their own suite name on the shared fixture and is the base of the
// first-start cases below.
class LangTest : public ProfileTest {};

// Loads the same table twice, so that the second load also shows what is left of the first.
TEST_F(LangTest, LoadsOneLanguage) {
    Lang table;
    table.load("lang.plist", "de");
    // Size and text both come from the entry of the language: German has 62 here, where English
    // has 60 in FormattedItems.
    EXPECT_EQ(table.get("level_button_title"), (Lang::Item{62, "Stufe\n%d"}));
    EXPECT_EQ(table.get("only_de"), (Lang::Item{12, "nur deutsch"}));
    EXPECT_EQ(table.get("trailing"), (Lang::Item{}));  // no German entry
    EXPECT_EQ(table.get("missing_key"), (Lang::Item{}));
    table.load("lang.plist", "en");
    EXPECT_EQ(table.get("only_de"), (Lang::Item{}));  // the whole table was replaced
    EXPECT_EQ(table.get("trailing"), (Lang::Item{10, "ends with \\"}));
    // Loading runs the unescaping on each text: the \t stays as two characters, while of the two
    // backslashes before the n one is kept and the other becomes part of the line break.
    EXPECT_EQ(table.get("other_escape"), (Lang::Item{11, "a\\tb\\\nc"}));
    // A malformed entry keeps its key in items() but with a default item. A default result of
    // get() therefore does not prove that the key is absent.
    EXPECT_EQ(table.get("bad_entry"), (Lang::Item{}));
    EXPECT_EQ(table.items().count("bad_entry"), 1u);
}

// A load that cannot find its file still empties the table. The first load is there so that there
// are texts to lose.
TEST_F(LangTest, MissingFileLeavesTheTableEmpty) {
    Lang table;
    table.load("lang.plist", "en");
    ASSERT_FALSE(table.items().empty());
    table.load("no-such-lang.plist", "en");
    EXPECT_TRUE(table.items().empty());
    EXPECT_EQ(table.get("level_button_title"), (Lang::Item{}));
}

// getLangItem gives the text as stored; getLangItemf fills in the arguments and keeps the size.
TEST_F(LangTest, FormattedItems) {
    ctx()->load();
    EXPECT_EQ(ctx()->getLangItem("level_button_title"), (Lang::Item{60, "Level\n%d"}));
    EXPECT_EQ(ctx()->getLangItemf("level_button_title", 12), (Lang::Item{60, "Level\n12"}));
    // The formatted text ends at 1023 characters. The item is still returned, with its own size of
    // 5, instead of a default one.
    Lang::Item cut = ctx()->getLangItemf("long", 7);
    EXPECT_EQ(cut.text.size(), 1023u);
    EXPECT_EQ(cut.size, 5);
    EXPECT_EQ(ctx()->getLangItemf("missing", 3), (Lang::Item{}));
    // The static key names work as they are; a text argument goes in as a C string.
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle, 7).text, "Level\n7");
    // Without arguments the text is not run through the formatter, which would otherwise read a
    // value for %d that nobody passed.
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle).text, "Level\n%d");  // no arguments
    // This text has no conversion, so the argument does not fit it and the text comes back
    // unchanged.
    EXPECT_EQ(ctx()->getLangItemf("trailing", "x").text, "ends with \\");
}

// The conversions of a text as the argument kinds they take; empty when it is no safe pattern.
TEST(LangPattern, ArgumentKinds) {
    // Each letter stands for the type an argument has after C's promotions: i for int (also char,
    // short and %x), l for long, q for long long, f for double, s for a C string. So "%s got %5.2f
    // and %-3x" gives "sfi". An empty string means a valid pattern without arguments, as for
    // "100%% sure", and nullopt a refused one. Widths and precisions are taken up to 64, so %65d
    // is refused, and so is a star, which would take one more argument from the call.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Play", ""},
        {"Level\n%d", "i"},
        {"%s got %5.2f and %-3x", "sfi"},
        {"100%% sure", ""},
        {"%ld %lld %hhd %hu %c", "lqiii"},
        {"%lf %e %G %a", "ffff"},
        {"% d %+d %#o %'d %.3s", "iiiis"},
        {"%64d %.64f", "if"},
        {"%n", std::nullopt},
        {"%p", std::nullopt},
        {"%*d", std::nullopt},
        {"%.*f", std::nullopt},
        {"%1$d", std::nullopt},
        {"%65d", std::nullopt},
        {"%.99999999f", std::nullopt},
        {"%lc %ls %Lf %zu %jd %td", std::nullopt},
        {"%lc", std::nullopt},
        {"%Lf", std::nullopt},
        {"ends with %", std::nullopt},
        {"ends with %l", std::nullopt},
        {"%y", std::nullopt},
        {"%hs", std::nullopt},
    };
    // Both sides are optionals, so "" and nullopt do not count as equal: a text without arguments
    // is told apart from a refused one.
    for (const auto& [text, kinds] : cases) EXPECT_EQ(Lang::argumentKinds(text), kinds) << text;
}

// A translation whose conversions do not take the English text's arguments would be handed
// numbers it reads as pointers (or write through %n): it falls back to the English item, with one
// line, when the texts are loaded.
struct PatternCase {
    // The code that is loaded, and also the key of the translation's entry in the written file.
    const char* lang;
    const char* text;  // of the key "title", whose English text is "Level %d" (size 50)
    // The size shows which entry won: 40 is the translation's, 50 the English one's. Both are
    // taken from the same entry, never mixed.
    Lang::Item expected;
    // How many "LANG: " lines the load writes: 1 when the translation is replaced, 0 when it is
    // kept.
    int lines;
};

// Needs the profile fixture for its temporary folder, as each case writes its own small table
// there.
class LangPatternCheck : public ProfileTest, public ::testing::WithParamInterface<PatternCase> {};

// Writes a file with one key in two languages, loads the translation and looks at which of the two
// texts the table kept.
TEST_P(LangPatternCheck, MismatchFallsBackToEnglish) {
    const PatternCase& c = GetParam();
    // The full path makes the load read the file written here, whatever the search paths hold.
    const std::string file = path("lang_check.plist");
    writeFile("lang_check.plist",
              plistDict(std::string("<key>title</key><dict>"
                                    "<key>en</key><dict><key>size</key><integer>50</integer>"
                                    "<key>text</key><string>Level %d</string></dict>"
                                    "<key>") +
                        c.lang +
                        "</key><dict><key>size</key><integer>40</integer><key>text</key>"
                        "<string>" +
                        c.text + "</string></dict></dict>"));
    // The capture must exist before load(), because the check and its log line belong to loading
    // and not to get().
    engine::testing::LogCapture log;
    Lang table;
    table.load(file, c.lang);
    EXPECT_EQ(table.get("title"), c.expected) << c.text;
    EXPECT_EQ(log.count("LANG: "), c.lines) << c.text;
    // The one line has to name both the language and the key, so that a translator can find the
    // text.
    if (c.lines == 1) {
        EXPECT_EQ(log.count(std::string("the ") + c.lang + " text of \"title\""), 1);
    }
    // Whatever was kept takes exactly the English arguments.
    EXPECT_TRUE(table.acceptsArguments("title", "i"));
}

// Only the kinds must agree, not the spelling: "%3d" and "%i" still take one int and are kept.
// "%ld" takes a long, "%d de %d" takes two ints and "Nível" takes none, so each falls back; "100%"
// ends in an unfinished conversion, which makes the whole text no pattern. The names are built
// from the index because gtest wants unique names of letters, digits and underscores, and de, fr
// and es occur more than once.
INSTANTIATE_TEST_SUITE_P(Cases, LangPatternCheck,
                         ::testing::Values(PatternCase{"de", "Stufe %d", {40, "Stufe %d"}, 0},
                                           PatternCase{"fr", "Niveau %3d", {40, "Niveau %3d"}, 0},
                                           PatternCase{"ru", "Уровень %s", {50, "Level %d"}, 1},
                                           PatternCase{"es", "Nivel %d de %d", {50, "Level %d"}, 1},
                                           PatternCase{"pt", "Nível", {50, "Level %d"}, 1},
                                           PatternCase{"pl", "Poziom %d%n", {50, "Level %d"}, 1},
                                           PatternCase{"de", "Stufe %ld", {50, "Level %d"}, 1},
                                           PatternCase{"fr", "Niveau %1$d", {50, "Level %d"}, 1},
                                           PatternCase{"es", "Nivel %d 100%", {50, "Level %d"}, 1},
                                           PatternCase{"de", "%i. Stufe", {40, "%i. Stufe"}, 0}),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// The English "Sale" takes no arguments, so its translation is never formatted and may hold any
// percent signs. "broken" has only an English entry, which is checked too although German is
// loaded.
TEST_F(LangTest, KeysWithoutArgumentsKeepTheirPercentSigns) {
    writeFile("lang_check.plist",
              plistDict("<key>sale</key><dict>"
                        "<key>en</key><dict><key>size</key><integer>9</integer>"
                        "<key>text</key><string>Sale</string></dict>"
                        "<key>de</key><dict><key>size</key><integer>8</integer>"
                        "<key>text</key><string>50% weniger %n</string></dict></dict>"
                        "<key>broken</key><dict>"
                        "<key>en</key><dict><key>size</key><integer>7</integer>"
                        "<key>text</key><string>Level %s%n</string></dict></dict>"));
    engine::testing::LogCapture log;
    Lang table;
    table.load(path("lang_check.plist"), "de");
    // The German text and its size are kept as written, although "%n" would be refused in a text
    // that takes arguments.
    EXPECT_EQ(table.get("sale"), (Lang::Item{8, "50% weniger %n"}));
    // An English text that is no safe pattern is said once and never formatted.
    EXPECT_EQ(log.count("LANG: "), 1);
    EXPECT_EQ(log.count("English text of \"broken\""), 1);
    // The %s alone would fit, but the %n beside it spoils the whole text, so no list of arguments
    // is accepted.
    EXPECT_FALSE(table.acceptsArguments("broken", "s"));
    // The answer follows the English text: "Sale" takes exactly no arguments. The German text that
    // was kept could not give this answer, since its %n has no argument kind.
    EXPECT_FALSE(table.acceptsArguments("sale", "i"));
    EXPECT_TRUE(table.acceptsArguments("sale", ""));
}

// The formatting call only formats a text with the kinds of its arguments; any other call shows
// the text as it is, said once per key.
TEST_F(LangTest, FormattingChecksTheArgumentsOfTheCall) {
    ctx()->load();
    engine::testing::LogCapture log;
    // A char is promoted to int when passed on, so it fits %d and prints its code, 120 for 'x'.
    // The short in the next call is promoted the same way.
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle, 'x').text, "Level\n120");
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle, short{7}).text, "Level\n7");
    EXPECT_EQ(log.count("LANG: "), 0);
    // The text takes "i", and these four calls bring "s", "f", "l" and "ii". A long is refused
    // even for a small value, because it may be wider than the int that %d reads, and a surplus
    // argument is refused as well.
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle, "text").text, "Level\n%d");
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle, 2.5).text, "Level\n%d");
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle, 1L).text, "Level\n%d");
    EXPECT_EQ(ctx()->getLangItemf(Lang::LevelButtonTitle, 1, 2).text, "Level\n%d");
    // Four refused calls for the same key leave a single line.
    EXPECT_EQ(log.count("LANG: \"level_button_title\""), 1);
    EXPECT_EQ(ctx()->getLangItemf("missing", 3), (Lang::Item{}));
    // The total is still 1: a key that is not in the table gives a default item without a line of
    // its own.
    EXPECT_EQ(log.count("LANG: "), 1);
}

// One stored profile and one device language, with the language the game must start in.
struct FirstStartCase {
    const char* device;
    const char* stored;  // nullptr: no "lang" key
    // Stored as "intentionally_set_lang"; 1 marks a language the player chose, which the device
    // must not override.
    int intentionally;
    const char* expected;
    bool saved;  // whether the choice itself made a save
};

// Uses the fixture's activity, whose getDefaultLanguage answers with the language of the case.
class FirstStartLanguage : public LangTest, public ::testing::WithParamInterface<FirstStartCase> {};

// The device language replaces only a missing or English setting that the player did not choose,
// and only when the game has that language.
TEST_P(FirstStartLanguage, FollowsTheDeviceOnlyFromEnglish) {
    const FirstStartCase& c = GetParam();
    // A profile with these keys causes no save while loading, as the cases that expect 0 saves
    // show. A count of 1 therefore belongs to the language choice.
    std::string body =
        "<key>userid</key><string>1-1</string>"
        "<key>interstitial_count</key><integer>0</integer>"
        "<key>intentionally_set_lang</key><integer>" +
        std::to_string(c.intentionally) + "</integer>";
    if (c.stored != nullptr)
        body += std::string("<key>lang</key><string>") + c.stored + "</string>";
    writeFile(Context::kFileName, plistDict(body));
    // The activity reads this member when it is called, so it has to be set before load() asks.
    deviceLanguage_ = c.device;
    engine::testing::LogCapture log;
    ctx()->load();
    EXPECT_EQ(ctx()->lang, c.expected);
    EXPECT_EQ(ctx()->saveCount(), c.saved ? 1 : 0);
    // The device language is logged in every case, also when it is not taken over.
    EXPECT_EQ(log.count(std::string("langugage ") + c.device), 1);
}

// "zh" is not a language of the game and "pt_BR" is not cut down to "pt", so both stay at English.
// A stored "fr" is kept on a German device, and so is English with the flag at 1. Where the
// language does not change there is no save either.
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

// With no profile file at all, one load() chooses the language, saves it and fetches the texts in
// it, so the first screen is already translated.
TEST_F(LangTest, FreshProfileTakesTheDeviceLanguageAndLoadsItsTexts) {
    deviceLanguage_ = "pt";
    ctx()->load();
    EXPECT_EQ(ctx()->lang, "pt");
    EXPECT_EQ(saved().at("lang").asString(), "pt");
    EXPECT_EQ(ctx()->getLangItem("level_button_title").text, "Nível\n%d");
}

TEST_F(LangTest, NoLanguageMethodKeepsEnglish) {
    // SetUp defined this method. Without it the device cannot be asked, and loading must still
    // succeed.
    platform::Activity::instance().remove("getDefaultLanguage");
    ctx()->load();
    EXPECT_EQ(ctx()->lang, "en");
}

// Follows a switch through its effects: the texts, the font, the saved file, and the flag that
// protects the choice at the next start.
TEST_F(LangTest, SetLangSwitchesTextsAndFont) {
    ctx()->load();
    EXPECT_EQ(ctx()->getFont(), "fonts/dimbo.ttf");
    // Loading a fresh profile may save by itself, so saves are counted from here.
    const int saves = ctx()->saveCount();
    ctx()->setLang("en");  // the current one: nothing
    EXPECT_EQ(ctx()->saveCount(), saves);
    // Choosing the language already in use is not recorded as a choice, so the device language may
    // still win at a later start.
    EXPECT_EQ(ctx()->intentionallySetLang, 0);

    ctx()->setLang("ru");
    // The language and the flag go out in one save.
    EXPECT_EQ(ctx()->saveCount(), saves + 1);
    // Russian and Polish use this font, English and German the other one. Switching to German and
    // then Polish below shows that the font follows each switch in both directions.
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
    // A different device language makes the check count: without the stored flag and language the
    // result could be "fr".
    deviceLanguage_ = "fr";
    ctx()->load();
    EXPECT_EQ(ctx()->lang, "pl");
}

// The packaged texts: every static key exists in every language of the table.
TEST_F(LangTest, PackagedFileHasEveryKeyInEveryLanguage) {
    // Drops the fixture folder first, as it has a lang.plist of its own that could be found
    // instead of the packaged one.
    files()->resetSearchPaths();
    files()->addSearchPath(VANTILE_ASSETS_DIR, true);
    ASSERT_TRUE(files()->isFileExist("lang.plist")) << "no packaged lang.plist";
    // The list is kept by hand: a new static key is checked only after it has been added here.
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
                                           Lang::WebStorageRefused,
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
    // One capture serves all languages and is not cleared, so a line written for one language also
    // fails the check for those after it. The first code reported is the one to look at.
    engine::testing::LogCapture log;
    // Goes through the game's own language list, so a language added there is checked without a
    // change here.
    for (const Language& language : kLanguages) {
        const std::string code(language.code);
        Lang table;
        table.load("lang.plist", code);
        // Every translation takes the arguments of its English text.
        EXPECT_EQ(log.count("LANG: "), 0) << code;
        for (const std::string& key : keys) {
            // get() gives a default item for a missing key instead of failing, so a gap shows only
            // in the size and the text.
            Lang::Item item = table.get(key);
            EXPECT_GT(item.size, 0) << code << " " << key;
            EXPECT_FALSE(item.text.empty()) << code << " " << key;
        }
    }
}

}  // namespace

}  // namespace vantile
