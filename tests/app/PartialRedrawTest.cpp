// The window's partial redraws against whole frames, over the start of the bundled journey
// played through the real program's pieces (launch, scripted input, the virtual clock): every
// third frame is drawn twice, once by a renderer that draws again only the rows that changed
// since its last frame and once whole into an image of its own, and the two must be the very
// same pixels. The rows the partial renderer leaves alone are thus known to be right, and its
// changed rows are known to cover every change.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/JourneyScript.h"
#include "app/Script.h"
#include "app/ScriptedBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/TempDir.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 796;
constexpr int kEvery = 3;  // frames between the compared ones

// Runs the scripted backend, and on every kEvery-th frame it would not draw itself, draws
// the frame into the partial renderer; after each drawn frame the same scene is drawn whole
// into `full` and compared.
class ComparingBackend : public engine::Backend {
public:
    ComparingBackend(vantile::ScriptedBackend& scripted, engine::HeadlessBackend& partial,
                     engine::HeadlessBackend& full)
        : scripted_(scripted), partial_(partial), full_(full) {}

    void pollEvents(engine::Director& director) override { scripted_.pollEvents(director); }
    engine::Renderer* beginFrame() override {
        ++frame_;
        engine::Renderer* r = scripted_.beginFrame();
        byScript_ = r != nullptr;
        if (r == nullptr && frame_ % kEvery == 0) r = partial_.beginFrame();
        drawing_ = r != nullptr;
        return r;
    }
    void endFrame() override {
        if (byScript_) {
            scripted_.endFrame();
        } else {
            partial_.endFrame();
        }
        if (!drawing_) return;
        ++compared_;
        if (partial_.getRenderer()->lastFrameChanged()) ++changed_;
        full_.renderFrame();
        for (int y = 0; y < kHeight && differing_ == 0; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const engine::Color4B a = partial_.readPixel(x, y), b = full_.readPixel(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
                    ++differing_;
                    firstAt_ = "frame " + std::to_string(frame_) + " pixel " + std::to_string(x) +
                               "," + std::to_string(y);
                    break;
                }
            }
        }
    }
    void waitForNextFrame(double interval, double elapsed) override {
        scripted_.waitForNextFrame(interval, elapsed);
    }
    void waitForWork(double interval, double elapsed, double idle) override {
        scripted_.waitForWork(interval, elapsed, idle);
    }

    int compared_ = 0;
    int changed_ = 0;
    int differing_ = 0;
    std::string firstAt_;

private:
    vantile::ScriptedBackend& scripted_;
    engine::HeadlessBackend& partial_;
    engine::HeadlessBackend& full_;
    long frame_ = 0;
    bool byScript_ = false;
    bool drawing_ = false;
};

// The journey up to its first map: the splash, the terms, level 1 with its tutorial won, the
// win popup, the scene between levels, level 2's goals popup, level 2 played and lost, the
// lose popup and the map; then the settings over the map (an opaque window over the map's
// twinkling stars).
std::string journeyToTheMap() {
    const std::string all = vantile::bundledScriptFor("/nonexistent-folder");
    const std::string end = "screenshot map\n";
    const size_t at = all.find(end);
    return (at == std::string::npos ? all : all.substr(0, at + end.size())) +
           "tap-node UI_map_settings_button.png\nwait-for flag_de 5\nwait 3\nquit\n";
}

TEST(PartialRedrawTest, EveryFrameOfTheJourneyIsTheWholeFramesPicture) {
    engine::testing::TempDir data("vantile-partial");
    engine::setLogToStderr(false);
    engine::VirtualClock clock;
    engine::setClock(&clock);
    engine::AudioEngine::setNoDeviceForTesting(true);
    engine::setRandomSeed(1);
    engine::Director::getInstance()->reset();
    {
        engine::HeadlessBackend partial(kWidth, kHeight);
        engine::HeadlessBackend full(kWidth, kHeight);
        ASSERT_TRUE(partial.isValid() && full.isValid());
        partial.setVirtualClock(&clock);
        partial.getRenderer()->setPartialRedraw(true);

        vantile::AppDelegate::Setup setup;
        setup.writablePath = data.path();
        engine::FileUtils::getInstance()->setWritablePath(data.path());
        auto app = std::make_unique<vantile::AppDelegate>(setup);
        partial.pollEvents(*engine::Director::getInstance());

        vantile::Script script = vantile::Script::parse(journeyToTheMap());
        ASSERT_TRUE(script.ok());
        vantile::ScriptedBackend scripted(std::move(script), nullptr, &partial,
                                          data.path() + "/shots", std::chrono::steady_clock::now());
        ComparingBackend comparing(scripted, partial, full);
        EXPECT_EQ(app->run(comparing), 0);
        EXPECT_FALSE(scripted.failed()) << scripted.error().line << ": " << scripted.error().reason;
        EXPECT_TRUE(scripted.finished());
        EXPECT_EQ(comparing.differing_, 0) << "first difference at " << comparing.firstAt_;
        // The journey drew many frames, and many of them changed only in part or not at all.
        EXPECT_GT(comparing.compared_, 1000);
        EXPECT_LT(comparing.changed_, comparing.compared_);
        app.reset();
    }
    engine::Director::getInstance()->reset();
    engine::setClock(nullptr);
}

}  // namespace
