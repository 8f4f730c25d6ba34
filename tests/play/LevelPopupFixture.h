#pragma once
// What the level popups' tests share: the game scene's fixture (PlayFixture.h) with the real
// popups on its routes instead of the counting ones, a rate-app route that records its calls,
// the advertising stand-in with the outcomes of the test (its time follows the engine's
// clock every frame, as the program's overlay moves it), and helpers that lose or win a play
// through the real scene and read the analytics sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "platform/Ads.h"
#include "platform/AdsSetting.h"
#include "play/LevelPopups.h"
#include "play/LosePopup.h"
#include "play/WinPopup.h"
#include "tests/play/PlayFixture.h"
#include "ui/ads/UIWindowInterstitialScene.h"

namespace playtest {

class LevelPopupTest : public PlayTest {
protected:
    using State = vantile::GameScene::State;

    void SetUp() override {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        // The level popups as the program wires them, with a rate-app popup that records.
        screens_.mapGoalsPopup = [this](engine::Node* map, int level) {
            return vantile::mapGoalsPopup(routes_, map, level);
        };
        screens_.betweenLevelsGoalsPopup = [this](engine::Scene* scene, int level) {
            vantile::showBetweenLevelsGoalsPopup(routes_, scene, level);
        };
        routes_.win = vantile::showWinPopup;
        routes_.lose = vantile::showLosePopup;
        routes_.rateApp = [this](engine::Node* scene, int level) {
            rateAppLevels_.push_back(level);
            rateAppScene_ = scene;
        };
        // No interstitial ad between levels unless a test asks for one.
        ctx()->interstitialLevelLimit = 1000000;
    }

    void TearDown() override {
        stopAds();
        PlayTest::TearDown();
    }

    static vantile::Context* ctx() { return vantile::Context::getInstance(); }

    // The advertising stand-in with the "ads" section of the services setting, as the
    // process-wide service.
    void startAds(const std::string& adsJson) {
        service_ = std::make_unique<platform::AdService>(platform::AdsSetting::fromJson(adsJson),
                                                         engine::now());
        globalAdService = service_.get();
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            [this](float) {
                service_->advanceTo(engine::now());
                while (auto shown = service_->takePresentation()) shown_.push_back(shown);
            },
            this, 0, false);
    }
    // The ad scenes (and the ads they own) go before the service they use.
    void stopAds() {
        if (!service_) return;
        engine::Director* director = engine::Director::getInstance();
        director->getScheduler()->unscheduleUpdate(this);
        director->popToRootScene();
        harness_.step();
        engine::AutoreleasePool::getInstance().clear();
        if (globalAdService == service_.get()) globalAdService = nullptr;
        service_.reset();
        shown_.clear();
    }

    [[nodiscard]] static engine::Scene* running() {
        return engine::Director::getInstance()->getRunningScene();
    }
    template <typename T>
    [[nodiscard]] static T* runningAs() {
        return dynamic_cast<T*>(running());
    }

    // Steps until the predicate holds, at most `limit` seconds; true when it did.
    template <typename Pred>
    bool runUntil(Pred pred, double limit = 30) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            if (pred()) return true;
            harness_.step();
        }
        return pred();
    }

    // Level index `index` with two moves and goals out of reach: every play of it is lost.
    void makeHard(int index) {
        levelAt(index).moves = 2;
        for (auto& goal : levelAt(index).goals) goal.second = 500;
    }
    // Plays level index `index`, made hard, to its loss; the lose popup is up.
    vantile::LosePopup* loseLevel(int index) {
        makeHard(index);
        vantile::GameScene* play = start(index);
        if (play == nullptr) return nullptr;
        playOut(2);
        return loseAgain();
    }
    // Plays out the moves left of the running play to its loss.
    vantile::LosePopup* loseAgain() {
        playOut(20);
        if (!runUntil([this] { return scene()->state() == State::Lost; })) return nullptr;
        harness_.advance(1.0);  // the popup is down and settled
        return harness_.findByType<vantile::LosePopup>();
    }

    // Plays level index `index` to its win: every goal item collected at once on the board
    // at rest, then the celebration to its end; the win popup is up.
    vantile::WinPopup* winLevel(int index) {
        vantile::GameScene* play = start(index);
        if (play == nullptr || !settle()) return nullptr;
        while (play->rules()->toCollect() > 0)
            for (const auto& [kind, count] : play->rules()->goals())
                if (count > 0) play->collect(kind, true);
        play->done();
        if (!runUntil([this] { return harness_.findByType<vantile::WinPopup>() != nullptr; }))
            return nullptr;
        harness_.advance(1.0);
        return harness_.findByType<vantile::WinPopup>();
    }

    // Taps the topmost node of that name in the running scene and lets a frame pass so that
    // a scene it chose is running.
    bool tapNamed(const std::string& name) {
        engine::Node* node = harness_.findByName(name);
        if (node == nullptr || !harness_.tapNode(node)) return false;
        harness_.step();
        return true;
    }

    // The "level" parameter of every event of that name, oldest first.
    static std::vector<int64_t> levelsOf(const std::string& name) {
        std::vector<int64_t> out;
        for (const auto& event : platform::Analytics::instance().sent())
            if (event.name == name)
                if (const auto* level = event.find("level"))
                    out.push_back(std::get<int64_t>(*level));
        return out;
    }
    // The screens viewed, oldest first.
    static std::vector<std::string> screenViews() {
        std::vector<std::string> out;
        for (const auto& event : platform::Analytics::instance().sent())
            if (event.name == "screen_view")
                if (const auto* screen = event.find("screen_name"))
                    out.push_back(std::get<std::string>(*screen));
        return out;
    }

    std::vector<int> rateAppLevels_;
    engine::Node* rateAppScene_ = nullptr;
    std::unique_ptr<platform::AdService> service_;
    std::vector<std::shared_ptr<platform::AdPresentation>> shown_;  // as the overlay keeps them
};

}  // namespace playtest
