// Texture detail: the level a frame size asks for, the resampling that makes the smaller
// images, and that a texture at a lower detail draws every frame where and as large as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/DrawNode.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureDetail.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using rendertest::FrameDesc;
using rendertest::Rgba;

namespace {

// --- the level for a frame ---------------------------------------------------------------

struct FrameCase {
    float frameW, frameH;
    float designW, designH;
    TextureDetail want;
};

class DetailForFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DetailForFrameTest, KeepsAtLeastOneTexelPerPixel) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(detailForFrame(Size(c.frameW, c.frameH), Size(c.designW, c.designH)), c.want)
        << c.frameW << " x " << c.frameH << " over " << c.designW << " x " << c.designH;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DetailForFrameTest,
    ::testing::Values(
        // The game's portrait design space, 1592 x 2816 points of one pixel each.
        FrameCase{1592, 2816, 1592, 2816, TextureDetail::Full},          // every pixel shows
        FrameCase{1592 * 2, 2816 * 2, 1592, 2816, TextureDetail::Full},  // larger still
        FrameCase{900, 1592, 1592, 2816, TextureDetail::Full},           // 0.565 pixels per point
        FrameCase{797, 1409, 1592, 2816, TextureDetail::Full},           // just above half
        FrameCase{796, 1408, 1592, 2816, TextureDetail::Half},           // exactly half
        FrameCase{450, 796, 1592, 2816, TextureDetail::Half},            // 0.283
        FrameCase{399, 705, 1592, 2816, TextureDetail::Half},            // just above a quarter
        FrameCase{398, 704, 1592, 2816, TextureDetail::Quarter},         // exactly a quarter
        FrameCase{320, 480, 1592, 2816, TextureDetail::Quarter},         // a phone of old
        // Show-all takes the tighter side: a wide window is limited by its height.
        FrameCase{1920, 1080, 1592, 2816, TextureDetail::Half},    // 1080 / 2816 = 0.38
        FrameCase{300, 2816, 1592, 2816, TextureDetail::Quarter},  // 300 / 1592 = 0.19
        // A design space of another size (the engine's demo, 800 x 600).
        FrameCase{800, 600, 800, 600, TextureDetail::Full},
        FrameCase{400, 300, 800, 600, TextureDetail::Half},
        // Nothing to go by: keep everything.
        FrameCase{0, 0, 1592, 2816, TextureDetail::Full},
        FrameCase{450, 796, 0, 0, TextureDetail::Full}));

TEST(TextureDetailNamesTest, NamesAndDivisorsRoundTrip) {
    const struct {
        const char* name;
        TextureDetail detail;
        int divisor;
    } cases[] = {{"full", TextureDetail::Full, 1},
                 {"half", TextureDetail::Half, 2},
                 {"quarter", TextureDetail::Quarter, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detailNamed(c.name), c.detail);
        EXPECT_STREQ(detailName(c.detail), c.name);
        EXPECT_EQ(detailDivisor(c.detail), c.divisor);
    }
    for (const char* bad : {"", "Full", "auto", "eighth", "half "}) {
        EXPECT_FALSE(detailNamed(bad).has_value()) << '"' << bad << '"';
    }
    // Stored sides round up, so the stored image always covers the whole picture.
    EXPECT_EQ(storedSide(1592, TextureDetail::Half), 796);
    EXPECT_EQ(storedSide(873, TextureDetail::Half), 437);
    EXPECT_EQ(storedSide(873, TextureDetail::Quarter), 219);
    EXPECT_EQ(storedSide(3, TextureDetail::Quarter), 1);
    EXPECT_EQ(storedSide(873, TextureDetail::Full), 873);
}

// --- resampling --------------------------------------------------------------------------

using Pixels = std::vector<uint8_t>;

Pixels downscale(const Pixels& src, int w, int h, int outW, int outH) {
    Pixels out(static_cast<size_t>(outW) * outH * 4, 77);
    downscaleImage(src.data(), w, h, w * 4, out.data(), outW, outH, outW * 4);
    return out;
}

struct ResampleCase {
    const char* what;
    int w, h, outW, outH;
    Pixels src;   // w x h RGBA
    Pixels want;  // outW x outH RGBA
};

class DownscaleTest : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(DownscaleTest, AveragesTheAreaEachPixelCovers) {
    const ResampleCase& c = GetParam();
    const Pixels got = downscale(c.src, c.w, c.h, c.outW, c.outH);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(int(got[i]), int(c.want[i]), 1) << c.what << ": byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownscaleTest,
    ::testing::Values(
        ResampleCase{"a flat colour stays",
                     2,
                     2,
                     1,
                     1,
                     {10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255},
                     {10, 20, 30, 255}},
        ResampleCase{"four colours average",
                     2,
                     2,
                     1,
                     1,
                     {0, 0, 0, 255, 200, 0, 0, 255, 0, 100, 0, 255, 0, 0, 40, 255},
                     {50, 25, 10, 255}},
        // An edge against transparency keeps its colour and halves its alpha: averaging the
        // straight colours would pull it towards the invisible black beside it.
        ResampleCase{"transparent neighbours do not darken",
                     2,
                     1,
                     1,
                     1,
                     {255, 0, 0, 255, 0, 0, 0, 0},
                     {255, 0, 0, 128}},
        ResampleCase{"half-transparent weighs less",
                     2,
                     1,
                     1,
                     1,
                     {255, 255, 255, 64, 0, 0, 0, 192},
                     {64, 64, 64, 128}},
        ResampleCase{"all transparent is zero", 2, 2, 1, 1, Pixels(16, 0), {0, 0, 0, 0}},
        // 5 -> 2: each output pixel covers two and a half source pixels, the middle one
        // split between them.
        ResampleCase{"a ratio that is not whole splits the shared pixel",
                     5,
                     1,
                     2,
                     1,
                     {0, 0, 0, 255, 0, 0, 0, 255, 250, 0, 0, 255, 250, 0, 0, 255, 250, 0, 0, 255},
                     {50, 0, 0, 255, 250, 0, 0, 255}},
        // Rows keep to rows and columns to columns: no mixing of the top and bottom.
        ResampleCase{"rows stay apart",
                     2,
                     4,
                     1,
                     2,
                     {9,   9, 9, 255, 9,   9, 9, 255, 9,   9, 9, 255, 9,   9, 9, 255,  //
                      200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255},
                     {9, 9, 9, 255, 200, 0, 0, 255}}));

// --- frames keep their place and size ----------------------------------------------------

// The colour of the upright picture of each frame at (u, v), y down: two colours per frame
// (left and right half, or top and bottom for the turned one), so a frame drawn mirrored,
// turned the wrong way or shifted shows it.
struct PaintedFrame {
    FrameDesc record;
    Rgba first, second;
    bool splitVertically = false;  // first on top, else first on the left
};

std::vector<PaintedFrame> paintedFrames() {
    return {
        {{"plain.png", 0, 0, 16, 16}, {255, 0, 0}, {255, 255, 0}},
        // Trimmed: 16 x 8 of a 24 x 20 picture, its centre 4 right and 4 down of the middle.
        {{"trimmed.png", 20, 0, 16, 8, false, 4.0, -4.0, 24, 20}, {0, 200, 0}, {0, 0, 0}},
        // Stored turned: 8 x 16 upright, occupies 16 x 8 pixels.
        {{"turned.png", 40, 0, 8, 16, true}, {0, 0, 255}, {0, 255, 255}, true},
        {{"low.png", 0, 20, 24, 24}, {255, 0, 255}, {255, 255, 255}},
    };
}

Rgba atlasPixel(const std::vector<PaintedFrame>& frames, int x, int y) {
    for (const PaintedFrame& f : frames) {
        const FrameDesc& s = f.record;
        const int occW = s.rotated ? s.h : s.w, occH = s.rotated ? s.w : s.h;
        if (x < s.x || y < s.y || x >= s.x + occW || y >= s.y + occH) continue;
        // Upright (u, v) is stored at (x + h - 1 - v, y + u).
        const int u = s.rotated ? y - s.y : x - s.x;
        const int v = s.rotated ? s.h - 1 - (x - s.x) : y - s.y;
        const bool first = f.splitVertically ? v < s.h / 2 : u < s.w / 2;
        return first ? f.first : f.second;
    }
    return Rgba{0, 0, 0, 0};
}

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    [[nodiscard]] bool empty() const { return maxX < 0; }
};

class DetailAtlasTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        frames_ = paintedFrames();
        std::vector<FrameDesc> records;
        for (const auto& f : frames_) records.push_back(f.record);
        ASSERT_TRUE(rendertest::savePng(dir_.file("sheet.png"), 64, 48, [this](int x, int y) {
            return atlasPixel(frames_, x, y);
        }));
        ASSERT_TRUE(rendertest::writeAtlas(dir_.file("sheet.plist"), "sheet.png", 64, 48, records));
    }
    void TearDown() override {
        TextureCache::getInstance()->setDetailOverride(std::nullopt);
        RenderFixture::TearDown();
    }

    // Loads the atlas at a detail, places one sprite per frame at twice its size on a grey
    // ground and draws. Returns the texture the frames use.
    SdlTexture* drawAt(TextureDetail detail) {
        scene_->removeAllChildren();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setDetailOverride(detail);
        EXPECT_EQ(
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("sheet.plist")),
            int(frames_.size()));
        auto* ground = DrawNode::create();
        ground->drawSolidRect(Vec2(0, 0), Vec2(400, 400), Color4F(0.5f, 0.5f, 0.5f, 1));
        scene_->addChild(ground);
        for (size_t i = 0; i < frames_.size(); ++i) {
            Sprite* s = Sprite::createWithSpriteFrameName(frames_[i].record.name);
            EXPECT_NE(s, nullptr);
            if (!s) continue;
            s->setPosition(Vec2(80.f + 90.f * float(i % 3), 300.f - 150.f * float(i / 3)));
            s->setScale(2.f);
            scene_->addChild(s);
        }
        render();
        SpriteFrame* plain = SpriteFrameCache::getInstance()->findSpriteFrame("plain.png");
        return plain ? dynamic_cast<SdlTexture*>(plain->getTexture()) : nullptr;
    }

    // Where a colour shows on screen (pixels, y down).
    [[nodiscard]] Box boxOf(const Rgba& colour) const {
        Box b;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                Color4B c = backend().readPixel(x, y);
                if (std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) >
                    24)
                    continue;
                b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
            }
        }
        return b;
    }

    std::vector<PaintedFrame> frames_;
};

TEST_F(DetailAtlasTest, EveryFrameKeepsItsPlaceAndSizeOnScreen) {
    // The full-size picture: where each frame's two colours show.
    const SdlTexture* full = drawAt(TextureDetail::Full);
    ASSERT_NE(full, nullptr);
    std::vector<std::pair<Box, Box>> want;
    for (const auto& f : frames_) want.emplace_back(boxOf(f.first), boxOf(f.second));
    const Size spriteSize =
        Sprite::createWithSpriteFrameName("trimmed.png")->getContentSize();  // untrimmed, points

    for (TextureDetail detail : {TextureDetail::Half, TextureDetail::Quarter}) {
        SCOPED_TRACE(detailName(detail));
        SdlTexture* t = drawAt(detail);
        ASSERT_NE(t, nullptr);
        // The texture tells its image's size and stores fewer pixels.
        EXPECT_EQ(t->getDetail(), detail);
        EXPECT_EQ(t->getPixelsWide(), 64);
        EXPECT_EQ(t->getPixelsHigh(), 48);
        EXPECT_EQ(t->getStoredPixelsWide(), 64 / detailDivisor(detail));
        EXPECT_EQ(t->getStoredPixelsHigh(), 48 / detailDivisor(detail));
        EXPECT_EQ(TextureCache::getInstance()->getTotalBytes(), t->getStoredBytes());
        // Frames and sprites keep their sizes in pixels and points.
        SpriteFrame* trimmed = SpriteFrameCache::getInstance()->findSpriteFrame("trimmed.png");
        EXPECT_EQ(trimmed->getRectInPixels(), Rect(20, 0, 16, 8));
        EXPECT_EQ(Sprite::createWithSpriteFrameName("trimmed.png")->getContentSize(), spriteSize);
        // On screen: every colour of every frame covers the same pixels as at full size.
        for (size_t i = 0; i < frames_.size(); ++i) {
            SCOPED_TRACE(frames_[i].record.name);
            const Box first = boxOf(frames_[i].first), second = boxOf(frames_[i].second);
            for (const auto& [got, expected] :
                 {std::pair{first, want[i].first}, std::pair{second, want[i].second}}) {
                ASSERT_FALSE(expected.empty());
                EXPECT_EQ(got.minX, expected.minX);
                EXPECT_EQ(got.maxX, expected.maxX);
                EXPECT_EQ(got.minY, expected.minY);
                EXPECT_EQ(got.maxY, expected.maxY);
            }
        }
    }
}

TEST_F(DetailAtlasTest, ReadingAPixelFindsTheStoredOneCoveringIt) {
    SdlTexture* t = drawAt(TextureDetail::Quarter);
    ASSERT_NE(t, nullptr);
    // Pixel reads take the image's own coordinates at every detail.
    const struct {
        int x, y;
        Rgba want;
    } cases[] = {{1, 1, {255, 0, 0}},       {14, 14, {255, 255, 0}}, {2, 30, {255, 0, 255}},
                 {22, 42, {255, 255, 255}}, {41, 1, {0, 255, 255}},  {54, 6, {0, 0, 255}}};
    for (const auto& c : cases) {
        Color4B got;
        ASSERT_TRUE(t->readPixel(c.x, c.y, got)) << c.x << "," << c.y;
        EXPECT_TRUE(rendertest::near(Rgba{got.r, got.g, got.b, got.a}, c.want))
            << c.x << "," << c.y;
    }
    Color4B out;
    EXPECT_FALSE(t->readPixel(64, 0, out));
    EXPECT_FALSE(t->readPixel(0, 48, out));
}

// The cache follows the frame: shrinking the director's frame past a threshold brings the
// cached textures down at the next frame start, growing brings them back.
TEST_F(DetailAtlasTest, ResizingTheFrameChangesTheDetailOfCachedTextures) {
    auto* director = Director::getInstance();
    ASSERT_EQ(director->getDesignResolutionSize(), Size(400, 400));
    SdlTexture* t = TextureCache::getInstance()->addImage(dir_.file("sheet.png"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->getDetail(), TextureDetail::Full);
    const struct {
        float frame;
        TextureDetail want;
        size_t bytes;
    } steps[] = {{200, TextureDetail::Half, 32u * 24u * 4u},
                 {90, TextureDetail::Quarter, 16u * 12u * 4u},
                 {400, TextureDetail::Full, 64u * 48u * 4u}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.frame);
        director->setFrameSize(s.frame, s.frame);
        EXPECT_EQ(TextureCache::getInstance()->getDetail(), s.want);
        TextureCache::getInstance()->updateDetail();
        EXPECT_EQ(t->getDetail(), s.want);
        EXPECT_EQ(TextureCache::getInstance()->getTotalBytes(), s.bytes);
        Color4B c;
        ASSERT_TRUE(t->readPixel(2, 2, c));  // decoded again at the new detail
        EXPECT_TRUE(rendertest::near(Rgba{c.r, c.g, c.b, c.a}, Rgba{255, 0, 0}));
        EXPECT_EQ(t->getPixelsWide(), 64);
    }
    // An override wins over the frame.
    TextureCache::getInstance()->setDetailOverride(TextureDetail::Quarter);
    TextureCache::getInstance()->updateDetail();
    EXPECT_EQ(t->getDetail(), TextureDetail::Quarter);
}

// Generated pixels (text, particles' dots) have no file to decode again and stay whole.
TEST_F(DetailAtlasTest, GeneratedTexturesStayFull) {
    const uint8_t rgba[16] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    SdlTexture* t = SdlTexture::createWithPixels(2, 2, rgba);
    ASSERT_NE(t, nullptr);
    t->setDetail(TextureDetail::Quarter);
    EXPECT_EQ(t->getDetail(), TextureDetail::Full);
    Color4B c;
    ASSERT_TRUE(t->readPixel(1, 1, c));
    EXPECT_EQ(c.r, 10);
}

}  // namespace

// --- decoding on first use -----------------------------------------------------------------

class FirstUseTest : public rendertest::RenderFixture {};

// Images are sized from their headers and decoded only when drawn or read.
TEST_F(FirstUseTest, TexturesDecodeWhenFirstDrawn) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("p.png"), 30, 20, [](int, int) {
        return Rgba{10, 200, 30, 255};
    }));
    SDL_Surface* photo = rendertest::makeImage(44, 28, [](int, int) { return Rgba{200, 60, 20}; });
    ASSERT_EQ(IMG_SaveJPG(photo, dir_.file("j.jpg").c_str(), 90), 0);
    SDL_FreeSurface(photo);
    const struct {
        const char* file;
        int w, h;
        Rgba colour;
        bool draw;  // drawn by a sprite, else read
    } cases[] = {{"p.png", 30, 20, {10, 200, 30}, true}, {"j.jpg", 44, 28, {200, 60, 20}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SdlTexture* t = TextureCache::getInstance()->addImage(dir_.file(c.file));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), c.w);
        EXPECT_EQ(t->getPixelsHigh(), c.h);
        EXPECT_FALSE(t->hasPixels());
        if (c.draw) {
            Sprite* s = Sprite::createWithTexture(t);
            s->setPosition(Vec2(200, 200));
            scene_->addChild(s);
            render();
            EXPECT_TRUE(rendertest::near(pixelAt({200, 200}), c.colour, 12));
        } else {
            Color4B got;
            ASSERT_TRUE(t->readPixel(3, 3, got));
            EXPECT_TRUE(rendertest::near(Rgba{got.r, got.g, got.b}, c.colour, 12));
        }
        EXPECT_TRUE(t->hasPixels());
    }
}

// A file whose header is whole but whose pixels are cut off loads (its size is known), says
// once that it cannot be decoded when first drawn, and draws nothing from then on.
TEST_F(FirstUseTest, ADamagedImageSaysSoOnceAndDrawsNothing) {
    ASSERT_TRUE(rendertest::savePng(dir_.file("whole.png"), 64, 64, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 9, 255};
    }));
    std::string bytes = FileUtils::getInstance()->getStringFromFile(dir_.file("whole.png"));
    ASSERT_GT(bytes.size(), 60u);
    ASSERT_TRUE(
        FileUtils::getInstance()->writeStringToFile(bytes.substr(0, 50), dir_.file("cut.png")));
    SdlTexture* t = TextureCache::getInstance()->addImage(dir_.file("cut.png"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 64);
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(Vec2(200, 200));
    scene_->addChild(s);
    auto* ground = DrawNode::create();
    ground->drawSolidRect(Vec2(0, 0), Vec2(400, 400), Color4F(0, 0, 1, 1));
    scene_->addChild(ground, -1);
    engine::testing::LogCapture capture;
    for (int i = 0; i < 3; ++i) render();
    EXPECT_EQ(capture.count("cut.png"), 1);
    EXPECT_TRUE(rendertest::near(pixelAt({200, 200}), Rgba{0, 0, 255}));
    Color4B c;
    EXPECT_FALSE(t->readPixel(1, 1, c));
}

// --- the game's art at a small window ----------------------------------------------------

// A screen of the generated art (a background, the heads-up display cut from its mock-up,
// and a board of pieces) drawn headless at 450 x 796, the smallest window the game is
// played in, with every pixel of the art kept and at the detail the frame asks for (half).
class DetailScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        TextureCache::getInstance()->setDetailOverride(std::nullopt);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }

    // Draws the screen at a detail (nothing: the frame's choice), everything moved by `shift`
    // design points, and returns its RGB bytes. Fails the test when the art is missing.
    std::vector<uint8_t> screen(std::optional<TextureDetail> detail, Vec2 shift = Vec2()) {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setDetailOverride(detail);
        Scene* scene = Scene::create();
        const Vec2 centre(796, 1408);
        Sprite* background = Sprite::create("backgrounds/background_moon.jpg");
        EXPECT_NE(background, nullptr);
        if (!background) return {};
        background->setPosition(centre + shift);
        scene->addChild(background);
        auto* frames = SpriteFrameCache::getInstance();
        EXPECT_GT(frames->addSpriteFramesWithFile("ui/ui.plist"), 0);
        EXPECT_GT(frames->addSpriteFramesWithFile("items.plist"), 0);
        // The mock-up's frames keep their place on the 1592 x 2816 screen: shown at the
        // centre they land where the mock-up has them.
        for (const char* name :
             {"hud_booster_bar.png", "hud_score_bar.png", "hud_goals_panel.png"}) {
            Sprite* s = Sprite::createWithSpriteFrameName(name);
            EXPECT_NE(s, nullptr) << name;
            if (!s) continue;
            s->setPosition(centre + shift);
            scene->addChild(s);
        }
        // Pieces on a 7 x 7 board of 168-point cells, each on a base.
        const char* pieces[] = {"obj_31.png", "obj_34.png", "obj_35.png", "obj_41.png"};
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                const Vec2 at(columnX(col), 700.f + 168.f * float(row));
                for (const char* name : {"base_01.png", pieces[(row * 7 + col) % 4]}) {
                    Sprite* s = Sprite::createWithSpriteFrameName(name);
                    EXPECT_NE(s, nullptr) << name;
                    if (!s) continue;
                    s->setPosition(at + shift);
                    scene->addChild(s);
                }
            }
        }
        harness_.runScene(scene);
        backend_.renderFrame();
        std::vector<uint8_t> rgb;
        rgb.reserve(450 * 796 * 3);
        for (int y = 0; y < 796; ++y) {
            for (int x = 0; x < 450; ++x) {
                Color4B c = backend_.readPixel(x, y);
                rgb.insert(rgb.end(), {c.r, c.g, c.b});
            }
        }
        return rgb;
    }
    static float columnX(int col) { return 796.f + 168.f * float(col - 3); }

    engine::testing::Harness harness_{Size(450, 796), Size(1592, 2816)};
    HeadlessBackend backend_{450, 796};
};

// How far two pictures are apart: the mean absolute difference of the colour channels
// (0..255), and the peak signal-to-noise ratio in decibels (higher is closer).
struct Difference {
    double meanAbs = 0;
    double psnr = 0;
};

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    if (a.size() != b.size() || a.empty()) return Difference{255, 0};
    double sumAbs = 0, sumSq = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double e = double(a[i]) - double(b[i]);
        sumAbs += std::fabs(e);
        sumSq += e * e;
    }
    d.meanAbs = sumAbs / double(a.size());
    const double mse = sumSq / double(a.size());
    d.psnr = mse > 0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;
    return d;
}

TEST_F(DetailScreenshotTest, HalfDetailLooksLikeFullDetailAtTheSmallWindow) {
    const std::vector<uint8_t> full = screen(TextureDetail::Full);
    const size_t fullBytes = TextureCache::getInstance()->getTotalBytes();
    const std::vector<uint8_t> chosen = screen(std::nullopt);
    ASSERT_EQ(TextureCache::getInstance()->getDetail(), TextureDetail::Half);
    // Half the pixels each way: a quarter of the memory (rounding up odd sides).
    EXPECT_LT(TextureCache::getInstance()->getTotalBytes(), fullBytes / 3);

    const Difference detail = compare(full, chosen);
    RecordProperty("meanAbsDifference", std::to_string(detail.meanAbs));
    RecordProperty("psnrDb", std::to_string(detail.psnr));
    EXPECT_LT(detail.meanAbs, 2.0);
    EXPECT_GT(detail.psnr, 30.0);

    // The measure sees a real fault: the full-detail screen drawn one pixel (3.5 points) off
    // is much further from the original than the half-detail one.
    const Difference shifted = compare(full, screen(TextureDetail::Full, Vec2(3.5f, 0)));
    EXPECT_GT(shifted.meanAbs, 2 * detail.meanAbs);
    EXPECT_LT(shifted.psnr, detail.psnr - 3);
    std::printf(
        "detail on vs off: mean |difference| %.2f / 255, PSNR %.1f dB; one pixel off: "
        "%.2f, %.1f dB\n",
        detail.meanAbs, detail.psnr, shifted.meanAbs, shifted.psnr);
}
