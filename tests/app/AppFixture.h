#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/CrashReporting.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/testing/FreshWorld.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "platform/Activity.h"
#include "platform/RemoteConfig.h"
#include "profile/Context.h"
#include "tests/world/ScreensWorld.h"
#include "ui/IntroScene.h"

namespace vantile {

// The program's application object over the headless harness (a 796 x 1408 frame on a
// virtual clock), with a fresh data folder, no sound device, and a crash-reporting loader of
// its own (so every test sees the loader's first call).
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioEngine::end();
        engine::AudioEngine::setNoDeviceForTesting(true);
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
        harness_ = std::make_unique<engine::testing::Harness>(engine::Size(796, 1408),
                                                              kDesignResolutionSize);
    }

    void TearDown() override {
        app_.reset();
        harness_.reset();
        engine::AudioEngine::end();
        engine::AudioEngine::setNoDeviceForTesting(false);
    }

    // Writes the services setting into the data folder.
    void setting(const std::string& json) const { dir_.write("services.json", json); }

    // Creates the application and launches it; the crash library is none unless given.
    AppDelegate& launch(const std::string& crashLibrary = "/nonexistent/libvantile-crash.so",
                        const std::string& servicesFile = "") {
        AppDelegate::Setup setup;
        setup.writablePath = dir_.path();
        setup.servicesFile = servicesFile;
        setup.crashLibrary = crashLibrary;
        setup.crash = &crash_;
        app_ = std::make_unique<AppDelegate>(setup);
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        harness_->step();
        return *app_;
    }

    // Runs frames until the splash shows its play button: the remote configuration (which
    // completes on its own threads in real time) is fetched and applied, and the splash stops
    // polling.
    void settle() {
        for (int i = 0; i < 100; ++i) {
            if (globalRemoteConfig != nullptr) globalRemoteConfig->waitIdle();
            harness_->advance(0.2);
            if (harness_->findByName(IntroScene::kPlayButtonName) != nullptr) return;
        }
        FAIL() << "the splash never showed its play button";
    }

    engine::testing::FreshWorld world_;  // first: made before and undone after the rest
    engine::testing::LogCapture log_;
    engine::testing::TempDir dir_{"vantile-app"};
    CrashReporting crash_;
    std::unique_ptr<engine::testing::Harness> harness_;
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace vantile
