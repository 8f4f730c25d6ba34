// The command line's GNU forms and --fullscreen, and the file that keeps the window's size,
// place and fullscreen between runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowPlacement.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

namespace {

using vantile::CommandLine;
using vantile::WindowPlacement;

// Each row is parsed into a fresh CommandLine, so the zeros and empty strings in the table are the
// values a field must keep when no argument sets it.
TEST(CommandLineTest, TakesTheFormsALinuxUserTypes) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
        bool help, fullscreen;
        std::string dataDir;
    };
    // The second and third rows give the same size joined by "=" and as a separate argument. The
    // data directory has an "=" of its own, so the split must come at the first one:
    // "--data-dir=/tmp/a=b" gives "/tmp/a=b".
    const Case cases[] = {
        {{"-h"}, 0, 0, true, false, ""},
        {{"--size=450x796"}, 450, 796, false, false, ""},
        {{"--size", "450x796", "--data-dir=/tmp/a=b"}, 450, 796, false, false, "/tmp/a=b"},
        {{"--fullscreen", "--size=600x1000"}, 600, 1000, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        CommandLine cl;
        std::string error;
        // A refused row ends the test here, since the fields compared below would say nothing
        // about it.
        ASSERT_TRUE(CommandLine::parse(c.args, cl, error)) << error;
        EXPECT_EQ(cl.width, c.width);
        EXPECT_EQ(cl.height, c.height);
        EXPECT_EQ(cl.help, c.help);
        EXPECT_EQ(cl.fullscreen, c.fullscreen);
        EXPECT_EQ(cl.dataDir, c.dataDir);
    }
}

TEST(CommandLineTest, RefusesWhatTheFormsDoNotAllow) {
    // The last row has the same form as an accepted size, so it is refused for its numbers and not
    // its spelling.
    const std::vector<std::vector<std::string>> cases = {
        {"--size="},                            // an empty value
        {"--size=450x796", "--size", "50x50"},  // twice, in either form
        {"-h", "--help"},                       // twice
        {"--headless=yes"},                     // a flag takes no value
        {"--fullscreen", "--headless"},         // fullscreen needs a window
        {"--headless", "--fullscreen", "--replay", "r.txt"},
        {"-x"},
        {"--size=12x34"},
    };
    for (const auto& args : cases) {
        // The trace shows the first argument, so no row may be empty.
        SCOPED_TRACE(args[0]);
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, cl, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(WindowPlacementTest, WhatIsSavedIsLoadedBack) {
    engine::testing::TempDir dir("vantile-placement");
    // The four numbers all differ, so swapped fields would show, and the negative x checks that
    // the sign survives the file.
    const WindowPlacement saved{-20, 35, 612, 1083, true};
    ASSERT_TRUE(saved.save(dir.file(WindowPlacement::kFileName)));
    const auto loaded = WindowPlacement::load(dir.file(WindowPlacement::kFileName));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->x, -20);
    EXPECT_EQ(loaded->y, 35);
    EXPECT_EQ(loaded->width, 612);
    EXPECT_EQ(loaded->height, 1083);
    EXPECT_TRUE(loaded->fullscreen);
}

TEST(WindowPlacementTest, AMissingFileIsNothingAndABadOneIsOneLine) {
    engine::testing::TempDir dir("vantile-placement");
    {
        // The block ends this capture before the loop below starts its own.
        engine::testing::LogCapture capture;
        EXPECT_FALSE(WindowPlacement::load(dir.file("none.plist")).has_value());
        EXPECT_TRUE(capture.lines().empty());
    }
    auto plist = [](const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    };
    // Position and fullscreen without a size: several rows below append a width and height, so
    // that just one value is wrong at a time.
    const std::string good =
        "<key>x</key><integer>10</integer><key>y</key><integer>20</integer>"
        "<key>fullscreen</key><false/>";
    // The rows that do give a size go wrong in one value each: a width of 5, a real height, a
    // height beyond 32 bits, a string x, an integer fullscreen.
    const std::vector<std::string> bad = {
        "not a property list",
        "",
        plist(good),  // no size
        plist(good + "<key>width</key><integer>5</integer><key>height</key><integer>900</integer>"),
        plist(good + "<key>width</key><integer>500</integer><key>height</key><real>900.5</real>"),
        plist(good + "<key>width</key><integer>500</integer><key>height</key><integer>"
                     "99999999999</integer>"),
        plist("<key>x</key><string>10</string><key>y</key><integer>20</integer>"
              "<key>width</key><integer>500</integer><key>height</key><integer>900</integer>"
              "<key>fullscreen</key><false/>"),
        plist("<key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
              "<key>width</key><integer>500</integer><key>height</key><integer>900</integer>"
              "<key>fullscreen</key><integer>1</integer>"),
        std::string(5000, 'x'),  // larger than any placement
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        dir.write("window.plist", bad[i]);
        // A new capture for each row makes the count below that row's own.
        engine::testing::LogCapture capture;
        EXPECT_FALSE(WindowPlacement::load(dir.file("window.plist")).has_value());
        EXPECT_EQ(capture.lines().size(), 1u);
    }
    // The same fragment with an acceptable size loads, which shows that the refusals above came
    // from the altered values and not from the wrapper or the fragment.
    dir.write("window.plist",
              plist(good + "<key>width</key><integer>500</integer><key>height</key><integer>"
                           "900</integer>"));
    const auto ok = WindowPlacement::load(dir.file("window.plist"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->width, 500);
    EXPECT_FALSE(ok->fullscreen);
}

}  // namespace
