// The stand-in advertisement over the game: shown when the service asks, counting down,
// swallowing the touches meant for the game, and closed by the player's close button or by
// its time running out, after which the ad's listeners fire.
#include <gtest/gtest.h>

#include <atomic>

#include "AppFixture.h"
#include "app/AdOverlay.h"
#include "app/ScriptedBackend.h"
#include "engine/core/Scene.h"
#include "engine/render/Menu.h"
#include "platform/Ads.h"

namespace vantile {
namespace {

struct Flags : platform::UserEarnedRewardListener, platform::FullScreenContentListener {
    std::atomic<int> earned{0};
    std::atomic<int> dismissed{0};
    void OnUserEarnedReward(const platform::AdReward&) override { ++earned; }
    void OnAdDismissedFullScreenContent() override { ++dismissed; }
};

class AdOverlayTest : public AppTest {
protected:
    // Takes a rewarded ad for lives through its steps up to the show.
    void showAd(const std::string& adsJson) {
        setting("{\"ads\": " + adsJson + "}");
        launch();
        const std::string unit = globalAdService->setting().adUnitId(platform::AdPurpose::Lives);
        ad_ = std::make_unique<platform::RewardedAd>(unit);
        ad_->setFullScreenContentListener(&flags_);
        ad_->initialize();
        harness_->advance(0.5);
        ad_->loadAd(unit);
        harness_->advance(1.5);
        ASSERT_EQ(ad_->loadAdLastResult().error(), 0);
        ad_->show(&flags_);
        harness_->advance(0.5);
    }

    void TearDown() override {
        ad_.reset();
        AppTest::TearDown();
    }

    static engine::Node* overlay() {
        return ScriptedBackend::findVisibleNode(AdOverlay::kNodeName);
    }

    Flags flags_;
    std::unique_ptr<platform::RewardedAd> ad_;
};

TEST_F(AdOverlayTest, ThePlayersCloseEndsItAndThenTheListenersFire) {
    showAd(R"({"lives": {"open": 20}})");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(app_->adOverlay()->isShowing());
    EXPECT_NE(harness_->findByText("closes in 20 s"), nullptr);
    harness_->advance(3.0);
    EXPECT_NE(harness_->findByText("closes in 17 s"), nullptr);
    EXPECT_EQ(flags_.earned, 0);

    harness_->tapNode(ScriptedBackend::findVisibleNode(AdOverlay::kCloseName));
    harness_->advance(0.1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(flags_.earned, 1);
    EXPECT_EQ(flags_.dismissed, 1);
    harness_->advance(30.0);
    EXPECT_EQ(flags_.earned, 1) << "the ad's own time-out does not fire again";
}

TEST_F(AdOverlayTest, ItClosesByItselfWhenItsTimeRunsOut) {
    showAd(R"({"lives": {"open": 4, "reward": false}})");
    ASSERT_NE(overlay(), nullptr);
    harness_->advance(3.5);  // shown 0.3 s before showAd returned
    EXPECT_NE(overlay(), nullptr);
    harness_->advance(0.3);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(flags_.earned, 0);
    EXPECT_EQ(flags_.dismissed, 1);
}

// While the ad shows, a tap meant for the game lands on the ad, and the ad stays over a
// scene that replaces the one below.
TEST_F(AdOverlayTest, ItSwallowsTouchesAndStaysOverANewScene) {
    showAd(R"({"lives": {"open": 20}})");
    int gameTaps = 0;
    auto* item = engine::MenuItemLabel::create("game", "fonts/dimbo.ttf", 200,
                                               [&gameTaps](engine::Ref*) { ++gameTaps; });
    item->setPosition(engine::Vec2(796, 1408));
    auto* menu = engine::Menu::create(item);
    menu->setPosition(engine::Vec2::kZero);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(menu);
    engine::Director::getInstance()->replaceScene(scene);
    harness_->step();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getParent(), scene);
    harness_->tap(engine::Vec2(796, 1408));
    EXPECT_EQ(gameTaps, 0);

    harness_->tapNode(ScriptedBackend::findVisibleNode(AdOverlay::kCloseName));
    harness_->advance(0.1);
    harness_->tap(engine::Vec2(796, 1408));
    EXPECT_EQ(gameTaps, 1) << "the game takes touches again once the ad is gone";
}

}  // namespace
}  // namespace vantile
