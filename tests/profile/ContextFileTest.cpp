// Loading and saving "context.plist": defaults, first start, conversions, the
// interstitial count on load, unreadable files, unsafe values and the
// interoperability with an independent property-list reader and writer.
#include <algorithm>
#include <cctype>

#include "ProfileFixture.h"
#include "engine/core/Plist.h"
#include "platform/Spawn.h"

namespace {

using engine::Value;
using engine::ValueMap;

class ContextFileTest : public ProfileTest {};

// Digits, a hyphen, digits.
bool isUserId(const std::string& id) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const size_t hyphen = id.find('-');
    return hyphen != std::string::npos && hyphen > 0 && hyphen + 1 < id.size() &&
           std::all_of(id.begin(), id.begin() + static_cast<long>(hyphen), digit) &&
           std::all_of(id.begin() + static_cast<long>(hyphen) + 1, id.end(), digit);
}

TEST_F(ContextFileTest, FirstStartWritesDefaultsAndAUserId) {
    ASSERT_FALSE(exists(Context::kFileName));
    ctx()->load();
    ASSERT_TRUE(exists(Context::kFileName));
    EXPECT_EQ(ctx()->saveCount(), 1);
    EXPECT_TRUE(isUserId(ctx()->userid)) << ctx()->userid;
    // The time part of the id is the clock in milliseconds.
    EXPECT_EQ(ctx()->userid.substr(0, ctx()->userid.find('-')), "1700000000000");

    ValueMap d = saved();
    EXPECT_EQ(d.at("userid").asString(), ctx()->userid);
    EXPECT_TRUE(d.at("musicOn").asBool());
    EXPECT_TRUE(d.at("soundOn").asBool());
    EXPECT_TRUE(d.at("notifOn").asBool());
    EXPECT_EQ(d.at("lives").asInt(), 5);
    EXPECT_EQ(d.at("lang").asString(), "en");
    EXPECT_EQ(d.at("interstitial_level_limit").asInt(), 4);
    EXPECT_EQ(d.at("interstitial_count_limit").asInt(), 3);
    EXPECT_EQ(d.at("interstitial_after_limit").asInt(), 60);
    EXPECT_EQ(d.at("interstitial_timeout_limit").asInt(), 10);
    EXPECT_EQ(d.at("interstitial_count").asInt(), 0);
    EXPECT_EQ(d.at("terms").asInt(), 0);
    EXPECT_EQ(d.at("welcomed").getType(), Value::Type::Integer);
    EXPECT_EQ(d.at("lastLivesUpdated").getType(), Value::Type::Double);
}

TEST_F(ContextFileTest, ConstructedValuesBeforeLoad) {
    EXPECT_EQ(ctx()->lives, 5);
    EXPECT_EQ(ctx()->interstitialLevelLimit, 0);
    EXPECT_EQ(ctx()->interstitialAfterLimit, 0);
    EXPECT_TRUE(ctx()->lang.empty());
    EXPECT_EQ(ctx()->getRemoteConfig(), "a0c0l0t0");
}

TEST_F(ContextFileTest, RoundTripKeepsEveryMember) {
    ctx()->load();
    Context* c = ctx();
    c->musicOn = false;
    c->lives = 2;
    c->lastLivesUpdated = 1700000001.5;
    c->lastDailyGiftClaimed = 1700000002.25;
    c->lastDailyLotteryClaimed = 1700000003.0;
    c->boostersActivated = true;
    c->boosters = {{"gun", 1}, {"rocket", 7}};
    c->collected = {{41, 3}, {5, 1}};
    c->scores = {{0, 120}, {1, 0}, {7, 99}};
    c->achievements = {{2, "bronze", 0}, {2, "silver", 0}, {9, "gold", 0}};
    c->lang = "ru";
    c->toNotifyFullOfLives = 1.5;
    c->toNotifyReminder1Day = 2.5;
    c->toNotifyReminder3Day = 3.5;
    c->adLivesAfter = 4.5;
    c->adMovesAfter = 5.5;
    c->adLotteryAfter = 6.5;
    c->adBoostersAfter = 7.5;
    c->adMovesCount = 8;
    c->adBoostersCount = 9;
    c->welcomed = true;
    c->rated = 3;
    c->intentionallySetLang = 1;
    c->interstitialCount = -10000000;
    c->interstitialLast = 10.25;
    c->interstitialLevelLimit = 6;
    c->interstitialCountLimit = 2;
    c->interstitialAfterLimit = 30;
    c->interstitialTimeoutLimit = 12;
    c->terms = 1;
    ASSERT_TRUE(c->update());
    const std::string userid = c->userid;

    c->reset();
    c->load();
    EXPECT_EQ(c->saveCount(), 0);  // nothing had to be generated
    EXPECT_FALSE(c->musicOn);
    EXPECT_EQ(c->lives, 2);
    EXPECT_DOUBLE_EQ(c->lastLivesUpdated, 1700000001.5);
    EXPECT_DOUBLE_EQ(c->lastDailyGiftClaimed, 1700000002.25);
    EXPECT_DOUBLE_EQ(c->lastDailyLotteryClaimed, 1700000003.0);
    EXPECT_TRUE(c->boostersActivated);
    EXPECT_EQ(c->boosters, (std::map<std::string, int>{{"gun", 1}, {"rocket", 7}}));
    EXPECT_EQ(c->collected, (std::map<int, int>{{5, 1}, {41, 3}}));
    EXPECT_EQ(c->scores, (std::map<int, int>{{0, 120}, {1, 0}, {7, 99}}));
    ASSERT_EQ(c->achievements.size(), 3u);
    EXPECT_EQ(c->achievements[1], (Context::BadgeCollected{2, "silver", 0}));
    EXPECT_EQ(c->achievements[2], (Context::BadgeCollected{9, "gold", 0}));
    EXPECT_EQ(c->lang, "ru");
    EXPECT_EQ(c->userid, userid);
    EXPECT_DOUBLE_EQ(c->toNotifyFullOfLives, 1.5);
    EXPECT_DOUBLE_EQ(c->toNotifyReminder1Day, 2.5);
    EXPECT_DOUBLE_EQ(c->toNotifyReminder3Day, 3.5);
    EXPECT_DOUBLE_EQ(c->adLivesAfter, 4.5);
    EXPECT_DOUBLE_EQ(c->adMovesAfter, 5.5);
    EXPECT_DOUBLE_EQ(c->adLotteryAfter, 6.5);
    EXPECT_DOUBLE_EQ(c->adBoostersAfter, 7.5);
    EXPECT_DOUBLE_EQ(c->adMovesCount, 8);
    EXPECT_DOUBLE_EQ(c->adBoostersCount, 9);
    EXPECT_TRUE(c->welcomed);
    EXPECT_EQ(c->rated, 3);
    EXPECT_EQ(c->intentionallySetLang, 1);
    EXPECT_EQ(c->interstitialCount, -10000000);
    EXPECT_DOUBLE_EQ(c->interstitialLast, 10.25);
    EXPECT_EQ(c->interstitialLevelLimit, 6);
    EXPECT_EQ(c->interstitialCountLimit, 2);
    EXPECT_EQ(c->interstitialAfterLimit, 30);
    EXPECT_EQ(c->interstitialTimeoutLimit, 12);
    EXPECT_EQ(c->terms, 1);
}

TEST_F(ContextFileTest, MissingKeyTakesItsDefaultWithoutASave) {
    writeFile(Context::kFileName, plistDict("<key>userid</key><string>1-2</string>"
                                            "<key>interstitial_count</key><integer>1</integer>"
                                            "<key>lives</key><integer>2</integer>"));
    ctx()->load();
    EXPECT_EQ(ctx()->saveCount(), 0);
    EXPECT_EQ(ctx()->lives, 2);
    EXPECT_TRUE(ctx()->musicOn);
    EXPECT_EQ(ctx()->interstitialLevelLimit, 4);
    EXPECT_EQ(ctx()->interstitialTimeoutLimit, 10);
    EXPECT_EQ(ctx()->userid, "1-2");
}

// Without "interstitial_count" the count starts at the number of scored levels,
// or far below 0 when that exceeds the count limit plus one; the profile is saved.
struct CountCase {
    int scored;
    int expected;
};

class InterstitialCountOnLoad : public ContextFileTest,
                                public ::testing::WithParamInterface<CountCase> {};

TEST_P(InterstitialCountOnLoad, FromScores) {
    std::string body = "<key>userid</key><string>1-2</string><key>scores</key><array>";
    for (int i = 0; i < GetParam().scored; ++i) {
        body += "<dict><key>level</key><integer>" + std::to_string(i) +
                "</integer><key>score</key><integer>10</integer></dict>";
    }
    body += "</array>";
    writeFile(Context::kFileName, plistDict(body));
    ctx()->load();
    EXPECT_EQ(ctx()->interstitialCount, GetParam().expected);
    EXPECT_EQ(ctx()->saveCount(), 1);
    EXPECT_EQ(saved().at("interstitial_count").asInt(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialCountOnLoad,
                         ::testing::Values(CountCase{0, 0}, CountCase{4, 4},
                                           CountCase{5, -10000000}, CountCase{10, -10000000}));

TEST_F(ContextFileTest, UnreadableFileIsKeptAsideAndDefaultsTakeItsPlace) {
    const std::string garbage = "this is not a property list \x01\x02";
    writeFile(Context::kFileName, garbage);
    engine::testing::LogCapture log;
    ctx()->load();
    const std::string aside = std::string(Context::kFileName) + ".bad-1700000000";
    ASSERT_TRUE(exists(aside));
    EXPECT_EQ(readFile(aside), garbage);
    EXPECT_EQ(log.count(".bad-1700000000"), 1);
    // The new profile holds the defaults.
    EXPECT_EQ(ctx()->lives, 5);
    EXPECT_EQ(saved().at("lives").asInt(), 5);
}

TEST_F(ContextFileTest, RootThatIsNotADictionaryIsKeptAside) {
    writeFile(Context::kFileName,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer>"
              "</array></plist>");
    ctx()->load();
    EXPECT_TRUE(exists(std::string(Context::kFileName) + ".bad-1700000000"));
}

TEST_F(ContextFileTest, SecondBadFileInTheSameSecondDoesNotReplaceTheFirst) {
    writeFile(Context::kFileName, "first");
    ctx()->load();
    writeFile(Context::kFileName, "second");
    ctx()->reset();
    ctx()->load();
    EXPECT_EQ(readFile(std::string(Context::kFileName) + ".bad-1700000000"), "first");
    EXPECT_EQ(readFile(std::string(Context::kFileName) + ".bad-1700000000.1"), "second");
}

TEST_F(ContextFileTest, EmptyDictionaryIsReadNotMovedAside) {
    writeFile(Context::kFileName, plistDict(""));
    ctx()->load();
    EXPECT_FALSE(exists(std::string(Context::kFileName) + ".bad-1700000000"));
}

TEST_F(ContextFileTest, ContainersOfTheWrongKindAreAbsent) {
    writeFile(Context::kFileName,
              plistDict("<key>userid</key><string>u</string>"
                        "<key>interstitial_count</key><integer>0</integer>"
                        "<key>scores</key><dict><key>level</key><integer>1</integer></dict>"
                        "<key>boosters</key><array><integer>3</integer></array>"
                        "<key>collected</key><string>x</string>"
                        "<key>achievements</key><array><string>gold</string>"
                        "<dict><key>id</key><integer>4</integer></dict></array>"));
    ctx()->load();
    EXPECT_TRUE(ctx()->scores.empty());
    EXPECT_TRUE(ctx()->boosters.empty());
    EXPECT_TRUE(ctx()->collected.empty());
    ASSERT_EQ(ctx()->achievements.size(), 1u);
    EXPECT_EQ(ctx()->achievements[0], (Context::BadgeCollected{4, "", 0}));
}

TEST_F(ContextFileTest, TamperedValuesNeverReachTheWriterUnsafe) {
    // Values the property-list writer cannot write safely, or that make no
    // sense as times, are written as safe values.
    writeFile(Context::kFileName,
              plistDict("<key>userid</key><string>u</string>"
                        "<key>interstitial_count</key><integer>-9223372036854775808</integer>"
                        "<key>lives</key><integer>9223372036854775807</integer>"
                        "<key>lastLivesUpdated</key><real>1e300</real>"
                        "<key>adLivesAfter</key><real>-1e300</real>"
                        "<key>adMovesCount</key><real>9.3e18</real>"
                        "<key>rated</key><real>1e30</real>"));
    ctx()->load();
    EXPECT_EQ(ctx()->lives, INT32_MAX);
    EXPECT_EQ(ctx()->interstitialCount, INT32_MIN);
    EXPECT_EQ(ctx()->rated, INT32_MAX);
    ASSERT_TRUE(ctx()->update());
    ValueMap d = saved();
    EXPECT_LT(d.at("lastLivesUpdated").asDouble(), 9.2e18);
    EXPECT_GT(d.at("adLivesAfter").asDouble(), -9.2e18);
    EXPECT_LT(d.at("adMovesCount").asDouble(), 9.2e18);
    EXPECT_EQ(d.at("interstitial_count").asInt64(), INT32_MIN);
    // And the game goes on: a count far below 0 with a timer at 0 regenerates one
    // life per period without a loop per life: the steps 600, 1200, ... before
    // 1700000000 are 2833333 (1699999400 / 600 = 2833332.3, rounded up).
    ctx()->lives = -2000000000;
    ctx()->lastLivesUpdated = 0;
    EXPECT_EQ(ctx()->getLives(), -2000000000 + 2833333);
    EXPECT_DOUBLE_EQ(ctx()->lastLivesUpdated, 600.0 * 2833333);
}

TEST_F(ContextFileTest, MusicSwitchSavesOnlyOnChange) {
    ctx()->load();
    const int saves = ctx()->saveCount();
    ctx()->setMusicOn(true);
    ctx()->setSoundOn(true);
    EXPECT_EQ(ctx()->saveCount(), saves);
    ctx()->setMusicOn(false);
    EXPECT_EQ(ctx()->saveCount(), saves + 1);
    EXPECT_FALSE(saved().at("musicOn").asBool());
    ctx()->setSoundOn(false);
    EXPECT_EQ(ctx()->saveCount(), saves + 2);
    EXPECT_FALSE(saved().at("soundOn").asBool());
}

TEST_F(ContextFileTest, AcceptTermsTwiceWritesOnce) {
    ctx()->load();
    const int saves = ctx()->saveCount();
    EXPECT_FALSE(ctx()->isTermsAccepted());
    ctx()->acceptTerms();
    ctx()->acceptTerms();
    EXPECT_EQ(ctx()->saveCount(), saves + 1);
    EXPECT_TRUE(ctx()->isTermsAccepted());
    EXPECT_EQ(saved().at("terms").asInt(), 1);
}

TEST_F(ContextFileTest, LastLevel) {
    ctx()->scores = {{0, 500}, {1, 0}, {2, 300}};
    EXPECT_EQ(ctx()->getLastLevel(), 1);
    ctx()->scores = {{0, 500}, {2, 300}};
    EXPECT_EQ(ctx()->getLastLevel(), 1);
    ctx()->scores.clear();
    for (int i = 0; i < 12; ++i) ctx()->scores[i] = 10;
    EXPECT_EQ(ctx()->getLastLevel(), 11);
    setLevels(0);
    EXPECT_EQ(ctx()->getLastLevel(), -1);
}

TEST_F(ContextFileTest, NotificationsOffCancelsExactlyTheScheduledOnes) {
    ctx()->load();
    ctx()->toNotifyFullOfLives = 0;
    ctx()->toNotifyReminder1Day = 1700086400.0;
    ctx()->toNotifyReminder3Day = 1700259200.0;
    calls.clear();
    ctx()->setNotifOn(false);
    EXPECT_EQ(calls, (std::vector<Call>{{"cancelReminder1Day", "", 0, 2},
                                        {"cancelReminder3Day", "", 0, 3}}));
    EXPECT_EQ(ctx()->toNotifyReminder1Day, 0);
    EXPECT_EQ(ctx()->toNotifyReminder3Day, 0);
    EXPECT_FALSE(saved().at("notifOn").asBool());
    EXPECT_EQ(saved().at("toNotifyReminder1Day").asDouble(), 0);
    // Switching on schedules nothing.
    calls.clear();
    ctx()->setNotifOn(true);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ctx()->notifOn);
}

TEST_F(ContextFileTest, FailedWriteKeepsTheMemberAndTheNextSaveTriesAgain) {
    ctx()->load();
    // A folder in the way of the file makes the write fail, for root too.
    std::filesystem::remove(path(Context::kFileName));
    std::filesystem::create_directory(path(Context::kFileName));
    ctx()->lives = 4;
    EXPECT_FALSE(ctx()->update());
    EXPECT_EQ(ctx()->lives, 4);
    std::filesystem::remove(path(Context::kFileName));
    EXPECT_TRUE(ctx()->update());
    EXPECT_EQ(saved().at("lives").asInt(), 4);
}

// --- An independent reader and writer: Python's plistlib --------------------

int runPython(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"python3", std::string(VANTILE_PROFILE_TESTS) + "/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    return platform::spawnAndWait(argv);
}

TEST_F(ContextFileTest, PythonReadsEveryKeyAndType) {
    ctx()->load();
    Context* c = ctx();
    c->lives = 3;
    c->lang = "de";
    c->terms = 1;
    c->rated = 2;
    c->welcomed = true;
    c->boosters = {{"rocket", 4}, {"bomb", 2}};
    c->scores = {{2, 300}, {0, 500}, {1, 0}};
    c->achievements = {{2, "bronze", 0}, {1, "silver", 0}};
    c->collected = {{41, 2}, {3, 9}};
    c->lastLivesUpdated = 1700000123.25;
    ASSERT_TRUE(c->update());
    EXPECT_EQ(runPython("read_profile.py", {path(Context::kFileName)}), 0);
}

class PythonWrittenProfile : public ContextFileTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(PythonWrittenProfile, LoadsByTheConversionRules) {
    ASSERT_EQ(runPython("write_profile.py", {path(Context::kFileName), GetParam()}), 0);
    deviceLanguage = "de";
    ctx()->load();
    Context* c = ctx();
    EXPECT_FALSE(c->musicOn);
    EXPECT_TRUE(c->soundOn);
    EXPECT_FALSE(c->notifOn);
    EXPECT_EQ(c->lives, 3);
    EXPECT_DOUBLE_EQ(c->lastLivesUpdated, 1700000100.0);
    EXPECT_DOUBLE_EQ(c->lastDailyGiftClaimed, 1700000200.0);
    EXPECT_DOUBLE_EQ(c->adMovesCount, 7.0);
    EXPECT_TRUE(c->boostersActivated);
    EXPECT_EQ(c->boosters, (std::map<std::string, int>{{"gun", 1}, {"rocket", 2}}));
    EXPECT_EQ(c->collected, (std::map<int, int>{{3, 5}, {8, 0}}));
    // The element without "level" reads as level 0 and, read last, replaces it.
    EXPECT_EQ(c->scores, (std::map<int, int>{{0, 40}, {1, 100}}));
    ASSERT_EQ(c->achievements.size(), 2u);
    EXPECT_EQ(c->achievements[0], (Context::BadgeCollected{2, "bronze", 0}));
    EXPECT_EQ(c->achievements[1], (Context::BadgeCollected{0, "silver", 0}));
    EXPECT_EQ(c->lang, "fr");  // a stored language other than "en" is kept
    EXPECT_EQ(c->userid, "123-456");
    EXPECT_TRUE(c->welcomed);
    EXPECT_EQ(c->rated, 1);
    EXPECT_EQ(c->interstitialCount, 2);
    EXPECT_DOUBLE_EQ(c->interstitialLast, 1699990000.0);
    EXPECT_EQ(c->interstitialLevelLimit, 6);
    EXPECT_EQ(c->interstitialCountLimit, 2);
    EXPECT_EQ(c->interstitialAfterLimit, 30);
    EXPECT_EQ(c->interstitialTimeoutLimit, 12);
    EXPECT_EQ(c->terms, 1);
    EXPECT_EQ(c->saveCount(), 0);
    // Saved again, every kind is the game's own and the unknown key is gone.
    ASSERT_TRUE(c->update());
    ValueMap d = saved();
    EXPECT_EQ(d.at("lives").getType(), Value::Type::Integer);
    EXPECT_EQ(d.at("lastLivesUpdated").getType(), Value::Type::Double);
    EXPECT_EQ(d.at("musicOn").getType(), Value::Type::Bool);
    EXPECT_EQ(d.count("unknown_key"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, PythonWrittenProfile, ::testing::Values("xml", "binary"));

}  // namespace
