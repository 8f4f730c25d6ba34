// The rasteriser on several threads gives the very same pixels as on one, and a window on a
// software renderer draws through it and streams the frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Panel.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/detail/RasterBands.h"
#include "engine/render/detail/SoftRaster.h"

using namespace engine;
using rendertest::Rgba;

namespace {

// A busy picture: a textured ground, overlapping turned and scaled sprites with every blend
// mode, half-transparent ones, solid shapes, and a clipped panel whose content runs past its
// edges (a scissor crossing bands).
void buildBusyScene(Scene* scene, const std::string& imagePath) {
    auto* ground = DrawNode::create();
    ground->drawSolidRect(Vec2(0, 0), Vec2(400, 400), Color4F(0.1f, 0.2f, 0.3f, 1));
    scene->addChild(ground);
    const BlendMode blends[] = {BlendMode::Alpha, BlendMode::Additive, BlendMode::Premultiplied,
                                BlendMode::Opaque};
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::create(imagePath);
        ASSERT_NE(s, nullptr);
        s->setPosition(Vec2(float((i * 37) % 400), float((i * 91) % 400)));
        s->setRotation(float(i * 13));
        s->setScale(0.5f + float(i % 5) * 0.4f);
        s->setOpacity(static_cast<uint8_t>(120 + (i * 23) % 136));
        s->setColor(Color3B(255, static_cast<uint8_t>(100 + i * 3), 200));
        s->setBlendMode(blends[i % 4]);
        scene->addChild(s);
    }
    // Solid rectangles, some half transparent, at fractional places (pixman
    // fills these).
    for (int i = 0; i < 12; ++i) {
        auto* bar = DrawNode::create();
        const float x = 7.3f + float(i * 31), y = 3.6f + float((i * 53) % 380);
        bar->drawSolidRect(Vec2(x, y), Vec2(x + 60.4f, y + 17.7f + float(i * 9)),
                           Color4F(float(i % 3) / 2.f, 0.8f, 0.25f, 0.15f + float(i % 6) * 0.17f));
        scene->addChild(bar);
    }
    auto* clip = Panel::create();
    clip->setContentSize(Size(150, 230));
    clip->setPosition(Vec2(120, 90));
    clip->setClippingEnabled(true);
    auto* inside = DrawNode::create();
    inside->drawDot(Vec2(75, 115), 140, Color4F(1, 0.5f, 0, 0.7f));
    clip->addChild(inside);
    scene->addChild(clip);
}

// Adds nothing to the fixture and keeps its default Raster drawing path, which the thread count
// applies to.
class RasterThreadsTest : public rendertest::RenderFixture {};

TEST_F(RasterThreadsTest, EveryThreadCountDrawsTheSamePixels) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("tile.png"), 48, 32, [](int x, int y) {
        // Alpha runs from 60 to 216, so blending matters in every texel. Blue may wrap in the
        // cast, which only adds variety: 63 * 9 = 567 becomes 55.
        return Rgba{static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 7),
                    static_cast<uint8_t>((x ^ y) * 9), static_cast<uint8_t>(60 + (x + y) * 2)};
    }));
    buildBusyScene(scene_, dir_.file("tile.png"));
    // Draws the scene again on each call and returns the frame as 400 * 400 * 4 bytes, row by row,
    // so two results can be compared byte by byte.
    auto pixels = [this] {
        render();
        std::vector<uint8_t> out;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                Color4B c = backend().readPixel(x, y);
                out.insert(out.end(), {c.r, c.g, c.b, c.a});
            }
        }
        return out;
    };
    SdlRenderer* renderer = backend().getRenderer();
    // The reference picture must come from a single thread, or the comparisons below would prove
    // nothing.
    ASSERT_EQ(renderer->getRasterThreads(), 1);
    const std::vector<uint8_t> one = pixels();
    // The picture is far from flat, so a band drawn twice or missed shows.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < one.size(); i += 4) {
        // Packs the four channels into one number so that the set counts distinct colours.
        colours.insert(uint32_t(one[i]) << 24 | uint32_t(one[i + 1]) << 16 |
                       uint32_t(one[i + 2]) << 8 | one[i + 3]);
    }
    ASSERT_GT(colours.size(), 500u);
    // 400 rows divide evenly by 2 but not by 3 or 7, so uneven splits are covered too.
    for (int threads : {2, 3, 7}) {
        SCOPED_TRACE(threads);
        renderer->setRasterThreads(threads);
        EXPECT_EQ(renderer->getRasterThreads(), threads);
        const std::vector<uint8_t> many = pixels();
        ASSERT_EQ(many.size(), one.size());
        size_t differing = 0;
        // Counting the differing bytes keeps a failure short, where comparing the vectors directly
        // would print their contents.
        for (size_t i = 0; i < one.size(); ++i) differing += one[i] != many[i];
        EXPECT_EQ(differing, 0u);
        // The call counts read the same, whoever drew.
        EXPECT_GT(renderer->getTriangles(), 80);
    }
    renderer->setRasterThreads(1);
    // Going back to one thread must give the first picture again, so nothing is left over from the
    // threaded runs.
    EXPECT_EQ(pixels(), one);
}

// Rectangles filled by pixman against the same rectangles drawn as two triangles each, as
// the rasteriser did before: the same pixels covered, the colours within a step of rounding.
TEST_F(RasterThreadsTest, PixmanFillsTheRectanglesTheTrianglesWould) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("tile.png"), 48, 32, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 7),
                    static_cast<uint8_t>((x ^ y) * 9), static_cast<uint8_t>(60 + (x + y) * 2)};
    }));
    buildBusyScene(scene_, dir_.file("tile.png"));
    auto pixels = [this](bool pixman) {
        detail::setRasterUsesPixman(pixman);
        render();
        std::vector<uint8_t> out;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                Color4B c = backend().readPixel(x, y);
                out.insert(out.end(), {c.r, c.g, c.b, c.a});
            }
        }
        return out;
    };
    const std::vector<uint8_t> triangles = pixels(false);
    const std::vector<uint8_t> filled = pixels(true);
    detail::setRasterUsesPixman(true);
    ASSERT_EQ(triangles.size(), filled.size());
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < filled.size(); ++i) {
        const int d = std::abs(int(filled[i]) - int(triangles[i]));
        sum += d;
        worst = std::max(worst, d);
    }
    EXPECT_LE(sum / double(filled.size()), 1.0 / 255.0 * 255.0 / 4.0);  // well under 1/255
    EXPECT_LE(worst, 3);  // rounding, never a pixel covered by one and not the other
}

// Opaque pictures over a busy scene (a popup's window, with a soft rim and a frame's worth of
// things drawn after it) hide what is under them, which is then not drawn: the pixels are
// those of a frame that draws every triangle everywhere, on one thread and on several, and
// the pictures did hide part of the scene (their texels show where the scene was).
TEST_F(RasterThreadsTest, WhatOpaquePicturesHideIsSkippedWithTheSamePixels) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("tile.png"), 48, 32, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 7),
                    static_cast<uint8_t>((x ^ y) * 9), static_cast<uint8_t>(60 + (x + y) * 2)};
    }));
    // Opaque inside, a rim of fading alpha two texels high at the top and the bottom.
    ASSERT_TRUE(rendertest::savePng(dir_.file("window.png"), 90, 70, [](int x, int y) {
        const int edge = std::min(y, 69 - y);
        const auto a = static_cast<uint8_t>(edge >= 2 ? 255 : 80 + edge * 60);
        return Rgba{static_cast<uint8_t>(200 - x), static_cast<uint8_t>(40 + y * 3), 90, a};
    }));
    buildBusyScene(scene_, dir_.file("tile.png"));
    const struct {
        Vec2 at;
        float scale, opacity;
    } windows[] = {{{200, 200}, 2.6f, 255},
                   {{90, 300}, 1.3f, 255},
                   {{330, 80}, 1.f, 255},
                   {{300, 330}, 1.7f, 180}};  // the last one half seen through: hides nothing
    for (const auto& w : windows) {
        Sprite* s = Sprite::create(dir_.file("window.png"));
        ASSERT_NE(s, nullptr);
        s->setPosition(w.at);
        s->setScale(w.scale);
        s->setOpacity(static_cast<uint8_t>(w.opacity));
        scene_->addChild(s);
        // Something over each window: a turned, half-transparent sprite and a bar.
        Sprite* over = Sprite::create(dir_.file("tile.png"));
        over->setPosition(w.at + Vec2(10, -5));
        over->setRotation(30);
        over->setOpacity(150);
        scene_->addChild(over);
        auto* bar = DrawNode::create();
        bar->drawSolidRect(w.at - Vec2(30, 4), w.at + Vec2(40, 6), Color4F(1, 1, 1, 0.5f));
        scene_->addChild(bar);
    }
    auto pixels = [this](bool skip) {
        detail::setRasterSkipsHidden(skip);
        render();
        std::vector<uint8_t> out;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                Color4B c = backend().readPixel(x, y);
                out.insert(out.end(), {c.r, c.g, c.b, c.a});
            }
        }
        return out;
    };
    SdlRenderer* renderer = backend().getRenderer();
    const std::vector<uint8_t> everything = pixels(false);
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        renderer->setRasterThreads(threads);
        const std::vector<uint8_t> skipping = pixels(true);
        ASSERT_EQ(skipping.size(), everything.size());
        size_t differing = 0;
        for (size_t i = 0; i < everything.size(); ++i) differing += everything[i] != skipping[i];
        EXPECT_EQ(differing, 0u);
    }
    detail::setRasterSkipsHidden(true);
    renderer->setRasterThreads(1);
    // The big window shows its own texels where the scene was, away from what is over it.
    const Color4B middle = backend().readDesignPixel(Vec2(150, 260));
    EXPECT_EQ(middle.b, 90);
    EXPECT_EQ(middle.a, 255);
}

// A screenshot taken before the frame ends includes what was recorded so far.
TEST_F(RasterThreadsTest, AScreenshotDrawsWhatWasRecorded) {
    SdlRenderer* renderer = backend().getRenderer();
    renderer->setRasterThreads(3);
    renderer->beginFrame();
    Vertex v[3];
    // In design space, y up, this covers the half of the frame below the diagonal from top left to
    // bottom right.
    v[0].position = Vec2(0, 0), v[1].position = Vec2(400, 0), v[2].position = Vec2(0, 400);
    for (Vertex& x : v) x.color = Color4B(0, 255, 0, 255);
    renderer->drawTriangles(nullptr, v, 3, BlendMode::Opaque);
    // Has to come between beginFrame and endFrame, as the triangle is then recorded but the frame
    // is not finished.
    ASSERT_TRUE(renderer->saveScreenshot(dir_.file("mid.png")));
    renderer->endFrame();
    SDL_Surface* shot = IMG_Load(dir_.file("mid.png").c_str());
    ASSERT_NE(shot, nullptr);
    // Fixes the byte order to r, g, b, a whatever format the file was loaded in, so index 1 below
    // is green.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    // Rows are stepped by pitch, which may be larger than width * 4.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 390 * rgba->pitch + 10 * 4;
    EXPECT_EQ(p[1], 255);  // bottom-left corner (y down in the image) is inside the triangle
    // Row 10, column 390 is near the top right corner, on the far side of the diagonal, so no
    // green may be there.
    const auto* q = static_cast<const uint8_t*>(rgba->pixels) + 10 * rgba->pitch + 390 * 4;
    EXPECT_EQ(q[1], 0);
    SDL_FreeSurface(rgba);
}

// A window on SDL's software renderer (the dummy video driver has nothing else).
class RasterWindowTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const char* old = SDL_getenv("SDL_VIDEODRIVER");
        // Copied into a string, because the pointer into the environment may not survive the
        // SDL_setenv below.
        oldDriver_ = old ? old : "";
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The director is shared by the whole process, so it is reset before this test sets its
        // own design size.
        Director::getInstance()->reset();
        Director::getInstance()->setDesignResolutionSize(1592, 2816, ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        // Empty means there was no value to put back, so the variable is removed instead of being
        // set to an empty string.
        if (oldDriver_.empty()) {
            unsetenv("SDL_VIDEODRIVER");
        } else {
            SDL_setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
        }
    }
    std::string oldDriver_;
};

TEST_P(RasterWindowTest, DrawsTheSamePictureEitherWay) {
    const bool raster = GetParam();
    SdlBackend::Options o;
    // Nearly the design's proportions: 200 / 1592 is about 0.1256 and 354 / 2816 about 0.1257, so
    // fitting the whole design leaves a border of less than one pixel.
    o.width = 200;
    o.height = 354;
    o.software = true;
    o.rasterWhenSoftware = raster;
    SdlBackend window(o);
    ASSERT_TRUE(window.isValid());
    EXPECT_EQ(window.isRasterDrawing(), raster);
    EXPECT_EQ(window.getRendererName(), "software");
    // More than one raster thread is expected exactly when raster drawing is on.
    EXPECT_EQ(window.getRenderer()->getRasterThreads() > 1, raster);
    window.pollEvents(*Director::getInstance());

    Scene* scene = Scene::create();
    auto* d = DrawNode::create();
    d->drawSolidRect(Vec2(0, 0), Vec2(1592, 1408), Color4F(0, 1, 0, 1));     // lower half green
    d->drawSolidRect(Vec2(0, 1408), Vec2(1592, 2816), Color4F(0, 0, 1, 1));  // upper half blue
    scene->addChild(d);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    rendertest::TempDir dir;
    // Asked for before the frame begins. The file is read only after endFrame.
    window.requestScreenshot(dir.file("window.png"));
    director->setRenderer(window.beginFrame());
    director->mainLoop(1.f / 60.f);
    window.endFrame();
    // The window is a local and is gone before TearDown runs, so the director must not keep its
    // renderer.
    director->setRenderer(nullptr);

    SDL_Surface* shot = IMG_Load(dir.file("window.png").c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    // The size is checked first because the probes index straight into the pixels, up to column
    // 195 and row 350.
    ASSERT_EQ(rgba->w, 200);
    ASSERT_EQ(rgba->h, 354);
    // Image rows count downwards, so small y is the blue upper half. The colours meet at about row
    // 177, and the probes keep well clear of it.
    const struct {
        int x, y;
        Rgba want;
    } probes[] = {{100, 40, {0, 0, 255}},
                  {100, 320, {0, 255, 0}},
                  {5, 5, {0, 0, 255}},
                  {195, 350, {0, 255, 0}}};
    for (const auto& p : probes) {
        const auto* px = static_cast<const uint8_t*>(rgba->pixels) + p.y * rgba->pitch + p.x * 4;
        EXPECT_TRUE(rendertest::near(Rgba{px[0], px[1], px[2]}, p.want)) << p.x << "," << p.y;
    }
    SDL_FreeSurface(rgba);
}

// Runs the test once with raster drawing and once with SDL's own, against the same expected
// colours.
INSTANTIATE_TEST_SUITE_P(Drawing, RasterWindowTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // Gives the two cases readable names in the test output in place of
                             // plain indices.
                             return param.param ? std::string("raster") : std::string("sdl");
                         });

}  // namespace
