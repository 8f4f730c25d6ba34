// Labels: text, size, lines, alignment, shadow, fallback fonts and the text cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/SdlTexture.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

namespace {

// Builds real labels from a TrueType font and judges them by reported sizes, texture pointers and
// pixel alpha. Some tests only query a label, so they never add it to the scene. Those that check
// drawing attach the label to the fixture's scene, call render() and read the offscreen frame
// back. Text-cache state outlives a single test, so the test that counts rasterisations clears it
// first.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Adds a column scan to the render fixture, so alignment can be checked on the label's own texture
// without drawing a scene.
class LabelTest : public rendertest::RenderFixture {
protected:
    // Leftmost and rightmost columns with ink in the label's design-scale texture.
    static std::pair<int, int> inkColumns(Label* l) {
        // The texture is fetched anew on each call, so a scan after an alignment change sees the
        // new layout. A missing texture, or one without ink, gives {-1, -1}.
        SdlTexture* t = l->getTexture();
        int lo = -1, hi = -1;
        if (!t) return {lo, hi};
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            for (int y = 0; y < t->getPixelsHigh(); ++y) {
                Color4B c;
                // The alpha threshold skips the faint antialiased rim of the glyphs. One hit
                // settles a column: ink in columns 3 to 7 sets lo once at 3 and moves hi along to
                // 7.
                if (t->readPixel(x, y, c) && c.a > 64) {
                    if (lo < 0) lo = x;
                    hi = x;
                    break;
                }
            }
        }
        return {lo, hi};
    }
};

TEST_F(LabelTest, TextIsReadableByTheHarness) {
    Label* l = Label::createWithTTF("Level 12", kFont, 40);
    ASSERT_NE(l, nullptr);
    l->setName("title");
    scene_->addChild(l);
    EXPECT_EQ(engine::testing::Harness::textOf(harness_.findByName("title")), "Level 12");
    l->setString("Level 13");
    // Lookup by text must see the new string and return the very same label object, not a copy.
    EXPECT_EQ(harness_.findByText("Level 13"), l);
}

TEST_F(LabelTest, SizeFollowsTextFontSizeAndLines) {
    Label* shortText = Label::createWithTTF("ab", kFont, 40);
    Label* longText = Label::createWithTTF("abababab", kFont, 40);
    Label* bigger = Label::createWithTTF("ab", kFont, 80);
    Label* twoLines = Label::createWithTTF("ab\nab", kFont, 40);
    EXPECT_GT(shortText->getContentSize().width, 0);
    // The long text repeats "ab" four times, so it should be about four times as wide. Asking for
    // three leaves room for rounding and glyph bearings.
    EXPECT_GT(longText->getContentSize().width, 3 * shortText->getContentSize().width);
    EXPECT_NEAR(bigger->getContentSize().height, 2 * shortText->getContentSize().height, 4);
    EXPECT_GT(twoLines->getContentSize().height, 1.8f * shortText->getContentSize().height);
    EXPECT_EQ(twoLines->getStringNumLines(), 2);
    // The width is that of the widest line, and both lines are "ab", so a line break must not
    // change it.
    EXPECT_FLOAT_EQ(twoLines->getContentSize().width, shortText->getContentSize().width);
}

TEST_F(LabelTest, LineSpacingAddsBetweenLines) {
    Label* tight = Label::createWithTTF("a\nb\nc", kFont, 30);
    Label* loose = Label::createWithTTF("a\nb\nc", kFont, 30);
    loose->setLineSpacing(10);
    // Three lines have two gaps, so a spacing of 10 adds 20 in total and nothing after the last
    // line.
    EXPECT_NEAR(loose->getContentSize().height - tight->getContentSize().height, 20, 1);
    Label* negative = Label::createWithTTF("a\nb\nc", kFont, 30);
    negative->setLineSpacing(-12.5f);
    // Two gaps of -12.5 take away 25, so the label must end up more than 20 shorter. The fraction
    // also covers spacing that is not a whole number.
    EXPECT_LT(negative->getContentSize().height, tight->getContentSize().height - 20);
}

TEST_F(LabelTest, FixedDimensionsWrapAndAlign) {
    Label* l = Label::createWithTTF("one two three four five six", kFont, 30, Size(200, 300),
                                    TextHAlignment::Left, TextVAlignment::Top);
    EXPECT_EQ(l->getContentSize(), Size(200, 300));
    EXPECT_GE(l->getStringNumLines(), 2);
    auto [leftLo, leftHi] = inkColumns(l);
    l->setHorizontalAlignment(TextHAlignment::Right);
    auto [rightLo, rightHi] = inkColumns(l);
    l->setHorizontalAlignment(TextHAlignment::Center);
    auto [midLo, midHi] = inkColumns(l);
    // The box is 200 wide, so columns run from 0 to 199. Left-aligned ink must start near 0 and
    // right-aligned ink must end near 199.
    EXPECT_LT(leftLo, 5);
    EXPECT_GT(rightHi, 194);
    EXPECT_GT(rightLo, leftLo);
    EXPECT_GT(midLo, leftLo);
    // With right or centred text the leftmost ink belongs to the widest line, so its start moves
    // right from left to centre to right alignment.
    EXPECT_LT(midLo, rightLo);
}

TEST_F(LabelTest, VerticalAlignmentMovesTheBlock) {
    auto firstInkRow = [](Label* l) {
        SdlTexture* t = l->getTexture();
        // Rows are the outer loop, so the first hit is the topmost row with ink.
        for (int y = 0; y < t->getPixelsHigh(); ++y)
            for (int x = 0; x < t->getPixelsWide(); ++x) {
                Color4B c;
                if (t->readPixel(x, y, c) && c.a > 64) return y;
            }
        return -1;
    };
    Label* l = Label::createWithTTF("Hi", kFont, 30, Size(100, 200), TextHAlignment::Center,
                                    TextVAlignment::Top);
    int top = firstInkRow(l);
    l->setVerticalAlignment(TextVAlignment::Center);
    int centre = firstInkRow(l);
    l->setVerticalAlignment(TextVAlignment::Bottom);
    int bottom = firstInkRow(l);
    EXPECT_LT(top, 20);
    // The free height is split between the alignments: a 40 high line in the 200 high box leaves
    // 160, so each step moves the text about 80. A gap of 50 is well within that.
    EXPECT_GT(centre, top + 50);
    EXPECT_GT(bottom, centre + 50);
}

TEST_F(LabelTest, ShadowWidensByItsOffsetAndKeepsItsSettings) {
    Label* plain = Label::createWithTTF("Shadow", kFont, 40);
    Label* shadowed = Label::createWithTTF("Shadow", kFont, 40);
    shadowed->enableShadow(Color4B(9, 0, 80, 60), Size(4, -4), 0);
    EXPECT_TRUE(shadowed->isShadowEnabled());
    EXPECT_EQ(shadowed->getShadowColor(), Color4B(9, 0, 80, 60));
    EXPECT_EQ(shadowed->getShadowOffset(), Size(4, -4));
    // Each side grows by the size of the offset whatever its sign: the -4 in height also adds 4.
    EXPECT_FLOAT_EQ(shadowed->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_FLOAT_EQ(shadowed->getContentSize().height, plain->getContentSize().height + 4);
}

TEST_F(LabelTest, UnderlineAndUtf8ChangeTheInk) {
    Label* a = Label::createWithTTF("Privacy Policy", kFont, 40);
    Label* b = Label::createWithTTF("Privacy Policy", kFont, 40);
    b->enableUnderline();
    EXPECT_TRUE(b->isUnderlined());
    // The two labels differ only in the underline, so distinct textures show that it counts when
    // deciding whether text can be shared.
    EXPECT_NE(a->getTexture(), b->getTexture());
    Label* ascii = Label::createWithTTF("zazolc", kFont, 40);
    // Six letters in ten bytes, since four of them take two bytes each in UTF-8.
    Label* polish = Label::createWithTTF("zażółć", kFont, 40);
    EXPECT_GT(polish->getContentSize().width, 0);
    EXPECT_NE(ascii->getTexture(), polish->getTexture());
}

TEST_F(LabelTest, EqualLabelsShareOneRasterisation) {
    Label::clearTextCache();
    // Read after the clear and used as a starting point, so rasterisations done by earlier tests
    // do not matter.
    size_t before = Label::getRasterizeCount();
    Label* a = Label::createWithTTF("cached text", kFont, 33);
    Label* b = Label::createWithTTF("cached text", kFont, 33);
    // Both textures are requested before the count is checked, so the work for both labels is done
    // by then.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(Label::getRasterizeCount(), before + 1);
    a->setString("cached text");  // unchanged: nothing to do
    EXPECT_EQ(Label::getRasterizeCount(), before + 1);
}

TEST_F(LabelTest, AbsurdSizesAreClampedNotFatal) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Label* a = Label::createWithTTF("x", kFont, nan);
    Label* b = Label::createWithTTF("wide", kFont, 1e9f);
    Label* c = Label::createWithTTF("box", kFont, 20, Size(nan, -5));
    // Far wider than the 8192 limit checked below, by length and font size together.
    Label* d = Label::createWithTTF(std::string(5000, 'W'), kFont, 500);
    d->setLineSpacing(nan);
    d->enableShadow(Color4B(0, 0, 0, 255), Size(nan, 1e20f), 0);
    for (Label* l : {a, b, c, d}) {
        ASSERT_NE(l, nullptr);
        // A comparison with NaN is false, so this also fails if a NaN input leaks into the size.
        EXPECT_LE(l->getContentSize().width, 8192.f);
        EXPECT_LE(l->getContentSize().height, 8192.f);
        l->setPosition(200, 200);
        scene_->addChild(l);
    }
    render();
}

TEST_F(LabelTest, MissingFontLogsOnceAndFallsBack) {
    // Must exist before the first label is made, or the message would be missed.
    engine::testing::LogCapture capture;
    Label* a = Label::createWithTTF("still here", "fonts/none-such.ttf", 40);
    // A different size of the same missing path must not log again: the message is once per path,
    // not per size.
    Label* b = Label::createWithTTF("and here", "fonts/none-such.ttf", 20);
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_GT(b->getContentSize().width, 0);
    EXPECT_EQ(capture.count("none-such.ttf"), 1);
}

TEST_F(LabelTest, DrawsItsTextWhereItStands) {
    Label* l = Label::createWithTTF("MMMM", kFont, 60);
    l->setPosition(200, 200);
    scene_->addChild(l);
    render();
    // Some ink inside the label's box, none far outside it.
    Rect box = l->getBoundingBox();
    int ink = 0;
    // Every second point in each direction is enough to find ink, at a quarter of the reads.
    for (float x = box.getMinX(); x < box.getMaxX(); x += 2)
        for (float y = box.getMinY(); y < box.getMaxY(); y += 2)
            if (pixelAt({x, y}).r > 128) ++ink;
    EXPECT_GT(ink, 50);
    // Twenty points past the right edge and above the top the frame must still be empty.
    EXPECT_EQ(pixelAt({box.getMaxX() + 20, 200}).r, 0);
    EXPECT_EQ(pixelAt({200, box.getMaxY() + 20}).r, 0);
}

TEST_F(LabelTest, ABoxSetFromOutsidePlacesTheTextWithoutStretchingIt) {
    Label* l = Label::createWithTTF("WW", kFont, 40, Size::kZero, TextHAlignment::Center,
                                    TextVAlignment::Center);
    // Taken before a box is set, as the reference for the text's own size in the checks below.
    Size own = l->getContentSize();
    l->setContentSize(Size(300, 200));  // a title box from the layout
    EXPECT_EQ(l->getContentSize(), Size(300, 200));
    EXPECT_EQ(l->getTextSize(), own);
    l->setString("WWW");  // a new text keeps the box
    EXPECT_EQ(l->getContentSize(), Size(300, 200));
    // Back to the text that was measured, so the pixel bounds below can use its width.
    l->setString("WW");
    l->setPosition(200, 200);  // anchored at its middle: the box spans 50..350 x 100..300
    scene_->addChild(l);
    render();
    // Ink only within the text's own width around the centre, none at the box's sides.
    float inkLeft = 1e9f, inkRight = -1e9f;
    // Columns cover the whole box, but rows only the middle band where the single centred line
    // sits.
    for (float x = 50; x < 350; x += 1)
        for (float y = 150; y < 250; y += 1)
            if (pixelAt({x, y}).r > 128) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    // A text 80 wide centred on 200 may have ink from 158 to 242, two points of slack included.
    // Stretched text would reach much further out.
    EXPECT_GT(inkLeft, 200 - own.width / 2 - 2);
    EXPECT_LT(inkRight, 200 + own.width / 2 + 2);
    // Also proves that ink was found at all: without any, inkLeft would still be 1e9.
    EXPECT_LT(inkLeft, 200);
    EXPECT_GT(inkRight, 200);
    l->setContentSize(Size::kZero);  // back to the text's own size
    EXPECT_EQ(l->getContentSize(), own);
}

}  // namespace
