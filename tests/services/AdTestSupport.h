#pragma once
// What the advertisement tests share: the headless harness over the game's design space on
// its virtual clock, the player context in a temporary folder, analytics kept in memory, and
// the advertising stand-in with the outcomes of the test ("ads" section of the services
// setting), whose time follows the engine's clock every frame as the program's overlay moves
// it. The UI frames the ad scenes use are made in code and the packaged atlases are out of
// reach (search paths: the test's folder), so a scene costs no atlas loading.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/FreshWorld.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "platform/Activity.h"
#include "platform/Ads.h"
#include "platform/AdsSetting.h"
#include "platform/Analytics.h"
#include "profile/Context.h"
#include "tests/world/UiWorld.h"
#include "ui/UIScene.h"

namespace adtest {

inline constexpr engine::Size kFrameSize{450.0f, 796.0f};
inline constexpr engine::Size kDesignSize{1592.0f, 2816.0f};

class AdTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->setContentScaleFactor(0.5f);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir_.path());
        files->setSearchPaths({dir_.path()});
        vantile::Context* context = vantile::Context::getInstance();
        context->soundOn = false;
        context->musicOn = false;
        // The UI frames of the two ad scenes, at places of their own.
        addFrame("button_home.png", engine::Vec2(-684, 1308));
        addFrame("button_home_down.png", engine::Vec2(-684, 1308));
        addFrame("map_ufo.png", engine::Vec2(0, 0));
        for (int n = 1; n <= 8; ++n)
            addFrame("tutorial_inter_" + std::to_string(n) + ".png", engine::Vec2(0, 0));
        base_ = vantile::createAutoreleased<vantile::UIScene>();
        harness_.runScene(base_);
    }

    void TearDown() override { stopAds(); }

    // Back to the screen the ad scenes came over, without an advertising service; the
    // scenes (and the ad objects they own) go before the service they use.
    void stopAds() {
        engine::Director* director = engine::Director::getInstance();
        if (service_) director->getScheduler()->unscheduleUpdate(this);
        director->popToRootScene();
        harness_.step();
        engine::AutoreleasePool::getInstance().clear();
        if (globalAdService == service_.get()) globalAdService = nullptr;
        service_.reset();
        shown_.clear();
    }
    // For the next case of a table: no service, a fresh profile, nothing sent or logged.
    void restart() {
        stopAds();
        if (running() != base_.get()) harness_.runScene(base_);
        vantile::Context::getInstance()->reset();
        vantile::Context::getInstance()->soundOn = false;
        vantile::Context::getInstance()->musicOn = false;
        platform::Analytics::instance().clearSent();
        log_.clear();
    }

    // Starts the advertising stand-in with the "ads" section of the services setting; it
    // becomes the process-wide service and follows the engine's clock every frame.
    void startAds(const std::string& adsJson) {
        service_ = std::make_unique<platform::AdService>(platform::AdsSetting::fromJson(adsJson),
                                                         engine::now());
        globalAdService = service_.get();
        engine::Director::getInstance()->getScheduler()->scheduleUpdate([this](float) { pump(); },
                                                                        this, 0, false);
    }
    // The service's time to the engine's, then the ads it shows are taken as the overlay
    // takes them (kept, so a test can close one).
    void pump() {
        service_->advanceTo(engine::now());
        while (auto shown = service_->takePresentation()) shown_.push_back(shown);
    }

    // Names of the analytics events sent so far, oldest first.
    static std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const auto& event : platform::Analytics::instance().sent())
            names.push_back(event.name);
        return names;
    }
    static int eventCount(const std::string& name) {
        int n = 0;
        for (const std::string& event : events()) n += event == name ? 1 : 0;
        return n;
    }
    // The first event of that name, if one was sent.
    static std::optional<platform::Analytics::Event> event(const std::string& name) {
        for (const auto& e : platform::Analytics::instance().sent())
            if (e.name == name) return e;
        return std::nullopt;
    }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    engine::testing::FreshWorld world_;  // first: made before and undone after the rest
    engine::testing::Harness harness_{kFrameSize, kDesignSize};
    engine::testing::TempDir dir_{"vantile-ads"};
    engine::testing::LogCapture log_;
    std::unique_ptr<platform::AdService> service_;
    std::vector<std::shared_ptr<platform::AdPresentation>> shown_;
    engine::RefPtr<vantile::UIScene> base_;  // the screen the ad scenes come over

private:
    void addFrame(const std::string& name, engine::Vec2 offset) {
        if (!texture_) {
            std::vector<uint8_t> pixels(64 * 64 * 4, 220);
            texture_ = engine::SdlTexture::createWithPixels(64, 64, pixels.data());
        }
        engine::SpriteFrame* frame = engine::SpriteFrame::create(
            texture_, engine::Rect(0, 0, 64, 64), false, offset, kDesignSize);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
    engine::RefPtr<engine::SdlTexture> texture_;
};

}  // namespace adtest
