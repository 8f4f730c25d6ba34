// A synthetic game screen drawn offscreen at 450 x 796 pixels with the software renderer: a
// background, 81 cells each with a base, a piece and a blocker sprite, 30 labels and 200
// particles, some pieces running actions. One benchmark iteration is one whole frame
// (scheduler, actions, particles, drawing), on the headless rasteriser (/0) and on SDL's
// software renderer (/1). Reports milliseconds per frame (use
// --benchmark_repetitions to get a median) and the peak resident memory of the process.
//
// BM_WindowGameScreenFrame draws the same screen in a real window on SDL's software renderer
// (a machine without a graphics card; run it under a display, e.g. Xvfb): /0 draws with the
// engine's rasteriser and uploads one streaming texture per frame (what the window does on a
// software renderer), /1 through SDL's software renderer; the second argument is the window's
// height (450 x 796 or 900 x 1592). It is skipped when no window opens.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Label.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#if VANTILE_BENCH_HAS_FX
#include "engine/fx/ParticleSystem.h"
#endif

using namespace engine;

namespace {

constexpr int kCell = 168;  // design points per board cell
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string frameName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%d.png", i);
    return name;
}

// Makes the screen's art in a temp folder: a 1024 x 1024 atlas of ten 160 x 160 frames and a
// 796 x 1408 background.
std::string makeArt() {
    std::string dir = (std::filesystem::temp_directory_path() / "vantile-bench-render").string();
    std::filesystem::create_directories(dir);
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(atlas, nullptr, 0);
    ValueMap frames;
    for (int i = 0; i < 10; ++i) {
        int x = (i % 6) * 170, y = (i / 6) * 170;
        for (int py = 0; py < 160; ++py) {
            auto* row = static_cast<uint8_t*>(atlas->pixels) + (y + py) * atlas->pitch;
            for (int px = 0; px < 160; ++px) {
                float dx = px - 80.f, dy = py - 80.f;
                bool inside = i < 2 ? true : dx * dx + dy * dy < 78.f * 78.f;
                uint8_t* p = row + (x + px) * 4;
                p[0] = uint8_t(40 + i * 21);
                p[1] = uint8_t(200 - i * 15);
                p[2] = uint8_t((px + py + i * 30) & 255);
                p[3] = inside ? (i == 1 ? 120 : 255) : 0;
            }
        }
        ValueMap f;
        f["x"] = x;
        f["y"] = y;
        f["w"] = 160;
        f["h"] = 160;
        f["rotated"] = false;
        f["offsetX"] = 0.0;
        f["offsetY"] = 0.0;
        f["sourceW"] = 160;
        f["sourceH"] = 160;
        frames[frameName(i)] = f;
    }
    IMG_SavePNG(atlas, (dir + "/atlas.png").c_str());
    SDL_FreeSurface(atlas);
    ValueMap meta;
    meta["texture"] = std::string("atlas.png");
    ValueMap root;
    root["frames"] = frames;
    root["metadata"] = meta;
    FileUtils::getInstance()->writeValueMapToFile(root, dir + "/atlas.plist");

    SDL_Surface* bg = SDL_CreateRGBSurfaceWithFormat(0, 796, 1408, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 1408; ++y) {
        auto* row = static_cast<uint8_t*>(bg->pixels) + y * bg->pitch;
        for (int x = 0; x < 796; ++x) {
            row[x * 4 + 0] = uint8_t(y / 8);
            row[x * 4 + 1] = uint8_t(20 + x / 10);
            row[x * 4 + 2] = uint8_t(90 + (x ^ y) % 60);
            row[x * 4 + 3] = 255;
        }
    }
    IMG_SavePNG(bg, (dir + "/bg.png").c_str());
    SDL_FreeSurface(bg);
    return dir;
}

Scene* buildScreen(const std::string& dir) {
    Scene* scene = Scene::create();
    Sprite* bg = Sprite::create(dir + "/bg.png");
    bg->setPosition(796, 1408);
    bg->setScale(2);
    scene->addChild(bg, -1);
    const float x0 = (1592 - 9 * kCell) / 2.f, y0 = 500;
    for (int layer = 0; layer < 3; ++layer) {
        for (int cx = 0; cx < 9; ++cx) {
            for (int cy = 0; cy < 9; ++cy) {
                int frame = layer == 0 ? (cx + cy) % 2 : layer == 1 ? 2 + (cx * 7 + cy * 3) % 6 : 8;
                Sprite* s = Sprite::createWithSpriteFrameName(frameName(frame));
                s->setPosition(x0 + cx * kCell + kCell / 2.f, y0 + cy * kCell + kCell / 2.f);
                s->setScale(kCell / 160.f * (layer == 2 ? 0.6f : 1.f));
                if (layer == 2) s->setOpacity(200);
                if (layer == 1 && (cx + cy) % 5 == 0) {
                    s->runAction(RepeatForever::create(Sequence::create(
                        ScaleBy::create(0.25f, 1.1f), ScaleBy::create(0.25f, 1 / 1.1f), nullptr)));
                }
                scene->addChild(s, layer);
            }
        }
    }
    for (int i = 0; i < 30; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, i % 3 ? "%d" : "Score %d", 1000 + i * 37);
        Label* l = Label::createWithTTF(text, kFont, 60.f + float(i % 4) * 10.f);
        l->enableShadow(Color4B(9, 0, 80, 60), Size(6, -6), 0);
        l->setPosition(120.f + float(i % 6) * 260.f, 2200.f + float(i / 6) * 110.f);
        scene->addChild(l, 5);
    }
#if VANTILE_BENCH_HAS_FX
    ParticleConfig cfg;
    cfg.texture = "f9.png";
    cfg.maxParticles = 200;
    cfg.emissionRate = 200.f;  // 200 per second living one second: about 200 alive
    cfg.lifespan = 1.0f;
    cfg.angleVariance = 180.f;
    cfg.speed = 300.f;
    cfg.startSize = 48.f;
    cfg.endSize = 16.f;
    cfg.blendAdditive = true;
    ParticleSystem* ps = ParticleSystem::createWithConfig(cfg, dir);
    ps->setPosition(796, 1408);
    scene->addChild(ps, 10);
#else
    // Particles stand-in: 200 small additive quads drifting about.
    for (int i = 0; i < 200; ++i) {
        Sprite* p = Sprite::createWithSpriteFrameName("f9.png");
        p->setBlendMode(BlendMode::Additive);
        p->setScale(0.3f);
        p->setPosition(796 + std::cos(float(i)) * 400.f, 1408 + std::sin(float(i) * 1.3f) * 400.f);
        p->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(float(i % 7) * 10 - 30, 40)),
                             MoveBy::create(0.5f, Vec2(30 - float(i % 7) * 10, -40)), nullptr)));
        scene->addChild(p, 10);
    }
#endif
    return scene;
}

long peakRssKb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_GameScreenFrame(benchmark::State& state) {  // NOLINT(readability-identifier-naming)
    setLogLevel(LogLevel::Warn);
    setRandomSeed(7);
    Director* director = Director::getInstance();
    director->reset();
    director->setDesignResolutionSize(1592, 2816, ResolutionPolicy::ShowAll);
    director->setContentScaleFactor(1.0f);
    static std::string dir = makeArt();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "/atlas.plist");
    // Argument 0: the engine's own rasteriser (the headless default); 1: SDL's software
    // renderer, the code path of a window without a GPU.
    HeadlessBackend backend(450, 796,
                            state.range(0) == 0 ? HeadlessBackend::Drawing::Raster
                                                : HeadlessBackend::Drawing::SdlSoftware);
    director->setFrameSize(450, 796);
    director->runWithScene(buildScreen(dir));
    director->setRenderer(backend.beginFrame());
    // Warm up: textures uploaded, labels rasterised, particles emitted.
    for (int i = 0; i < 90; ++i) director->mainLoop(1.0f / 60.0f);

    for (auto _ : state) {
        director->setRenderer(backend.beginFrame());
        director->mainLoop(1.0f / 60.0f);
        backend.endFrame();
    }
    state.counters["draw_calls"] = backend.getRenderer()->getDrawCalls();
    state.counters["triangles"] = backend.getRenderer()->getTriangles();
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
    director->setRenderer(nullptr);
    director->reset();
}

BENCHMARK(BM_GameScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowGameScreenFrame(benchmark::State& state) {  // NOLINT(readability-identifier-naming)
    setLogLevel(LogLevel::Warn);
    setRandomSeed(7);
    Director* director = Director::getInstance();
    director->reset();
    director->setDesignResolutionSize(1592, 2816, ResolutionPolicy::ShowAll);
    director->setContentScaleFactor(1.0f);
    static std::string dir = makeArt();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "/atlas.plist");
    SdlBackend::Options options;
    options.height = static_cast<int>(state.range(1));
    options.width = options.height == 796 ? 450 : 900;
    options.software = true;
    options.vsync = false;
    options.rasterWhenSoftware = state.range(0) == 0;
    SdlBackend window(options);
    if (!window.isValid()) {
        state.SkipWithError("no window (no display?)");
        return;
    }
    window.pollEvents(*director);
    director->runWithScene(buildScreen(dir));
    for (int i = 0; i < 90; ++i) {
        director->setRenderer(window.beginFrame());
        director->mainLoop(1.0f / 60.0f);
        window.endFrame();
    }
    // The frame's two halves: update and drawing, then showing it (the upload of the
    // streamed frame and SDL's present, which waits for the X server).
    double drawMs = 0, showMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        window.pollEvents(*director);
        director->setRenderer(window.beginFrame());
        director->mainLoop(1.0f / 60.0f);
        const auto t1 = std::chrono::steady_clock::now();
        window.endFrame();
        const auto t2 = std::chrono::steady_clock::now();
        drawMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        showMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double frames = double(std::max<int64_t>(1, state.iterations()));
    state.counters["draw_ms"] = drawMs / frames;
    state.counters["show_ms"] = showMs / frames;
    state.counters["raster"] = window.isRasterDrawing() ? 1 : 0;
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
    director->setRenderer(nullptr);
    director->reset();
}

BENCHMARK(BM_WindowGameScreenFrame)
    ->Args({0, 796})
    ->Args({1, 796})
    ->Args({0, 1592})
    ->Args({1, 1592})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
