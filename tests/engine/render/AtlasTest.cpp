// The atlas loader, the frame cache and frame changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/testing/LogCapture.h"

using namespace engine;
using rendertest::FrameDesc;
using rendertest::Rgba;

namespace {

// Writes small PNG textures and plist atlases into a temporary folder, loads them through the
// shared SpriteFrameCache and compares the cached frames with what was written. AtlasTest keeps
// its frame descriptions in frames_, so one list serves both as input to the writer and as the
// expected result. BrokenAtlasTest takes whole plist texts as parameters and checks how many
// frames survive and that damage is logged. A LogCapture has to be alive before the call whose
// messages a test counts. The last tests load a stored atlas with a huge coordinate and a folder
// of sample files.
class AtlasTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The sheet is 64 x 32, large enough for all three frames: the turned one starts at x 30
        // and reaches 30 + 20 = 50.
        ASSERT_TRUE(rendertest::savePng(dir_.file("sheet.png"), 64, 32, [](int, int) {
            return Rgba{255, 255, 255, 255};
        }));
        // The three records cover a plain frame, a trimmed one with an offset and a larger source
        // size, and a rotated one. A rotated frame is described by its upright size, 12 x 20,
        // although its area in the sheet has the sides swapped.
        frames_ = {
            {"plain.png", 0, 0, 16, 8},
            {"trimmed.png", 16, 0, 10, 6, false, 3.5, -2.0, 40, 30},
            {"turned.png", 30, 0, 12, 20, true, 0, 0, 12, 20},  // occupies 20 x 12
        };
        ASSERT_TRUE(rendertest::writeAtlas(dir_.file("sheet.plist"), "sheet.png", 64, 32, frames_));
    }
    std::vector<FrameDesc> frames_;
};

TEST_F(AtlasTest, ReadsEveryRecordOfTheFile) {
    auto* cache = SpriteFrameCache::getInstance();
    // The return value counts the frames this call added, not the frames in the cache; loading the
    // same file again gives 0 in the next test.
    EXPECT_EQ(cache->addSpriteFramesWithFile(dir_.file("sheet.plist")), 3);
    for (const auto& want : frames_) {
        SCOPED_TRACE(want.name);
        SpriteFrame* f = cache->getSpriteFrameByName(want.name);
        ASSERT_NE(f, nullptr);
        // The rectangle keeps the upright width and height even for turned.png, so code that reads
        // the texture must swap them itself when isRotated is true.
        EXPECT_EQ(f->getRectInPixels(),
                  Rect(float(want.x), float(want.y), float(want.w), float(want.h)));
        EXPECT_EQ(f->isRotated(), want.rotated);
        EXPECT_FLOAT_EQ(f->getOffsetInPixels().x, float(want.offsetX));
        EXPECT_FLOAT_EQ(f->getOffsetInPixels().y, float(want.offsetY));
        // A source size of 0 in the description means untrimmed, and the frame then reports its
        // own size: plain.png gives 16 x 8, trimmed.png 40 x 30.
        EXPECT_FLOAT_EQ(f->getOriginalSizeInPixels().width,
                        float(want.sourceW ? want.sourceW : want.w));
        EXPECT_FLOAT_EQ(f->getOriginalSizeInPixels().height,
                        float(want.sourceH ? want.sourceH : want.h));
        ASSERT_NE(f->getTexture(), nullptr);
        // Each frame must refer to the whole sheet, so the texture size is 64 x 32 and not the
        // size of the frame.
        EXPECT_EQ(f->getTexture()->getPixelsWide(), 64);
        EXPECT_EQ(f->getTexture()->getPixelsHigh(), 32);
    }
}

TEST_F(AtlasTest, AddingTwiceIsHarmless) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_EQ(cache->addSpriteFramesWithFile(dir_.file("sheet.plist")), 3);
    SpriteFrame* before = cache->getSpriteFrameByName("trimmed.png");
    before->setOffsetInPixels(Vec2(0, 0));  // a fitted frame must stay fitted
    EXPECT_EQ(cache->addSpriteFramesWithFile(dir_.file("sheet.plist")), 0);
    // The same pointer must come back, because code that already holds the frame would otherwise
    // keep one the cache no longer hands out.
    EXPECT_EQ(cache->getSpriteFrameByName("trimmed.png"), before);
    EXPECT_EQ(before->getOffsetInPixels(), Vec2(0, 0));
    EXPECT_EQ(cache->getFrameCount(), 3u);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(dir_.file("sheet.plist")));
}

TEST_F(AtlasTest, MissingFrameIsNullWithOneLogLine) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("sheet.plist"));
    // Capture starts after the atlas is loaded, so messages from loading cannot enter the count.
    engine::testing::LogCapture capture;
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nope.png"), nullptr);
    // Two failed lookups of one name give a single line, which keeps a lookup repeated on every
    // frame from flooding the log.
    EXPECT_EQ(capture.count("nope.png"), 1);
    // The sprite factory passes the miss on as null instead of making an empty sprite, so callers
    // have to check its result.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
}

TEST_F(AtlasTest, MissingAtlasFileLogsOnce) {
    engine::testing::LogCapture capture;
    // The failed load is repeated to show that each attempt returns 0 while only the first one is
    // logged.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/none-such.plist"),
                  0);
    }
    EXPECT_EQ(capture.count("none-such.plist"), 1);
}

TEST_F(AtlasTest, PointsFollowTheContentScaleFactor) {
    // The factor is set before loading. With 2 pixels to a point, the 40 x 30 source becomes 20 x
    // 15 points, the offset (3.5, -2) becomes (1.75, -1) and the rectangle (16, 0, 10, 6) becomes
    // (8, 0, 5, 3).
    Director::getInstance()->setContentScaleFactor(2.0f);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("sheet.plist"));
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getOriginalSize(), Size(20, 15));
    EXPECT_FLOAT_EQ(f->getOffset().x, 1.75f);
    EXPECT_FLOAT_EQ(f->getOffset().y, -1.0f);
    EXPECT_EQ(f->getRect(), Rect(8, 0, 5, 3));

    Sprite* s = Sprite::createWithSpriteFrame(f);
    // A sprite takes the untrimmed size as its content size, 20 x 15, not the 5 x 3 of the visible
    // part, so trimming an image does not change layout.
    EXPECT_EQ(s->getContentSize(), Size(20, 15));
}

TEST_F(AtlasTest, FrameChangesInPointsAndPixelsStayInStep) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("sheet.plist"));
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(f, nullptr);

    // Each setter is checked through the getter of the other unit. At factor 2, (5, -6) points
    // must read back as (10, -12) pixels.
    f->setOffset(Vec2(5, -6));
    EXPECT_EQ(f->getOffsetInPixels(), Vec2(10, -12));
    f->setOffsetInPixels(Vec2(0, 0));
    EXPECT_EQ(f->getOffset(), Vec2(0, 0));
    f->setOriginalSize(Size(5, 3));
    EXPECT_EQ(f->getOriginalSizeInPixels(), Size(10, 6));
    // Fits the source size to the visible rectangle, 10 x 6 pixels. With the offset already zero,
    // the frame now acts as if it had not been trimmed.
    f->setOriginalSizeInPixels(Size(f->getRectInPixels().size));
    EXPECT_EQ(f->getOriginalSize(), Size(5, 3));

    // A sprite made after the change takes the new untrimmed size and offset.
    Sprite* s = Sprite::createWithSpriteFrame(f);
    EXPECT_EQ(s->getContentSize(), Size(5, 3));
    Vec2 q[4];
    s->getQuadCorners(q);
    // Corners 0 and 2 lie diagonally opposite. They span exactly the content size only if both the
    // new source size and the zero offset reached the sprite; the old offset would shift the quad.
    EXPECT_EQ(q[0], Vec2(0, 0));
    EXPECT_EQ(q[2], Vec2(5, 3));
}

// One damaged or unusual atlas. The label is printed on failure, since the generated test names
// hold just the case index.
struct BrokenAtlasCase {
    const char* label;
    std::string text;  // file content
    // Number of frames that must still load; a value below 2 also means that at least one log line
    // is expected.
    int expectedFrames;
};

class BrokenAtlasTest : public rendertest::RenderFixture,
                        public ::testing::WithParamInterface<BrokenAtlasCase> {};

TEST_P(BrokenAtlasTest, LoadsWhatIsUsableAndNeverCrashes) {
    // A 16 x 16 texture sets the bounds for the frames: the one named outside starts at x 10 and
    // is 10 wide, so it would end at 20.
    ASSERT_TRUE(rendertest::savePng(dir_.file("t.png"), 16, 16, [](int, int) {
        return Rgba{1, 2, 3, 255};
    }));
    const auto& c = GetParam();
    std::string path = dir_.file("broken.plist");
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(c.text, path));
    engine::testing::LogCapture capture;
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path), c.expectedFrames)
        << c.label;
    // The one case that expects 2 frames has nothing wrong with it, so no message is demanded
    // there. All the others lose a frame or the whole atlas and must say so.
    if (c.expectedFrames < 2) {
        EXPECT_GE(capture.lines().size(), 1u) << c.label;
    }
}

// Leaves the plist and its outer dict open; each case that uses it adds its own content and the
// closing tags.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
const std::string kMeta =
    "<key>metadata</key><dict><key>texture</key><string>t.png</string></dict>";
// Inserts name and body without escaping, so neither may contain stray XML characters.
std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}
// A 4 x 4 frame at the origin, inside the 16 x 16 texture. Cases append one bad field to it, so
// that this field alone can be the reason for skipping the frame.
const std::string kGood =
    "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>4</integer><key>h</key><integer>4</integer>";

// In the range case, 3e9 exceeds the int limit of 2147483647, and 1e39 exceeds the float limit of
// about 3.4e38 although a double holds it. In the last case the frame named strings has no y or h
// and still counts, so a missing field alone does not make a frame damaged.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAtlasTest,
    ::testing::Values(
        BrokenAtlasCase{"not a plist", "hello", 0},
        BrokenAtlasCase{"no frames", kHead + kMeta + "</dict></plist>", 0},
        BrokenAtlasCase{"frames not a dict",
                        kHead + kMeta + "<key>frames</key><string>x</string></dict></plist>", 0},
        BrokenAtlasCase{"missing texture",
                        kHead +
                            "<key>metadata</key><dict><key>texture</key><string>gone.png</string>"
                            "</dict><key>frames</key><dict>" +
                            frame("a", kGood) + "</dict></dict></plist>",
                        0},
        BrokenAtlasCase{"texture outside the folder",
                        kHead +
                            "<key>metadata</key><dict><key>texture</key><string>../t.png</string>"
                            "</dict><key>frames</key><dict>" +
                            frame("a", kGood) + "</dict></dict></plist>",
                        0},
        BrokenAtlasCase{
            "one good, one outside the texture, one negative, one not a dict",
            kHead + kMeta + "<key>frames</key><dict>" + frame("good", kGood) +
                frame("outside",
                      "<key>x</key><integer>10</integer><key>w</key><integer>10</integer>"
                      "<key>h</key><integer>2</integer>") +
                frame("negative", "<key>w</key><integer>-4</integer>") +
                "<key>odd</key><string>x</string>" + "</dict></dict></plist>",
            1},
        // Numbers far outside the int range were converted before the range check (undefined
        // behaviour): each field on its own, beside a good frame that still loads.
        BrokenAtlasCase{
            "numbers beyond the int and float ranges",
            kHead + kMeta + "<key>frames</key><dict>" + frame("good", kGood) +
                frame("x",
                      "<key>x</key><real>1e10</real><key>w</key><integer>1</integer>"
                      "<key>h</key><integer>1</integer>") +
                frame("y",
                      "<key>y</key><real>-1e10</real><key>w</key><integer>1</integer>"
                      "<key>h</key><integer>1</integer>") +
                frame("w", "<key>w</key><real>3e9</real><key>h</key><integer>1</integer>") +
                frame("sourceH", kGood + "<key>sourceH</key><real>-1e300</real>") +
                frame("offsetX", kGood + "<key>offsetX</key><real>1e300</real>") +
                frame("offsetY", kGood + "<key>offsetY</key><real>-1e39</real>") +
                frame("big", "<key>w</key><integer>9223372036854775807</integer>") +
                "</dict></dict></plist>",
            1},
        BrokenAtlasCase{"numbers as reals and strings",
                        kHead + kMeta + "<key>frames</key><dict>" +
                            frame("reals",
                                  "<key>x</key><real>1.0</real><key>y</key><real>1</real>"
                                  "<key>w</key><real>3</real><key>h</key><real>3</real>") +
                            frame("strings",
                                  "<key>x</key><string>1</string><key>w</key>"
                                  "<string>4</string>") +
                            "</dict></dict></plist>",
                        2}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

// The atlas of the repro (a coordinate of 1e10), with a texture beside it so that its frame is
// read: the frame is skipped with one line.
TEST_F(AtlasTest, HugeCoordinateOfTheReproIsSkipped) {
    const std::string repro =
        std::string(VANTILE_TEST_FIXTURES) + "/repros/atlas_huge_coordinate.plist";
    ASSERT_TRUE(std::filesystem::exists(repro));
    // The plist is copied so that its texture can be written beside it in the temporary folder,
    // leaving the fixtures folder unchanged.
    std::filesystem::copy_file(repro, dir_.file("huge.plist"));
    ASSERT_TRUE(rendertest::savePng(dir_.file("huge.png"), 16, 16, [](int, int) {
        return Rgba{1, 2, 3, 255};
    }));
    engine::testing::LogCapture capture;
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir_.file("huge.plist")), 0);
    // The count alone does not show which names are cached, so the skipped frame is also looked
    // up.
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("a.png"), nullptr);
    EXPECT_EQ(capture.count("skipped 1 damaged frame"), 1);
}

TEST_F(AtlasTest, SurvivesEveryCorpusFile) {
    std::filesystem::path corpus = std::filesystem::path(VANTILE_CORPORA_DIR) / "plist";
    // The results of the loads are not checked: sample files may be good or bad, and the test
    // passes if every load returns.
    engine::testing::LogCapture quiet;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry.path().string());
    }
    // An empty folder would otherwise let the test pass without loading anything.
    EXPECT_GT(files, 0);
}

}  // namespace
