// The program over a damaged copy of its files: each case breaks one file and runs a short
// opening headless on the copy (--assets): the splash, the terms accepted, the background and
// back. A picture that is cut short or missing stops the game
// with one message and status 1; a broken sound, font, level, config.plist or lang.plist is
// logged once and the demo plays to its end. Never a crash.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/TempDir.h"
#include "tests/app/ProgramRun.h"

namespace vantile {
namespace {

namespace fs = std::filesystem;
using testing::linesWith;
using testing::ProgramOutcome;
using testing::runProgram;

// The game's files as one folder of links to the built ones: a case replaces the link of the
// file it damages by a file of its own, so the originals are never touched.
void linkAssets(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path rel = fs::relative(entry.path(), from);
        if (*rel.begin() == "artgen") continue;
        if (entry.is_directory()) {
            fs::create_directories(to / rel);
        } else {
            fs::create_symlink(entry.path(), to / rel);
        }
    }
}

std::string bytesOf(const fs::path& path) {
    return testing::readWholeFile(fs::canonical(path).string());
}

void replaceWith(const fs::path& path, const std::string& bytes) {
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

void truncateTo(const fs::path& path, size_t size) {
    replaceWith(path, bytesOf(path).substr(0, size));
}

// Bytes that are no known format, of the same length as the file (its size stays right).
void scramble(const fs::path& path) {
    std::string bytes = bytesOf(path);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    replaceWith(path, bytes);
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    int status;        // 1: stops with one message; 0: the demo plays to its end
    const char* line;  // the one line that says what is wrong
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedAssets : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        linkAssets(VANTILE_ASSETS_DIR, assets());
        linkAssets(VANTILE_GENERATED_ASSETS_DIR, assets());
        ASSERT_TRUE(fs::exists(assets() / "assets.manifest"));
    }
    fs::path assets() const { return dir_.file("assets"); }
    ProgramOutcome play() const {
        dir_.write("opening.script", kOpening);
        return runProgram(dir_, {"--headless", "--assets", assets().string(), "--data-dir",
                                 dir_.file("data"), "--screenshot-dir", dir_.file("shots"),
                                 "--script", dir_.file("opening.script")});
    }
    // Needs no level: a missing or garbage level file must not stop it.
    static constexpr const char* kOpening = R"(wait-for splash_play_button 40
screenshot splash
tap-node splash_play_button
wait-for button_4 5
wait 0.5
screenshot terms
tap-node button_4
wait 1
screenshot accepted
background
wait 2
foreground
wait 0.5
screenshot back
quit
)";
    engine::testing::TempDir dir_{"vantile-damaged"};
};

TEST_F(DamagedAssets, TheWholeCopyPlaysTheDemo) {
    ProgramOutcome r = play();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"ok\": true"), std::string::npos) << r.out;
    EXPECT_EQ(linesWith(r.err, "ASSETS: reading the game's files from " + assets().string()), 1)
        << r.err;
}

TEST_P(DamagedAssets, OneFileBroken) {
    const DamageCase& c = GetParam();
    c.damage(assets());
    ProgramOutcome r = play();
    EXPECT_EQ(r.signal, 0) << "crashed: " << r.err;
    ASSERT_EQ(r.status, c.status) << r.err << r.out;
    EXPECT_EQ(linesWith(r.err, c.line), 1) << r.err;
    if (c.status == 1) {
        EXPECT_EQ(linesWith(r.err, ""), 1) << "one message and nothing else: " << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    } else {
        EXPECT_NE(r.out.find("\"ok\": true, \"finished\": true"), std::string::npos) << r.out;
    }
}

const DamageCase kCases[] = {
    {"TruncatedAtlasPicture", [](const fs::path& a) { truncateTo(a / "ui/splash.png", 100); }, 1,
     "vantile: 1 of the game's pictures is damaged or missing (first: ui/splash.png, 100 of "},
    {"TruncatedAtlasFrames", [](const fs::path& a) { truncateTo(a / "ui/splash.plist", 40); }, 1,
     "(first: ui/splash.plist, 40 of "},
    {"MissingMapPicture", [](const fs::path& a) { fs::remove(a / "map/map.jpg"); }, 1,
     "(first: map/map.jpg, missing, in "},
    {"TwoTruncatedSkeletons",
     [](const fs::path& a) {
         truncateTo(a / "animations/daily_gift.json", 10);
         truncateTo(a / "animations/daily_gift.png", 10);
     },
     1, "2 of the game's pictures are damaged or missing (first: animations/daily_gift.json"},
    {"MissingSound", [](const fs::path& a) { fs::remove(a / "audio/map.mp3"); }, 0,
     "AUDIO: sound file \"audio/map.mp3\" not found"},
    {"ScrambledSound", [](const fs::path& a) { scramble(a / "audio/map.mp3"); }, 0,
     "AUDIO: cannot read the length of \"audio/map.mp3\""},
    {"ScrambledFont", [](const fs::path& a) { scramble(a / "fonts/dimbo.ttf"); }, 0,
     "/fonts/dimbo.ttf\" cannot be opened, using a fallback font"},
    {"TruncatedFont", [](const fs::path& a) { truncateTo(a / "fonts/dimbo.ttf", 300); }, 0,
     "/fonts/dimbo.ttf\" cannot be opened, using a fallback font"},
    {"MissingConfig", [](const fs::path& a) { fs::remove(a / "config.plist"); }, 0,
     "PLIST: config.plist is missing"},
    {"GarbageConfig", [](const fs::path& a) { scramble(a / "config.plist"); }, 0,
     "PLIST: config.plist is not a valid property list"},
    {"MissingTexts", [](const fs::path& a) { fs::remove(a / "lang.plist"); }, 0,
     "PLIST: lang.plist is missing"},
    {"TruncatedTexts", [](const fs::path& a) { truncateTo(a / "lang.plist", 500); }, 0,
     "PLIST: lang.plist is not a valid property list"},
    {"MissingFirstLevel", [](const fs::path& a) { fs::remove(a / "levels/level_001.txt"); }, 0,
     "LEVEL: no level files found"},
    {"GarbageFirstLevel",
     [](const fs::path& a) { replaceWith(a / "levels/level_001.txt", "\x01\x02 not a level\n"); },
     0, "PLAY: level 1 starts without a valid swap"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedAssets, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// With the game's fonts broken and no fallback font on the machine (hidden in a private mount
// namespace), no text can be drawn: one message, status 1.
TEST_F(DamagedAssets, NoFontAtAllStopsWithOneMessage) {
    const fs::path fallback = "/usr/share/fonts/truetype/dejavu";
    if (::access("/usr/bin/unshare", X_OK) != 0 ||
        runProgram(dir_, {"--version"}, {.wrapper = {"unshare", "-rm", "true"}}).status != 0) {
        GTEST_SKIP() << "no private mount namespace here (unshare -rm); the case needs one";
    }
    scramble(assets() / "fonts/dimbo.ttf");
    scramble(assets() / "fonts/Aire.ttf");
    fs::create_directories(dir_.file("empty"));
    const std::string hide =
        "mount --bind " + dir_.file("empty") + " " + fallback.string() + " && exec \"$0\" \"$@\"";
    ProgramOutcome r = runProgram(
        dir_, {"--headless", "--assets", assets().string(), "--data-dir", dir_.file("data")},
        {.wrapper = {"unshare", "-rm", "sh", "-c", hide}});
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.status, 1) << r.err << r.out;
    EXPECT_EQ(linesWith(r.err,
                        "vantile: no font can be opened (fonts/dimbo.ttf is damaged or "
                        "missing and there is no fallback font); reinstall the game"),
              1)
        << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

}  // namespace
}  // namespace vantile
