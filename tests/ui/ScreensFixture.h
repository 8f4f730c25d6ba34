#pragma once
// What the tests of the map and its screens share: the headless harness over the game's
// design space (1592 x 2816 points in a 450 x 796 frame) at a content scale factor that is
// not 1 (so a missing scale shows), the game's own atlases, pictures, skeletons and texts,
// the real player context in a temporary folder on the harness's virtual clock (noon UTC),
// an activity that records what the game calls, analytics in memory, and a goals popup and
// rewarded videos that the test controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Button.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "tests/world/UiWorld.h"
#include "ui/Audio.h"
#include "ui/Popup.h"
#include "ui/ScreenRoutes.h"
#include "ui/UICaches.h"
#include "ui/UIScene.h"

namespace vantile::testing {

// The goals popup stand-in: a plain popup that remembers its level.
class GoalsStandIn : public Popup {
public:
    using Popup::init;
    bool init(int levelIndex) {
        level = levelIndex;
        return Popup::init(Lang::Item{90, "Goals"});
    }
    void back() override { removeFromScene(); }
    int level = -1;
};

class ScreensTest : public ::testing::Test {
public:
    static constexpr double kNoon = PlayerTest::kNoon;

protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        harness_.clock().set(kNoon);
        engine::setClock(&harness_.clock());
        engine::Director::getInstance()->setContentScaleFactor(kScale);
        files()->setWritablePath(temp_.path());
        auto& activity = platform::Activity::instance();
        activity.define("getDefaultLanguage", platform::Activity::kStringSig,
                        platform::Activity::StringMethod([] { return std::string("en"); }));
        for (const char* name : {"toPrivacyPolicy", "showConsentForm"}) {
            const std::string method = name;
            activity.define(
                method, platform::Activity::kVoidSig,
                platform::Activity::VoidMethod([this, method] { calls_.push_back(method); }));
        }
        setLevels(12);
        ctx()->load();
        // No sound unless a test asks for it; notifications are the profile's business.
        ctx()->musicOn = false;
        ctx()->soundOn = false;
        ctx()->notifOn = false;
        engine::setRandomSeed(11);
        routes_.mapGoalsPopup = [this](engine::Node*, int level) {
            goalsOpened_.push_back(level);
            return createAutoreleased<GoalsStandIn>(level);
        };
        platform::Analytics::instance().clearSent();
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().clear();
        engine::AudioEngine::end();
    }

    [[nodiscard]] engine::VirtualClock& clock() { return harness_.clock(); }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    static Context* ctx() { return Context::getInstance(); }

    // The profile as saved on disk.
    [[nodiscard]] engine::ValueMap saved() const {
        return files()->getValueMapFromFile(temp_.file(Context::kFileName));
    }

    template <typename T>
    T* running() const {
        return dynamic_cast<T*>(engine::Director::getInstance()->getRunningScene());
    }

    // Presses a widget button: began, then ended over it.
    void press(engine::Node* button) {
        ASSERT_NE(button, nullptr);
        harness_.tapNode(button);
    }
    // Only the finger going down on a node (the spin starts then).
    void touchDownOn(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getWorldBoundingBox();
        const engine::Vec2 at(box.origin.x + box.size.width / 2,
                              box.origin.y + box.size.height / 2);
        harness_.touchBegin(at);
        harness_.step();
        harness_.touchEnd(at);
        harness_.step();
    }

    [[nodiscard]] static std::vector<std::string> events() { return eventNames(); }
    [[nodiscard]] static std::vector<std::string> screenViews() { return screenViewNames(); }
    [[nodiscard]] static int countOf(const std::vector<std::string>& names,
                                     const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // A rewarded video that the test answers: the route keeps the callback.
    void holdVideos(RewardedVideo::Purpose purpose) {
        RewardedVideo::Hook hold = [this](RewardedVideo::Done done) {
            ++videosShown_;
            pendingVideo_ = std::move(done);
        };
        (purpose == RewardedVideo::Purpose::Lives ? routes_.livesVideo : routes_.lotteryVideo) =
            std::move(hold);
    }
    void answerVideo(bool watched) {
        ASSERT_TRUE(pendingVideo_) << "no video is waiting for an answer";
        auto done = std::move(pendingVideo_);
        pendingVideo_ = nullptr;
        done(watched);
    }

    static constexpr float kScale = 0.5f;
    engine::testing::FreshWorld world_;  // first: made before and undone after the rest
    ScopedTimeZone zone_{"UTC"};
    engine::testing::Harness harness_{{450, 796}, {1592, 2816}};
    engine::testing::TempDir temp_{"vantile-screens"};
    // The routes the screens take: the map's goals popup is a stand-in that records the
    // level, no video flow unless a test holds one, no scene route unless a test fills one.
    ScreenRoutes routes_;
    std::vector<int> goalsOpened_;
    std::vector<std::string> calls_;  // activity methods called
    int videosShown_ = 0;
    RewardedVideo::Done pendingVideo_;
};

}  // namespace vantile::testing
