#pragma once
// Shared helpers of the render tests: a temporary folder, generated images and atlases, and
// a fixture with the harness (virtual time, injected touches) plus a headless backend whose
// pixels the tests read. Design space and the offscreen frame are both 400 x 400, so one
// design point is one pixel unless a test says otherwise.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestScreen.h"

namespace rendertest {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A folder under the system temp dir, removed with everything in it at the end.
using TempDir = engine::testing::TempDir;

// An RGBA image whose pixels come from a function of (x, y), y down.
inline SDL_Surface* makeImage(int w, int h, const std::function<Rgba(int, int)>& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            Rgba c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    return s;
}

inline bool savePng(const std::string& path, int w, int h,
                    const std::function<Rgba(int, int)>& pixel) {
    SDL_Surface* s = makeImage(w, h, pixel);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

struct FrameDesc {
    std::string name;
    int x, y, w, h;
    bool rotated = false;
    double offsetX = 0, offsetY = 0;
    int sourceW = 0, sourceH = 0;  // 0 = same as w, h
};

// Writes an atlas plist naming texture (beside it) with these frames.
inline bool writeAtlas(const std::string& plistPath, const std::string& texture, int texW, int texH,
                       const std::vector<FrameDesc>& frames) {
    engine::ValueMap framesMap;
    for (const auto& f : frames) {
        engine::ValueMap m;
        m["x"] = f.x;
        m["y"] = f.y;
        m["w"] = f.w;
        m["h"] = f.h;
        m["rotated"] = f.rotated;
        m["offsetX"] = f.offsetX;
        m["offsetY"] = f.offsetY;
        m["sourceW"] = f.sourceW ? f.sourceW : f.w;
        m["sourceH"] = f.sourceH ? f.sourceH : f.h;
        framesMap[f.name] = m;
    }
    engine::ValueMap meta;
    meta["texture"] = texture;
    meta["width"] = texW;
    meta["height"] = texH;
    meta["version"] = 1;
    engine::ValueMap root;
    root["frames"] = framesMap;
    root["metadata"] = meta;
    return engine::FileUtils::getInstance()->writeValueMapToFile(root, plistPath);
}

// The harness plus an offscreen frame of the same size as design space.
class RenderFixture : public ::testing::Test {
protected:
    explicit RenderFixture(float size = 400.f)
        : harness_(engine::Size(size, size), engine::Size(size, size)), size_(size) {}

    // Which drawing path the offscreen frame uses (tests of both paths override it).
    [[nodiscard]] virtual engine::HeadlessBackend::Drawing drawing() const {
        return engine::HeadlessBackend::Drawing::Raster;
    }

    void SetUp() override {
        backendPtr_ = std::make_unique<engine::HeadlessBackend>(static_cast<int>(size_),
                                                                static_cast<int>(size_), drawing());
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        scene_ = engine::Scene::create();
        harness_.runScene(scene_);
    }
    void TearDown() override {
        backendPtr_.reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::Director::getInstance()->setContentScaleFactor(1.0f);
    }

    // Draws the running scene into the offscreen frame.
    void render() { backend().renderFrame(); }
    [[nodiscard]] engine::HeadlessBackend& backend() const { return *backendPtr_; }
    [[nodiscard]] Rgba pixelAt(const engine::Vec2& design) const {
        engine::Color4B c = backend().readDesignPixel(design);
        return Rgba{c.r, c.g, c.b, c.a};
    }

    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    float size_;
    std::unique_ptr<engine::HeadlessBackend> backendPtr_;
    engine::Scene* scene_ = nullptr;
    TempDir dir_;
};

// Colours equal within a tolerance per channel (scaling and blending round).
inline ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 8) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance &&
        d(got.b, want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
           << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

}  // namespace rendertest
