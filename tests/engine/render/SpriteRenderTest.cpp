// Sprites drawn headless: chosen pixels are checked against where the node transform puts
// them (computed from the transform, never from a stored picture).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "RenderTestSupport.h"
#include "engine/render/DrawNode.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

using namespace engine;
using rendertest::near;
using rendertest::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kYellow{255, 255, 0, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// A 40 x 20 image: left half red, right half blue, except its top-left 10 x 5 corner green
// (image rows go down, so "top" is row 0).
Rgba quadrantPixel(int x, int y) {
    if (x < 10 && y < 5) return kGreen;
    return x < 20 ? kRed : kBlue;
}

class SpriteRenderTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(rendertest::savePng(dir_.file("quad.png"), 40, 20, quadrantPixel));
    }
    // Colour expected at a point of the image, given in image pixels (x right, y down).
    void expectImagePixel(Sprite* s, float ix, float iy, const Rgba& want) {
        // Node space: content origin bottom-left, one point per pixel at factor 1.
        Vec2 node(ix, s->getContentSize().height - iy);
        Vec2 world = s->getNodeToWorldTransform().apply(node);
        EXPECT_TRUE(near(pixelAt(world), want))
            << "image (" << ix << "," << iy << ") at world (" << world.x << "," << world.y << ")";
    }
};

struct PlacementCase {
    const char* label;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    bool flipX;
};

// Every case runs on both drawing paths: the engine's rasteriser and SDL's renderer (the
// window's path).
class SpritePlacementTest
    : public SpriteRenderTest,
      public ::testing::WithParamInterface<std::tuple<PlacementCase, HeadlessBackend::Drawing>> {
protected:
    [[nodiscard]] HeadlessBackend::Drawing drawing() const override {
        return std::get<1>(GetParam());
    }
};

TEST_P(SpritePlacementTest, PixelsLandWhereTheTransformSays) {
    const auto& c = std::get<0>(GetParam());
    Sprite* s = Sprite::create(dir_.file("quad.png"));
    ASSERT_NE(s, nullptr);
    s->setPosition(c.position);
    s->setAnchorPoint(c.anchor);
    s->setScale(c.scaleX, c.scaleY);
    s->setRotation(c.rotation);
    s->setFlippedX(c.flipX);
    scene_->addChild(s);
    render();

    // Samples well inside each coloured region, in image pixels; flipping mirrors the image.
    auto img = [&](float x) { return c.flipX ? 40.f - x : x; };
    expectImagePixel(s, img(5), 10, kRed);  // red below the green corner... (y 10 is red)
    expectImagePixel(s, img(15), 12, kRed);
    expectImagePixel(s, img(30), 10, kBlue);
    expectImagePixel(s, img(35), 3, kBlue);
    expectImagePixel(s, img(4), 2, kGreen);
    // Just outside the image stays background.
    Vec2 outside = s->getNodeToWorldTransform().apply(Vec2(-6.f, 10.f));
    EXPECT_TRUE(near(pixelAt(outside), kBlack)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacementTest,
    ::testing::Combine(
        ::testing::Values(PlacementCase{"centred", {200, 200}, {0.5f, 0.5f}, 1, 1, 0, false},
                          PlacementCase{"bottom-left anchor", {60, 70}, {0, 0}, 1, 1, 0, false},
                          PlacementCase{"scaled", {200, 150}, {0.5f, 0.5f}, 3, 2, 0, false},
                          PlacementCase{"rotated 90", {200, 200}, {0.5f, 0.5f}, 2, 2, 90, false},
                          PlacementCase{"rotated 30", {180, 220}, {0.2f, 0.7f}, 3, 3, 30, false},
                          PlacementCase{"flipped", {200, 200}, {0.5f, 0.5f}, 2, 2, 0, true},
                          PlacementCase{
                              "mirrored by scale", {200, 200}, {0.5f, 0.5f}, -2, 2, -45, false}),
        ::testing::Values(HeadlessBackend::Drawing::Raster, HeadlessBackend::Drawing::SdlSoftware)),
    [](const auto& p) {
        return "case" + std::to_string(p.index / 2) +
               (std::get<1>(p.param) == HeadlessBackend::Drawing::Raster ? "_raster" : "_sdl");
    });

TEST_F(SpriteRenderTest, ChildrenComposeTheirParentsTransforms) {
    Node* parent = Node::create();
    parent->setPosition(120, 80);
    parent->setScale(2);
    parent->setRotation(-20);
    scene_->addChild(parent);
    Sprite* s = Sprite::create(dir_.file("quad.png"));
    s->setPosition(30, 40);
    parent->addChild(s);
    render();
    expectImagePixel(s, 5, 12, kRed);
    expectImagePixel(s, 32, 12, kBlue);
    expectImagePixel(s, 4, 2, kGreen);
}

TEST_F(SpriteRenderTest, ContentSizeIsPixelsOverTheScaleFactor) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    Sprite* s = Sprite::create(dir_.file("quad.png"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    // Scaled back by the factor, one image pixel shows as one design point.
    s->setScale(2.0f);
    s->setPosition(200, 200);
    scene_->addChild(s);
    render();
    EXPECT_TRUE(near(pixelAt({200 - 15, 200}), kRed));
    EXPECT_TRUE(near(pixelAt({200 + 15, 200}), kBlue));
    EXPECT_TRUE(near(pixelAt({200 + 25, 200}), kBlack));
}

TEST_F(SpriteRenderTest, OpacityTintAndAdditiveBlending) {
    ASSERT_TRUE(
        rendertest::savePng(dir_.file("white.png"), 20, 20, [](int, int) { return kWhite; }));
    Sprite* half = Sprite::create(dir_.file("white.png"));
    half->setPosition(50, 50);
    half->setOpacity(128);
    Sprite* tinted = Sprite::create(dir_.file("white.png"));
    tinted->setPosition(100, 50);
    tinted->setColor(Color3B(255, 255, 0));
    Node* fading = Node::create();  // opacity cascades from a parent
    fading->setOpacity(64);
    Sprite* child = Sprite::create(dir_.file("white.png"));
    child->setPosition(150, 50);
    fading->addChild(child);
    Sprite* a = Sprite::create(dir_.file("white.png"));
    a->setPosition(200, 50);
    a->setColor(Color3B(100, 0, 0));
    Sprite* b = Sprite::create(dir_.file("white.png"));
    b->setPosition(200, 50);
    b->setColor(Color3B(0, 100, 0));
    b->setBlendMode(BlendMode::Additive);
    Sprite* normalOver = Sprite::create(dir_.file("white.png"));
    normalOver->setPosition(250, 50);
    normalOver->setColor(Color3B(100, 0, 0));
    Sprite* normalTop = Sprite::create(dir_.file("white.png"));
    normalTop->setPosition(250, 50);
    normalTop->setColor(Color3B(0, 100, 0));
    for (Node* n :
         std::initializer_list<Node*>{half, tinted, fading, a, b, normalOver, normalTop}) {
        scene_->addChild(n);
    }
    render();
    EXPECT_TRUE(near(pixelAt({50, 50}), Rgba{128, 128, 128, 255}));
    EXPECT_TRUE(near(pixelAt({100, 50}), kYellow));
    EXPECT_TRUE(near(pixelAt({150, 50}), Rgba{64, 64, 64, 255}));
    EXPECT_TRUE(near(pixelAt({200, 50}), Rgba{100, 100, 0, 255}));  // added
    EXPECT_TRUE(near(pixelAt({250, 50}), Rgba{0, 100, 0, 255}));    // covered
}

TEST_F(SpriteRenderTest, HalfTransparentQuadHasNoSeamOnItsDiagonal) {
    // The two triangles of a quad share an edge: no pixel may be blended twice or missed.
    ASSERT_TRUE(
        rendertest::savePng(dir_.file("white.png"), 20, 20, [](int, int) { return kWhite; }));
    Sprite* s = Sprite::create(dir_.file("white.png"));
    s->setPosition(200, 200);
    s->setScale(12);
    s->setRotation(33);
    s->setOpacity(128);
    scene_->addChild(s);
    render();
    int inside = 0, wrong = 0;
    AffineTransform toNode = s->getWorldToNodeTransform();
    for (int y = 60; y < 340; ++y) {
        for (int x = 60; x < 340; ++x) {
            Vec2 design(float(x) + 0.5f, float(y) + 0.5f);
            Vec2 n = toNode.apply(design);
            // Well inside the 20 x 20 content (a quarter point from the edges).
            if (n.x < 0.25f || n.y < 0.25f || n.x > 19.75f || n.y > 19.75f) continue;
            ++inside;
            if (!near(pixelAt(design), Rgba{128, 128, 128, 255}, 2)) ++wrong;
        }
    }
    EXPECT_GT(inside, 40000);
    EXPECT_EQ(wrong, 0);
}

TEST_F(SpriteRenderTest, AbsurdTransformsDrawNothingWrongAndNeverCrash) {
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           1e30f,
                           -1e30f,
                           0.f,
                           1e-30f};
    for (float v : cases) {
        Sprite* s = Sprite::create(dir_.file("quad.png"));
        s->setPosition(200, 200);
        s->setScale(v);
        scene_->addChild(s);
        Sprite* t = Sprite::create(dir_.file("quad.png"));
        t->setPosition(v, v);
        scene_->addChild(t);
    }
    render();
    // A huge sprite fills the frame; the frame is still the right size and readable.
    Rgba c = pixelAt({10, 10});
    EXPECT_TRUE(c.r == 255 || c.b == 255 || c.g == 255 || (c.r == 0 && c.g == 0 && c.b == 0));
}

TEST_F(SpriteRenderTest, TrimmedFrameIsDrawnAtItsOffset) {
    // An 8 x 6 red piece of a 40 x 30 image whose centre sits 10 right and 5 up of the
    // image's centre.
    ASSERT_TRUE(rendertest::savePng(dir_.file("trim.png"), 16, 16, [](int, int) { return kRed; }));
    ASSERT_TRUE(rendertest::writeAtlas(dir_.file("trim.plist"), "trim.png", 16, 16,
                                       {{"piece.png", 2, 3, 8, 6, false, 10, 5, 40, 30}}));
    ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("trim.plist")), 1);
    Sprite* s = Sprite::createWithSpriteFrameName("piece.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    s->setPosition(200, 200);
    s->setScale(4);
    scene_->addChild(s);
    render();
    Vec2 pieceCentre(200 + 10 * 4, 200 + 5 * 4);
    EXPECT_TRUE(near(pixelAt(pieceCentre), kRed));
    EXPECT_TRUE(near(pixelAt(pieceCentre + Vec2(14, 10)), kRed));   // inside 16 x 12 half
    EXPECT_TRUE(near(pixelAt(pieceCentre + Vec2(18, 0)), kBlack));  // right of the piece
    EXPECT_TRUE(near(pixelAt(Vec2(200, 200)), kBlack));             // image centre is empty
}

TEST_F(SpriteRenderTest, RotatedFrameIsDrawnUpright) {
    // The upright image is 12 wide and 20 high: top 10 rows green, bottom 10 red. Stored
    // turned clockwise it occupies 20 x 12 pixels, its top now on the right.
    ASSERT_TRUE(rendertest::savePng(dir_.file("rot.png"), 32, 32, [](int x, int y) {
        if (x >= 4 && x < 24 && y >= 6 && y < 18) return x - 4 >= 10 ? kGreen : kRed;
        return kBlue;
    }));
    ASSERT_TRUE(rendertest::writeAtlas(dir_.file("rot.plist"), "rot.png", 32, 32,
                                       {{"up.png", 4, 6, 12, 20, true, 0, 0, 12, 20}}));
    ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("rot.plist")), 1);
    Sprite* s = Sprite::createWithSpriteFrameName("up.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(12, 20));
    s->setPosition(200, 200);
    s->setScale(5);
    scene_->addChild(s);
    render();
    EXPECT_TRUE(near(pixelAt({200, 200 + 25}), kGreen));  // upper half
    EXPECT_TRUE(near(pixelAt({200, 200 - 25}), kRed));    // lower half
    EXPECT_TRUE(near(pixelAt({200 + 25, 200 + 40}), kGreen));
    EXPECT_TRUE(near(pixelAt({200 + 35, 200}), kBlack));  // beyond the 60-wide sprite
}

TEST_F(SpriteRenderTest, ConsecutiveSpritesOfOneTextureShareOneDrawCall) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("other.png"), 4, 4, [](int, int) { return kWhite; }));
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::create(dir_.file("quad.png"));
        s->setPosition(float(i % 20) * 20, float(i / 20) * 16);
        scene_->addChild(s);
    }
    render();
    EXPECT_EQ(backend().getRenderer()->getDrawCalls(), 1);
    EXPECT_EQ(backend().getRenderer()->getTriangles(), 1000);

    // Alternating textures (or blend modes) cannot share a call.
    scene_->removeAllChildren();
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::create(dir_.file(i % 2 ? "quad.png" : "other.png"));
        scene_->addChild(s);
    }
    Sprite* glow = Sprite::create(dir_.file("other.png"));
    glow->setBlendMode(BlendMode::Additive);
    scene_->addChild(glow);
    render();
    EXPECT_EQ(backend().getRenderer()->getDrawCalls(), 11);
}

class SdlPathTest : public SpriteRenderTest {
protected:
    [[nodiscard]] HeadlessBackend::Drawing drawing() const override {
        return HeadlessBackend::Drawing::SdlSoftware;
    }
};

TEST_F(SdlPathTest, BatchesAndBlendsLikeTheRasteriser) {
    ASSERT_TRUE(
        rendertest::savePng(dir_.file("white.png"), 20, 20, [](int, int) { return kWhite; }));
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::create(dir_.file("quad.png"));
        s->setPosition(float(i % 10) * 40 + 20, float(i / 10) * 20 + 10);
        scene_->addChild(s);
    }
    Sprite* a = Sprite::create(dir_.file("white.png"));
    a->setPosition(200, 300);
    a->setColor(Color3B(100, 0, 0));
    Sprite* b = Sprite::create(dir_.file("white.png"));
    b->setPosition(200, 300);
    b->setColor(Color3B(0, 100, 0));
    b->setBlendMode(BlendMode::Additive);
    scene_->addChild(a);
    scene_->addChild(b);
    render();
    EXPECT_EQ(backend().getRenderer()->getDrawCalls(), 3);
    EXPECT_TRUE(near(pixelAt({200, 300}), Rgba{100, 100, 0, 255}));
    EXPECT_TRUE(near(pixelAt({10, 10}), kRed));
    EXPECT_TRUE(near(pixelAt({30, 10}), kBlue));
}

TEST_F(SpriteRenderTest, DrawNodeShapes) {
    DrawNode* d = DrawNode::create(10);
    d->drawSolidRect(Vec2(20, 20), Vec2(80, 60), Color4F(1, 0, 0, 1));
    d->drawDot(Vec2(200, 200), 30, Color4F(0, 1, 0, 1));
    d->drawLine(Vec2(100, 300), Vec2(300, 300), Color4F(0, 0, 1, 1));
    scene_->addChild(d);
    render();
    EXPECT_TRUE(near(pixelAt({50, 40}), kRed));
    EXPECT_TRUE(near(pixelAt({85, 40}), kBlack));
    EXPECT_TRUE(near(pixelAt({200 + 20, 200 + 20}), kGreen));  // 28 from the centre
    EXPECT_TRUE(near(pixelAt({200 + 24, 200 + 24}), kBlack));  // 34 from the centre
    EXPECT_TRUE(near(pixelAt({200, 303}), kBlue));             // within half the width
    EXPECT_TRUE(near(pixelAt({200, 308}), kBlack));            // beyond it
    EXPECT_TRUE(near(pixelAt({95, 300}), kBlack));             // before the start
}

TEST_F(SpriteRenderTest, ScreenshotHoldsTheFrame) {
    Sprite* s = Sprite::create(dir_.file("quad.png"));
    s->setPosition(200, 200);
    s->setScale(4);
    scene_->addChild(s);
    render();
    std::string path = dir_.file("shot.png");
    ASSERT_TRUE(backend().saveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    EXPECT_EQ(rgba->w, 400);
    EXPECT_EQ(rgba->h, 400);
    for (Vec2 p : {Vec2(150, 190), Vec2(250, 190), Vec2(10, 10)}) {
        Vec2 px = backend().getRenderer()->toPixel(p);
        const auto* d =
            static_cast<const uint8_t*>(rgba->pixels) + int(px.y) * rgba->pitch + int(px.x) * 4;
        Rgba want = pixelAt(p);
        EXPECT_TRUE(near(Rgba{d[0], d[1], d[2], 255}, want, 0));
    }
    EXPECT_TRUE(near(pixelAt({150, 190}), kRed));
    SDL_FreeSurface(rgba);
    EXPECT_FALSE(backend().saveScreenshot(dir_.file("no/such/folder/shot.png")));
}

// The show-all letterbox: a square design in a wide frame has bars left and right.
class LetterboxTest : public ::testing::Test {};

TEST_F(LetterboxTest, DesignAreaIsCentredWithBars) {
    engine::testing::Harness harness(Size(600, 400), Size(400, 400));
    HeadlessBackend backend(600, 400);
    Scene* scene = Scene::create();
    harness.runScene(scene);
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(-1000, -1000), Vec2(2000, 2000), Color4F(1, 1, 1, 1));
    scene->addChild(d);
    backend.renderFrame();
    auto px = [&](int x, int y) {
        Color4B c = backend.readPixel(x, y);
        return int(c.r);
    };
    EXPECT_EQ(px(50, 200), 0);     // left bar
    EXPECT_EQ(px(550, 200), 0);    // right bar
    EXPECT_EQ(px(300, 200), 255);  // design area
    EXPECT_EQ(px(101, 5), 255);
    Vec2 p = backend.getRenderer()->toPixel(Vec2(0, 400));
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 0);
}

}  // namespace
