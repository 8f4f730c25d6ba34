// Start-up: the content scale factor's bands, the launch order, the services setting's bad
// input, going to the background and back, and notifications handed out while running.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "AppFixture.h"
#include "app/AdOverlay.h"
#include "app/Screen.h"
#include "app/SplashStandIn.h"
#include "engine/core/Scene.h"
#include "platform/Ads.h"
#include "platform/DesktopActivity.h"
#include "platform/DesktopServices.h"
#include "platform/RemoteConfig.h"
#include "profile/Config.h"

namespace vantile {
namespace {

// Most tests here write any input files into dir_ first, call the fixture's launch(), and then
// check what start-up left in the director, the globals, the log and the folder. That order
// matters because start-up reads the services setting and the pending notifications. Time moves
// only when a test advances harness_, so thirty seconds in the background or a minute between
// notification checks is simulated. The scale factor test stands apart and calls a plain function
// without an app.
TEST(ScreenTest, ContentScaleFactorFollowsTheFrameHeightBands) {
    struct Case {
        float frameHeight;
        float factor;
    };
    // The frame height only picks a band. The three factors come out near 0.727, 0.364 and 0.170,
    // and 481 gives the same factor as 1024.
    const Case cases[] = {
        {2400.0f, 2048.0f / 2816.0f},  // large art: the height ratio is the smaller
        {1025.0f, 2048.0f / 2816.0f}, {1024.0f, 1024.0f / 2816.0f},  // exactly 1024 is not above it
        {481.0f, 1024.0f / 2816.0f},  {480.0f, 480.0f / 2816.0f},    // exactly 480 is not above it
        {100.0f, 480.0f / 2816.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(contentScaleFactorForFrameHeight(c.frameHeight), c.factor)
            << "frame height " << c.frameHeight;
    }
}

// Everything in the writable folder: name -> (size, modification time).
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> snapshot(
    const std::string& dir) {
    // Two snapshots are equal only if no entry was added, removed, resized or rewritten. The
    // modification time catches a rewrite that leaves the size unchanged.
    std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        // Folders get size 0 because file_size() is meant for regular files; their modification
        // time is still compared.
        out[e.path().string()] = {e.is_regular_file() ? e.file_size() : 0, e.last_write_time()};
    }
    return out;
}

using Step = AppDelegate::LaunchStep;

TEST_F(AppTest, LaunchRunsItsStepsInOrderAndTheSplashFirst) {
    AppDelegate& app = launch();
    // Comparing whole vectors checks order and count together, so a step that is skipped, repeated
    // or moved fails. A new launch step has to be added here at its place.
    const std::vector<Step> expected = {
        Step::FrameInterval,  Step::DesignResolution, Step::ContentScale,
        Step::Services,       Step::Analytics,        Step::Ads,
        Step::CrashReporting, Step::RemoteConfig,     Step::Config,
        Step::Profile,        Step::Notifications,    Step::FirstScene};
    EXPECT_EQ(app.launchSteps(), expected);

    auto* director = engine::Director::getInstance();
    EXPECT_NE(dynamic_cast<SplashStandIn*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), kFrameInterval);
    EXPECT_EQ(director->getDesignResolutionSize().width, 1592.0f);
    EXPECT_EQ(director->getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
    // 1408 is above 1024, so the top band applies.
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2048.0f / 2816.0f) << "frame 1408 high";
    EXPECT_FALSE(director->isDisplayStats());

    // The services were there before the profile: loading it asked remote configuration to
    // initialize, and the configuration was loaded.
    ASSERT_NE(globalRemoteConfig, nullptr);
    // Any status but Invalid passes: the request must have been made, but it need not have
    // finished.
    EXPECT_NE(globalRemoteConfig->ensureInitializedLastResult().status(),
              platform::FutureStatus::Invalid);
    EXPECT_NE(Config::get(), nullptr);
    EXPECT_EQ(globalAdService, app.ads());
    EXPECT_TRUE(std::filesystem::exists(dir_.file("context.plist")));

    // Launching again does nothing.
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    // The second call still returns true but must add nothing to the twelve recorded steps.
    EXPECT_EQ(app.launchSteps().size(), expected.size());
}

TEST_F(AppTest, BackgroundPausesSoundsAndTheFrameLoopAndWritesNothing) {
    launch();
    settle();
    auto* director = engine::Director::getInstance();
    const int music = engine::AudioEngine::play("audio/map.mp3", true);
    const int effect = engine::AudioEngine::play("audio/match.mp3");
    ASSERT_NE(music, engine::AudioEngine::kInvalidAudioId);
    harness_->advance(0.05);
    // Taken after the launch has settled and both sounds have started, so files written by then do
    // not count as background writes.
    const auto before = snapshot(dir_.path());
    const uint64_t frames = director->getTotalFrames();

    director->enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioEngine::AudioState::Paused);
    EXPECT_EQ(engine::AudioEngine::getState(effect), engine::AudioEngine::AudioState::Paused);
    harness_->advance(30.0);
    EXPECT_EQ(director->getTotalFrames(), frames) << "no frame runs in the background";
    EXPECT_EQ(snapshot(dir_.path()), before);

    director->enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioEngine::AudioState::Playing);
    // The effect is not looped, yet it must resume like the music; a pause must not end it.
    EXPECT_EQ(engine::AudioEngine::getState(effect), engine::AudioEngine::AudioState::Playing);
    harness_->advance(0.1);
    EXPECT_GT(director->getTotalFrames(), frames);
    EXPECT_EQ(snapshot(dir_.path()), before) << "coming back writes nothing either";
}

// A services setting that is missing, unreadable or wrongly typed keeps its defaults, with
// one line, and start-up goes on.
TEST_F(AppTest, BadServicesSettingKeepsTheDefaultsWithOneLine) {
    // prepare is a function because the paths depend on the fixture's temporary folder. It makes
    // the bad input and returns the path to launch with; line is the piece of log text expected
    // for it.
    struct Case {
        const char* name;
        std::function<std::string(const engine::testing::TempDir&)> prepare;  // -> file
        const char* line;
    };
    const Case cases[] = {
        {"named and missing", [](const auto& d) { return d.file("none.json"); }, "not found"},
        {"a folder",
         [](const auto& d) {
             std::filesystem::create_directory(d.file("folder.json"));
             return d.file("folder.json");
         },
         "cannot be read"},
        {"not JSON",
         [](const auto& d) {
             d.write("bad.json", "{\"consent\": ");
             return d.file("bad.json");
         },
         "not a JSON object"},
        {"wrong type",
         [](const auto& d) {
             d.write("typed.json", R"({"ads": {"lives": {"open": "long"}}})");
             return d.file("typed.json");
         },
         "\"open\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, lines logged by an earlier case could be counted for this one.
        log_.clear();
        const std::string file = c.prepare(dir_);
        AppDelegate& app = launch("/nonexistent/libvantile-crash.so", file);
        int lines = 0;
        for (const std::string& l : log_.lines()) {
            if (l.find(c.line) != std::string::npos) ++lines;
        }
        // Exactly one: zero would mean the bad setting was passed over silently, two that it was
        // reported twice.
        EXPECT_EQ(lines, 1);
        // The expected value comes from a default-made AdsSetting, so changing the default does
        // not break this test.
        EXPECT_DOUBLE_EQ(app.ads()->setting().of(platform::AdPurpose::Lives).open,
                         platform::AdsSetting{}.of(platform::AdPurpose::Lives).open);
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
        // The old app goes while its harness still exists, then a new harness gives the next case
        // a fresh start. dir_ stays the same, which is why each case uses its own file name.
        app_.reset();
        harness_ = std::make_unique<engine::testing::Harness>(engine::Size(796, 1408),
                                                              kDesignResolutionSize);
    }
}

TEST_F(AppTest, DueNotificationsAreHandedOutAtStartAndEveryMinute) {
    setting(R"({"notifier": ""})");
    const double now = harness_->clock().now();
    char text[512];
    // The due time decides, not the delay: entry 1 has a delay of 10 but was due five seconds ago,
    // so it goes at start. snprintf cuts the text at the buffer's size, so longer entries need a
    // larger buffer.
    std::snprintf(text, sizeof text,
                  R"({"pending": [{"id": 1, "method": "showFullOfLives", "text": "lives full",
                      "delay": 10, "due": %.1f},
                     {"id": 2, "method": "showReminder1Day", "text": "come back",
                      "delay": 90, "due": %.1f}]})",
                  now - 5.0, now + 90.0);
    dir_.write(platform::DesktopActivity::kNotificationsFile, text);
    launch();
    // Reads the file again on each call, so the checks see what is stored on disk.
    auto pending = [this] {
        return platform::DesktopActivity::readFile(
            dir_.file(platform::DesktopActivity::kNotificationsFile));
    };
    // An ASSERT, because the next check indexes the first entry.
    ASSERT_EQ(pending().size(), 1u) << "the one due went at start";
    EXPECT_EQ(pending()[0].id, 2);
    harness_->advance(60.0);
    EXPECT_EQ(pending().size(), 1u) << "not due yet at the first minute";
    // Entry 2 is due at 90 seconds: 30 remain at the first minute, and it is 30 late at the
    // second, when it is handed out.
    harness_->advance(60.0);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(log_.count("come back"), 1);
}

// The ads setting of the services file reaches the service that start-up makes.
TEST_F(AppTest, TheAdvertisingServiceTakesTheSettingsAdsSection) {
    setting(R"({"ads": {"moves": {"open": 9}}})");
    AppDelegate& app = launch();
    // The JSON integer 9 must arrive as the double 9.0.
    EXPECT_DOUBLE_EQ(app.ads()->setting().of(platform::AdPurpose::Moves).open, 9.0);
    ASSERT_NE(app.adOverlay(), nullptr);
    // The overlay exists once launch is done but stays hidden.
    EXPECT_FALSE(app.adOverlay()->isShowing());
}

}  // namespace
}  // namespace vantile
