// The texture cache, and menus living inside a scroll view (the level map's case).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Menu.h"
#include "engine/render/ScrollView.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/Sprite.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using rendertest::Rgba;

namespace {

// Checks that the texture cache shares, reports and drops images, then that a menu inside a scroll
// view tells taps from drags. The cache tests write small images to the fixture's folder, load
// them by path and look at pointers, counts and pixels. The menu tests share a fixture with one
// item in a scrolled container, and read its tap count together with the container's y.
class TextureCacheTest : public rendertest::RenderFixture {};

TEST_F(TextureCacheTest, DecodesOnceAndSharesTheTexture) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("a.png"), 8, 4, [](int, int) {
        return Rgba{9, 8, 7, 255};
    }));
    auto* cache = TextureCache::getInstance();
    SdlTexture* a = cache->addImage(dir_.file("a.png"));
    ASSERT_NE(a, nullptr);
    // Pointer equality shows the second request reused the first texture, and the byte total of 8
    // * 4 pixels at 4 bytes, 128, shows it was counted once.
    EXPECT_EQ(cache->addImage(dir_.file("a.png")), a);
    EXPECT_EQ(a->getPixelsWide(), 8);
    EXPECT_EQ(a->getPixelsHigh(), 4);
    EXPECT_EQ(cache->getTotalBytes(), 8u * 4u * 4u);
    Color4B c;
    ASSERT_TRUE(a->readPixel(1, 1, c));
    EXPECT_EQ(c.r, 9);
    // Valid columns are 0..7, so x = 8 is the first one outside and the read must report failure.
    EXPECT_FALSE(a->readPixel(8, 0, c));
}

// Generated pixels (a particle's dot, a test's solid image) make a texture without SDL in
// sight: rows top-down, straight alpha, read back as given.
TEST_F(TextureCacheTest, PixelsGiveATextureThatReadsBackAsGiven) {
    const uint8_t rgba[] = {255, 0, 0,   255, 0, 255, 0, 128,  // top row: red, half green
                            0,   0, 255, 0,   9, 8,   7, 6};   // bottom row
    SdlTexture* t = SdlTexture::createWithPixels(2, 2, rgba);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(t->getPixelsHigh(), 2);
    EXPECT_EQ(t->getPath(), "");
    Color4B c;
    ASSERT_TRUE(t->readPixel(1, 0, c));
    // Straight alpha keeps green at 255 beside alpha 128; premultiplied storage would give about
    // 128 for green.
    EXPECT_EQ(c, Color4B(0, 255, 0, 128));
    ASSERT_TRUE(t->readPixel(1, 1, c));
    EXPECT_EQ(c, Color4B(9, 8, 7, 6));
    EXPECT_FALSE(t->readPixel(2, 0, c));
    // A zero width or a null pixel pointer gives no texture.
    EXPECT_EQ(SdlTexture::createWithPixels(0, 2, rgba), nullptr);
    EXPECT_EQ(SdlTexture::createWithPixels(2, 2, nullptr), nullptr);
}

TEST_F(TextureCacheTest, ReadsJpegToo) {
    SDL_Surface* s = rendertest::makeImage(16, 16, [](int, int) { return Rgba{200, 40, 40, 255}; });
    ASSERT_EQ(IMG_SaveJPG(s, dir_.file("map.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
    Sprite* sprite = Sprite::create(dir_.file("map.jpg"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setPosition(200, 200);
    sprite->setScale(4);
    scene_->addChild(sprite);
    render();
    // JPEG is lossy, so the colour is compared with a tolerance of 12. Scaled by 4, the sprite is
    // 64 points wide and the sample lies well inside it.
    EXPECT_TRUE(rendertest::near(pixelAt({200, 200}), Rgba{200, 40, 40, 255}, 12));
}

TEST_F(TextureCacheTest, MissingOrBrokenImagesLogOnceAndGiveNull) {
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("not an image", dir_.file("bad.png")));
    // The capture must exist before the first load, since only that first failure is logged.
    engine::testing::LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TextureCache::getInstance()->addImage(dir_.file("gone.png")), nullptr);
        EXPECT_EQ(TextureCache::getInstance()->addImage(dir_.file("bad.png")), nullptr);
        // Sprite creation asks for the same missing path, so gone.png is requested six times in
        // all and must still be logged once.
        EXPECT_EQ(Sprite::create(dir_.file("gone.png")), nullptr);
    }
    EXPECT_EQ(capture.count("gone.png"), 1);
    EXPECT_EQ(capture.count("bad.png"), 1);
    EXPECT_EQ(TextureCache::getInstance()->addImage(""), nullptr);
}

TEST_F(TextureCacheTest, UnusedTexturesCanBeDropped) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("a.png"), 2, 2, [](int, int) { return Rgba{}; }));
    ASSERT_TRUE(rendertest::savePng(dir_.file("b.png"), 2, 2, [](int, int) { return Rgba{}; }));
    auto* cache = TextureCache::getInstance();
    Sprite* keep = Sprite::create(dir_.file("a.png"));
    // Being in the scene keeps this sprite alive, and with it the texture of a.png. Nothing but
    // the cache holds on to b.png after the step.
    scene_->addChild(keep);
    cache->addImage(dir_.file("b.png"));
    EXPECT_EQ(cache->getTextureCount(), 2u);
    harness_.step();  // the frame's end lets go of what was only autoreleased
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_NE(cache->getTextureForKey(dir_.file("a.png")), nullptr);
    // The file b.png is still on disk, so a null here also shows that a lookup by key does not
    // load the image.
    EXPECT_EQ(cache->getTextureForKey(dir_.file("b.png")), nullptr);
}

class ScrollMenuTest : public rendertest::RenderFixture {
protected:
    // The container is 800 points taller than the view and starts at y = -800, so the item at y
    // 1000 appears at 200 on screen. Inertia is off so that drags end at exact positions.
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(rendertest::savePng(dir_.file("p.png"), 100, 100, [](int, int) {
            return Rgba{255, 255, 255, 255};
        }));
        view_ = ScrollView::create();
        view_->setContentSize(Size(400, 400));
        view_->setInnerContainerSize(Size(400, 1200));
        view_->setInertiaScrollEnabled(false);
        auto* item =
            MenuItemSprite::create(Sprite::create(dir_.file("p.png")),
                                   Sprite::create(dir_.file("p.png")), [this](Ref*) { ++taps_; });
        item->setPosition(200, 1000);  // in the container, on screen at the top
        view_->addChild(Menu::create(item));
        scene_->addChild(view_);
        harness_.step();
    }
    ScrollView* view_ = nullptr;
    int taps_ = 0;
};

TEST_F(ScrollMenuTest, TapOnAnItemInsideTheViewActivatesIt) {
    EXPECT_FLOAT_EQ(view_->getInnerContainer()->getPositionY(), -800);
    harness_.tap({200, 200});
    EXPECT_EQ(taps_, 1);
    // The tap must not move the container either.
    EXPECT_FLOAT_EQ(view_->getInnerContainer()->getPositionY(), -800);
}

TEST_F(ScrollMenuTest, DragStartingOnAnItemScrollsAndDoesNotTap) {
    // The finger goes down on the item but travels 120 points, so the touch becomes a scroll: -800
    // + 120 = -680. The item moves along to 320 on screen, where the next stroke begins.
    harness_.stroke({200, 200}, {200, 320}, 0.2);
    EXPECT_EQ(taps_, 0);
    EXPECT_FLOAT_EQ(view_->getInnerContainer()->getPositionY(), -680);
    // A small wobble is still a tap.
    harness_.stroke({200, 320}, {205, 330}, 0.1);
    // That stroke moved 5 across and 10 up, about 11 points, which is short enough to count as a
    // tap.
    EXPECT_EQ(taps_, 1);
}

TEST_F(ScrollMenuTest, GlideToAPercentageOverTime) {
    view_->scrollToPercentVertical(100, 1.0f, true);
    harness_.advance(0.5);
    float mid = view_->getInnerContainer()->getPositionY();
    // Halfway through, only a place strictly between the two ends is required, so the test does
    // not depend on the easing curve.
    EXPECT_GT(mid, -800);
    EXPECT_LT(mid, 0);
    // Makes 1.1 s in total, just past the one-second glide, so the container must be exactly at
    // its end and no longer scrolling.
    harness_.advance(0.6);
    EXPECT_FLOAT_EQ(view_->getInnerContainer()->getPositionY(), 0);
    EXPECT_FALSE(view_->isScrolling());
}

}  // namespace
