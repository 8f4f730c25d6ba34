// The splash over virtual time: the level files read once into the level list, nineteen
// loading steps of 0.1 s to a full bar, the wait for remote configuration and consent, the
// consent report, the play button and every branch of the play flow.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "SplashTestSupport.h"
#include "engine/core/Clock.h"
#include "engine/render/SpriteFrame.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "platform/DesktopActivity.h"
#include "profile/Context.h"
#include "ui/UIButton.h"

namespace vantile {

namespace {

using engine::Vec2;

// Drives the splash on a virtual clock and checks what the player would see, what is logged and
// which events are sent. A test first shapes the shared world (consent_, routes_, the profile in
// Context, the services), then starts the splash, moves time and looks at the running scene. The
// world must be set before the splash starts, except where a test changes an answer midway on
// purpose. advanceTo counts from the start of the harness, not of the splash, and ignores a time
// already passed. The play flow runs as a table of profiles, each with the scene its tap must
// reach.
class Splash : public uitest::SplashTest {};

TEST_F(Splash, ReadsEveryLevelFileOnceAndStartsAtTheLastUnlockedLevel) {
    int files = 0;
    char name[64];
    // Stops at the first missing number, so files counts the unbroken run from 001: with 001 and
    // 002 present it breaks at n = 3 with files = 2.
    for (int n = 1;; ++n, ++files) {
        std::snprintf(name, sizeof name, "levels/level_%03d.txt", n);
        if (!engine::FileUtils::getInstance()->isFileExist(name)) break;
    }
    // Two files are the least that work here: the expected current index 1 is the second level,
    // and the list must not be empty after the pop_back below.
    ASSERT_GT(files, 1);
    Context::getInstance()->scores[0] = 900;  // level 1 won: level 2 is the last unlocked
    startSplash();
    ASSERT_EQ(static_cast<int>(Level::list.size()), files);
    EXPECT_EQ(Level::current, 1);
    EXPECT_EQ(Level::list[0].hash,
              engine::FileUtils::getInstance()->getFileMD5("levels/level_001.txt"));
    EXPECT_EQ(Level::list[0].hash.size(), 32u);
    // A second splash of the same process reads nothing again.
    Level::list.pop_back();
    // The removed entry is the marker: had this splash read the files again, the size would be
    // back at files.
    startSplash();
    EXPECT_EQ(static_cast<int>(Level::list.size()), files - 1);
}

TEST_F(Splash, ALevelFolderWithAGapEndsTheListThere) {
    engine::testing::TempDir levels("vantile-levels");
    std::filesystem::create_directories(levels.file("levels"));
    levels.write("levels/level_001.txt", "first level\n");
    levels.write("levels/level_002.txt", "second level\n");
    levels.write("levels/level_004.txt", "fourth level\n");
    // Our levels and the generated art, without the packaged levels.
    auto* files = engine::FileUtils::getInstance();
    // Resolved before the search paths are replaced, since the lookup depends on the old ones. Its
    // parent goes into the new list, so "ui/splash.plist" is still found under the same relative
    // name.
    const auto art =
        std::filesystem::path(files->fullPathForFilename("ui/splash.plist")).parent_path();
    files->setSearchPaths({levels.path(), art.parent_path().string()});
    startSplash();
    ASSERT_EQ(Level::list.size(), 2u);
    // Both hashes belong to the exact bytes written above, newline included; changing those texts
    // means changing these strings.
    EXPECT_EQ(Level::list[0].hash, "b4fdc729a7d4b8ca8208173366a36a25");
    EXPECT_EQ(Level::list[1].hash, "3691ca9f3a8f9d89ca4901a877747a4b");
    EXPECT_EQ(Level::current, 0);
}

TEST_F(Splash, TheBarGrowsFromItsLeftEndInNineteenStepsToFull) {
    IntroScene* splash = startSplash();
    EXPECT_EQ(running(), "splash");
    const float full = splash->barFullScale();
    EXPECT_FLOAT_EQ(full, uitest::kScale);
    engine::Sprite* bar = splash->loadingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(bar->getScaleY(), full);
    // The left end stays where the frame's left end is drawn.
    const Vec2 place = splash->getFrameOffset("splash_load.png");
    const float width =
        splash->getSpriteFrameByName("splash_load.png")->getRectInPixels().size.width;
    // The bar is anchored at its left middle, so its x is the frame's centre less half the width.
    // Growing the x scale then moves only the right end.
    EXPECT_FLOAT_EQ(bar->getPositionX(), place.x - width / 2);
    EXPECT_FLOAT_EQ(bar->getPositionY(), place.y);

    const float step = full / 19;
    // Samples the middle of each 0.1 s step. For k = 4 that is 0.45 s: the index already reads 5,
    // while the bar is still strictly between 4/19 and 5/19 of full, which shows smooth growth
    // rather than jumps.
    for (int k = 0; k < 19; ++k) {
        advanceTo(k * 0.1 + 0.05);
        SCOPED_TRACE(k);
        EXPECT_EQ(IntroScene::preloadIndex(), k + 1);
        EXPECT_GT(bar->getScaleX(), k == 0 ? full * 0.01f : step * k + 1e-4f);
        EXPECT_LT(bar->getScaleX(), step * (k + 1) - 1e-4f);
        EXPECT_EQ(playButton(), nullptr);
    }
    // Full after the nineteenth step, then the bar fades out and the play button comes.
    advanceTo(1.95);
    // The nineteen steps end at 1.9 s, so 0.05 s later the bar is full and its container has just
    // begun to fade.
    EXPECT_FLOAT_EQ(bar->getScaleX(), full);
    EXPECT_FLOAT_EQ(bar->getScaleY(), full);
    ASSERT_NE(splash->loadingContainer(), nullptr);
    EXPECT_LT(splash->loadingContainer()->getOpacity(), 255);
    EXPECT_EQ(playButton(), nullptr);
    // The fade takes 0.5 s, from 1.9 to 2.4 s; only then is the container removed and the button
    // added.
    advanceTo(2.45);
    EXPECT_EQ(splash->loadingContainer(), nullptr);
    EXPECT_EQ(harness_.findByName("splash_load.png"), nullptr);
    ASSERT_NE(playButton(), nullptr);
    for (const char* atlas : IntroScene::kPreloadList)
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(atlas))
            << atlas;
}

TEST_F(Splash, WaitsOnAFullBarUntilConsentIsDone) {
    consent_.done = false;
    engine::testing::LogCapture log;
    IntroScene* splash = startSplash();
    advanceTo(10.0);
    EXPECT_EQ(playButton(), nullptr);
    EXPECT_EQ(IntroScene::preloadIndex(), 19);
    EXPECT_FLOAT_EQ(splash->loadingBar()->getScaleX(), splash->barFullScale());
    EXPECT_EQ(splash->loadingContainer()->getOpacity(), 255);
    // Polling every 0.1 s all along.
    EXPECT_NEAR(consent_.polls, 100, 2);
    EXPECT_EQ(log.count("consent ->"), 0);
    // The empty check comes first because back() must not be called on an empty list.
    EXPECT_TRUE(sent().empty() || sentNames().back() != "consent_ready_ok");

    consent_.done = true;
    // Allows 0.75 s after the consent: two periods of 0.1 s, the 0.5 s fade and a margin of 0.05
    // s.
    advanceTo(10.0 + 0.1 + 0.1 + 0.5 + 0.05);
    EXPECT_NE(playButton(), nullptr);
    // The three numbers are the done flag, the ads flag and the error code, here the defaults of
    // consent_ with done switched on.
    EXPECT_EQ(log.count("consent -> 1, 1, 0"), 1);
}

TEST_F(Splash, AnActivityWithoutConsentKeepsTheSplashWaiting) {
    // Takes away the method SetUp defined. The missing answer counts as not done, and each poll
    // logs it: about 50 times in 5 s, of which 45 are required.
    platform::Activity::instance().remove("checkedConsent");
    engine::testing::LogCapture log;
    startSplash();
    advanceTo(5.0);
    EXPECT_EQ(playButton(), nullptr);
    EXPECT_GE(log.count("getConsentInfo false 1"), 45);
}

TEST_F(Splash, WaitsForRemoteConfigurationAtMostThirtySeconds) {
    platform::ServicesSetting::Remote never;
    never.init.outcome = platform::RemoteOutcome::Never;
    platform::RemoteConfig remote(never);
    remote.ensureInitialized();
    globalRemoteConfig = &remote;
    startSplash();
    // 29 s and 31 s bracket the limit; the second also leaves room for the bar's fade before the
    // button shows.
    advanceTo(29.0);
    EXPECT_EQ(playButton(), nullptr);
    advanceTo(31.0);
    EXPECT_NE(playButton(), nullptr);
    EXPECT_NE(std::find(sentNames().begin(), sentNames().end(), "rc_timedout"), sentNames().end());
    // remote is a local of this test, and TearDown runs only after it is destroyed, so the global
    // pointer is cleared here.
    globalRemoteConfig = nullptr;
}

TEST_F(Splash, ReportsConsentOnceWithTheEventOfItsCode) {
    consent_.code = 2;
    consent_.ads = false;
    engine::testing::LogCapture log;
    startSplash();
    advanceTo(3.0);
    EXPECT_EQ(log.count("consent -> 1, 0, 2"), 1);
    const auto names = sentNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "consent_ready_internet_error"), 1);
    consent_.code = 9;  // a later answer changes nothing: the report was made
    advanceTo(6.0);
    EXPECT_EQ(log.count("consent ->"), 1);
}

TEST_F(Splash, ThePlayButtonIsTitledInTheLanguageOfThePlayer) {
    Context::getInstance()->setLang("de");
    IntroScene* splash = startSplash();
    advanceTo(3.0);
    auto* button = dynamic_cast<UIButton*>(playButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "Spielen");
    EXPECT_EQ(button->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(button->getScale(), uitest::kScale);
    // The title is drawn inside the scaled button, so dividing by the scale makes it come out at
    // 130 on screen.
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 130 / uitest::kScale);
    EXPECT_EQ(button->getPosition(), splash->getFrameOffset("splash_play_button.png"));
    // Guards the check above: an offset that merely fell back to the design centre would otherwise
    // pass unnoticed.
    EXPECT_NE(button->getPosition(), kDesignCentre);
    EXPECT_NE(harness_.findByText(IntroScene::kVersion), nullptr);
}

// --- The play flow ------------------------------------------------------------------------

// When the last gift was claimed, as the clock now stands.
enum class Claim {
    Never,
    Today,
    // At the coming midnight: the clock was set back across it since (dates differ, yet the
    // gift of that day is taken).
    AfterMidnightClockBack,
    MonthAhead,  // a claim from a false future, not trusted: the gift is due
};

// One profile and the scene its tap must reach. name becomes the test's suffix, so it must be
// unique and alphanumeric; wonLevels fills scores from index 0; expected is a name as running()
// returns it.
struct FlowCase {
    const char* name;
    bool accepted;
    bool boosters;
    Claim claim;
    int wonLevels;
    const char* expected;
};

class PlayFlow : public uitest::SplashTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PlayFlow, ThePlayButtonLeadsOn) {
    Context* context = Context::getInstance();
    if (GetParam().accepted) context->acceptTerms();
    context->activateBoosters(GetParam().boosters);
    const double now = engine::now();
    switch (GetParam().claim) {
        case Claim::Never:
            break;
        case Claim::Today:
            context->dailyGiftClaimed();
            break;
        case Claim::AfterMidnightClockBack: {
            const auto t = static_cast<std::time_t>(now);
            std::tm tm{};
            localtime_r(&t, &tm);
            // Hour 24 is out of range on purpose: mktime carries it into 00:00 of the next day,
            // across a month's end too. The -1 below lets it work out daylight saving for that
            // midnight itself.
            tm.tm_hour = 24;  // the coming midnight
            tm.tm_min = 0;
            tm.tm_sec = 0;
            tm.tm_isdst = -1;
            context->lastDailyGiftClaimed = static_cast<double>(std::mktime(&tm));
            // A precondition of the case: at 15:30 the claim lies 8.5 h ahead, and it must stay
            // within the tolerance, or the case would turn into that of MonthAhead.
            ASSERT_LE(context->lastDailyGiftClaimed - now, kDailyClockBackTolerance);
            break;
        }
        case Claim::MonthAhead:
            context->lastDailyGiftClaimed = now + 30 * 86400.0;
            break;
    }
    // Taken after the claim is set up, to show that neither the splash nor the tap writes it. The
    // gift scene is only a marker, so it claims nothing either.
    const double claimed = context->lastDailyGiftClaimed;
    for (int i = 0; i < GetParam().wonLevels; ++i) context->scores[i] = 500;
    playFromANewSplash();
    EXPECT_EQ(running(), GetParam().expected);
    EXPECT_DOUBLE_EQ(context->lastDailyGiftClaimed, claimed) << "asking changes nothing";
}

// The rows fix the order of the decisions: terms first, then the gift if boosters are active and
// it is not taken, and only then the won levels, none leading to the level and some to the map.
INSTANTIATE_TEST_SUITE_P(
    Branches, PlayFlow,
    ::testing::Values(
        FlowCase{"TermsNotAccepted", false, true, Claim::Never, 3, "terms"},
        FlowCase{"GiftWithBoosters", true, true, Claim::Never, 3, "gift"},
        FlowCase{"NewPlayerWithoutBoosters", true, false, Claim::Never, 0, "level"},
        FlowCase{"GiftWithoutBoostersNewPlayer", true, false, Claim::Never, 0, "level"},
        FlowCase{"GiftTakenNewPlayer", true, true, Claim::Today, 0, "level"},
        FlowCase{"ReturningPlayer", true, false, Claim::Never, 2, "map"},
        FlowCase{"GiftTakenReturningPlayer", true, true, Claim::Today, 2, "map"},
        FlowCase{"GiftTakenThenClockSetBackAcrossMidnight", true, true,
                 Claim::AfterMidnightClockBack, 2, "map"},
        FlowCase{"GiftClaimedInAFalseFuture", true, true, Claim::MonthAhead, 2, "gift"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Splash, ARouteWithoutItsSceneStaysOnTheSplash) {
    Context::getInstance()->acceptTerms();
    // One won level makes the map the destination; without it the tap would lead to the first
    // level.
    Context::getInstance()->scores[0] = 500;
    routes_.map = nullptr;
    engine::testing::LogCapture log;
    playFromANewSplash();
    EXPECT_EQ(running(), "splash");
    EXPECT_EQ(log.count("ROUTES: no scene for the map yet"), 1);
    // The button still works once the map is there.
    routes_.map = [] {
        auto* scene = createAutoreleased<UIScene>();
        scene->setName("map");
        return static_cast<engine::Scene*>(scene);
    };
    // This is still the same splash, so it must look the route up in routes_ at the tap and not
    // keep a copy from its creation.
    harness_.tapNode(playButton());
    harness_.step();
    EXPECT_EQ(running(), "map");
}

TEST_F(Splash, OnlyTheReleaseOfThePlayButtonLeadsOn) {
    Context::getInstance()->acceptTerms();
    startSplash();
    advanceTo(3.0);
    const auto box = playButton()->getWorldBoundingBox();
    const Vec2 middle(box.getMidX(), box.getMidY());
    harness_.touchBegin(middle);
    harness_.advance(0.5);
    EXPECT_EQ(running(), "splash");
    harness_.touchEnd(Vec2(10, 10));  // lifted elsewhere
    harness_.step();
    EXPECT_EQ(running(), "splash");
    harness_.tap(middle);
    harness_.step();
    EXPECT_EQ(running(), "level");
}

TEST_F(Splash, TheSecondButtonCallbackSkipsTheTerms) {
    IntroScene* splash = startSplash();
    // The first callback leaves the splash running, so the move to the level below comes from the
    // second alone.
    splash->button1of2Callback();
    harness_.step();
    EXPECT_EQ(running(), "splash");
    splash->button2of2Callback();  // terms not accepted, and still straight on
    harness_.step();
    EXPECT_EQ(running(), "level");
}

TEST_F(Splash, OnTheDesktopConsentIsAnsweredAtOnce) {
    // Drops the consent answers SetUp defined, so that those of the desktop activity are the ones
    // asked.
    platform::Activity::instance().clear();
    const platform::ServicesSetting defaults;  // what a desktop without services.json answers
    platform::DesktopActivity desktop(defaults, dir_.path(), [] { return engine::now(); });
    desktop.install(platform::Activity::instance());
    startSplash();
    advanceTo(2.5);
    EXPECT_NE(playButton(), nullptr);
    // Removes the installed methods while desktop still exists, so none is left behind to outlive
    // it.
    platform::Activity::instance().clear();
}

}  // namespace

}  // namespace vantile
