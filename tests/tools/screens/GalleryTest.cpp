// The screen gallery: its command line, the content scale it picks for a frame, the index
// page, and a real run that writes one picture per screen and language.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TempDir.h"
#include "tools/screens/Gallery.h"

namespace vantile::screens {

namespace {

// One command line and what the parser should make of it. The name becomes part of the generated
// test's name, so it has to be unique and made of letters, digits or underscores; error is matched
// as a substring and ignored when ok is true.
struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    const char* error;  // part of the message when not ok
};

class Args : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(Args, AreReadOrRefused) {
    GalleryOptions options;
    std::string error;
    // The parser's message is printed on a mismatch, so an accepted case that gets refused shows
    // why.
    EXPECT_EQ(parseOptions(GetParam().args, options, error), GetParam().ok) << error;
    if (!GetParam().ok) {
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// A malformed size and one that is too small get the same WxH message: 450 lacks a height,
// 450x796px has text after the number, and 8x8 is well formed but still refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Args,
    ::testing::Values(ArgsCase{"None", {}, true, ""},
                      ArgsCase{"All",
                               {"--out", "x", "--size", "300x600", "--lang", "all", "--time", "2.5",
                                "--only", "toolkit"},
                               true,
                               ""},
                      ArgsCase{"Unknown", {"--colour", "red"}, false, "unknown option"},
                      ArgsCase{"MissingValue", {"--out"}, false, "needs a value"},
                      ArgsCase{"SizeWithoutHeight", {"--size", "450"}, false, "WxH"},
                      ArgsCase{"SizeWithTail", {"--size", "450x796px"}, false, "WxH"},
                      ArgsCase{"SizeTooSmall", {"--size", "8x8"}, false, "WxH"},
                      ArgsCase{"Language", {"--lang", "zh"}, false, "--lang"},
                      ArgsCase{"NegativeTime", {"--time", "-1"}, false, "--time"},
                      ArgsCase{"TimeNotANumber", {"--time", "soon"}, false, "--time"},
                      ArgsCase{"UnknownScreen", {"--only", "credits_v9"}, false, "no screen"}),
    [](const auto& param) { return std::string(param.param.name); });

// Both calls fill the same options object, so the second must replace the values of the first. If
// "all" were appended to the default "en", the list would hold eight languages instead of seven.
TEST(GalleryOptionsTest, DefaultsAndValues) {
    GalleryOptions options;
    std::string error;
    ASSERT_TRUE(parseOptions({}, options, error));
    EXPECT_EQ(options.width, 450);
    EXPECT_EQ(options.height, 796);
    EXPECT_EQ(options.languages, std::vector<std::string>{"en"});
    // A negative time can only be the default, because the parser refuses --time -1.
    EXPECT_LT(options.time, 0);
    ASSERT_TRUE(
        parseOptions({"--size", "300x600", "--lang", "all", "--time", "2.5"}, options, error));
    EXPECT_EQ(options.width, 300);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.languages,
              (std::vector<std::string>{"en", "de", "es", "fr", "pl", "pt", "ru"}));
    EXPECT_DOUBLE_EQ(options.time, 2.5);
}

// The values on either side of 1024 pin the step: a 1025 high frame gets 2048/2816, about 0.727,
// while 1024 itself still gets 1024/2816, about 0.364. At 480 the scale follows the frame's own
// height, 480/2816, about 0.170.
TEST(GalleryOptionsTest, ContentScaleFollowsTheFrameHeight) {
    EXPECT_FLOAT_EQ(contentScaleFor(2400), 2048.0f / 2816.0f);
    EXPECT_FLOAT_EQ(contentScaleFor(1025), 2048.0f / 2816.0f);
    EXPECT_FLOAT_EQ(contentScaleFor(1024), 1024.0f / 2816.0f);
    EXPECT_FLOAT_EQ(contentScaleFor(796), 1024.0f / 2816.0f);
    EXPECT_FLOAT_EQ(contentScaleFor(480), 480.0f / 2816.0f);
}

TEST(GalleryIndexTest, EveryScreenInARowItsLanguagesSideBySide) {
    GalleryOptions options;
    options.languages = {"en", "ru"};
    // Same screen and time in both shots; only the last field, ok, differs, so the second stands
    // for a picture that failed.
    std::vector<Shot> shots = {{"toolkit", "en", "toolkit_en.png", 1.5, true},
                               {"toolkit", "ru", "toolkit_ru.png", 1.5, false}};
    const std::string page = indexPage(options, shots);
    EXPECT_NE(page.find("<th>en</th><th>ru</th>"), std::string::npos);
    // No size was set above, so the image carries the default 450 by 796.
    EXPECT_NE(page.find("<img src=\"toolkit_en.png\" width=\"450\" height=\"796\""),
              std::string::npos);
    EXPECT_EQ(page.find("toolkit_ru.png"), std::string::npos);  // that one was not built
    EXPECT_NE(page.find("(not built)"), std::string::npos);
    // One row for the screen, with both cells in it.
    const auto row = page.find("<tr><td><b>toolkit</b>");
    ASSERT_NE(row, std::string::npos);
    // The English picture comes before the Russian placeholder, in the order of options.languages.
    EXPECT_LT(page.find("toolkit_en.png"), page.find("(not built)"));
    // Searching from row + 1 skips the row just found; a second hit would mean the languages were
    // split over several rows.
    EXPECT_EQ(page.find("<tr>", row + 1), std::string::npos);
}

// Log output to stderr is a global setting, so it is muted for the run and switched back on
// afterwards for later tests.
class GalleryRunTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogToStderr(false); }
    void TearDown() override { engine::setLogToStderr(true); }
    engine::testing::TempDir out_{"vantile-screens-test"};
};

TEST_F(GalleryRunTest, WritesAPicturePerScreenAndLanguageAndTheIndex) {
    GalleryOptions options;
    // Nothing here creates the shots folder, so the run has to do it.
    options.out = out_.path() + "/shots";
    // Half the default size in each direction, which shows that the options reach the pictures and
    // the defaults are not used.
    options.width = 225;
    options.height = 398;
    options.languages = {"de", "ru"};
    options.only = "toolkit";
    options.time = 0.5;
    const std::vector<Shot> shots = runGallery(options);
    ASSERT_EQ(shots.size(), 2u);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        EXPECT_TRUE(shot.ok);
        EXPECT_DOUBLE_EQ(shot.time, 0.5);
        // Reading the file back proves it is a decodable picture of the right size. The checks
        // before SDL_FreeSurface are EXPECTs, so a wrong size still frees the surface.
        SDL_Surface* image = IMG_Load((options.out + "/" + shot.file).c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, 225);
        EXPECT_EQ(image->h, 398);
        SDL_FreeSurface(image);
    }
    EXPECT_EQ(shots[0].file, "toolkit_de.png");
    EXPECT_EQ(shots[1].file, "toolkit_ru.png");
    // The index must match the page built from the same options and shots, byte for byte. With the
    // two pictures it makes up the three entries counted below.
    EXPECT_EQ(out_.read("shots/index.html"), indexPage(options, shots));
    // Nothing of the run is left in the player's folder or beside the pictures.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(options.out),
                            std::filesystem::directory_iterator()),
              3);
}

}  // namespace

}  // namespace vantile::screens
