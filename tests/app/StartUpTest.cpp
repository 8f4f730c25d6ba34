// The program's start over what a user's machine may hold instead of the usual files and
// folders: pipes and devices where the data folder's files are, data folders that cannot be
// looked at, asset folders named relatively or without the game's files. The start either goes
// on with the defaults or stops with its documented status and one message; never a hang, never
// an abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

const char* const kSplashScript = R"(wait-for splash_play_button 40
quit
)";

// Under a watchdog: a start that hangs is killed and fails its case instead of the test.
ProgramOutcome runWatched(const engine::testing::TempDir& dir, std::vector<std::string> args) {
    return runProgram(dir, std::move(args), {.wrapper = {"timeout", "-s", "KILL", "60"}});
}

// A pipe or a link to /dev/zero in place of the services setting or the pending
// notifications (in the data folder, or named by --services): the game starts on the defaults.
TEST(StartUp, APipeOrADeviceInPlaceOfASettingFileStartsOnTheDefaults) {
    struct Case {
        const char* name;
        const char* file;  // in the data folder
        bool named;        // given to --services instead
        bool device;       // a link to /dev/zero, else a pipe
        const char* line;  // the one line that says so
    };
    const Case cases[] = {
        {"services.json a pipe", "services.json", false, false, "services.json cannot be read"},
        {"services.json /dev/zero", "services.json", false, true, "services.json cannot be read"},
        {"--services a pipe", "named.json", true, false, "named.json cannot be read"},
        {"--services /dev/zero", "named.json", true, true, "named.json cannot be read"},
        {"notifications.json a pipe", "notifications.json", false, false,
         "notifications.json cannot be read"},
        {"notifications.json /dev/zero", "notifications.json", false, true,
         "notifications.json cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir dir("vantile-start");
        dir.write("splash.script", kSplashScript);
        const std::string data = dir.file("data");
        fs::create_directory(data);
        const std::string path = c.named ? dir.file(c.file) : data + "/" + c.file;
        if (c.device) {
            fs::create_symlink("/dev/zero", path);
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        std::vector<std::string> args = {"--headless", "--data-dir", data, "--script",
                                         dir.file("splash.script")};
        if (c.named) args.insert(args.end(), {"--services", path});
        const ProgramOutcome r = runWatched(dir, args);
        EXPECT_EQ(r.signal, 0) << r.err;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(linesWith(r.err, c.line), 1) << r.err;
    }
}

// A pipe or /dev/zero named by --script, --level or --replay: refused at once, status 2.
TEST(StartUp, APipeOrADeviceNamedAsAnInputFileIsRefused) {
    struct Case {
        const char* option;
        const char* says;
    };
    const Case cases[] = {{"--script", "not a readable file"},
                          {"--level", "not a readable file"},
                          {"--replay", "cannot read the file"}};
    for (const Case& c : cases) {
        for (const bool device : {false, true}) {
            SCOPED_TRACE(std::string(c.option) + (device ? " /dev/zero" : " a pipe"));
            engine::testing::TempDir dir("vantile-start");
            const std::string path = device ? std::string("/dev/zero") : dir.file("input");
            if (!device) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            }
            const ProgramOutcome r = runWatched(dir, {"--headless", c.option, path});
            EXPECT_EQ(r.signal, 0) << r.err;
            EXPECT_EQ(r.status, 2) << r.err;
            EXPECT_EQ(linesWith(r.err, c.says), 1) << r.err;
        }
    }
}

// A data folder that cannot be inspected, named or found through $XDG_DATA_HOME: status 1 and
// the one message, before anything is written.
TEST(StartUp, ADataFolderThatCannotBeLookedAtStopsWithStatusOne) {
    struct Case {
        const char* name;
        std::function<std::string(const engine::testing::TempDir&)> make;
        bool throughXdg;  // the program finds it as $XDG_DATA_HOME/vantile
        bool closed;      // a folder's permissions (root enters every folder)
    };
    const Case cases[] = {
        {"a loop of links",
         [](const auto& d) {
             fs::create_symlink(d.file("loop-b"), d.file("loop-a"));
             fs::create_symlink(d.file("loop-a"), d.file("loop-b"));
             return d.file("loop-a/data");
         },
         false, false},
        {"a name over 255 bytes", [](const auto& d) { return d.file(std::string(300, 'n')); },
         false, false},
        {"a parent that may not be entered",
         [](const auto& d) {
             fs::create_directories(d.file("closed/inner"));
             ::chmod(d.file("closed").c_str(), 0);
             return d.file("closed/inner/data");
         },
         false, true},
        {"$XDG_DATA_HOME a loop of links",
         [](const auto& d) {
             fs::create_symlink(d.file("xdg"), d.file("xdg"));
             return std::string();
         },
         true, false},
        {"$XDG_DATA_HOME behind a closed parent",
         [](const auto& d) {
             fs::create_directories(d.file("xdg"));
             ::chmod(d.file("xdg").c_str(), 0);
             return std::string();
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.closed && ::geteuid() == 0) continue;
        engine::testing::TempDir dir("vantile-start");
        dir.write("splash.script", kSplashScript);
        const std::string data = c.make(dir);
        std::vector<std::string> args = {"--headless", "--script", dir.file("splash.script")};
        if (!c.throughXdg) args.insert(args.end(), {"--data-dir", data});
        const ProgramOutcome r = runWatched(dir, args);
        ::chmod(dir.file("closed").c_str(), 0755);
        ::chmod(dir.file("xdg").c_str(), 0755);
        EXPECT_EQ(r.signal, 0) << r.err;
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(linesWith(r.err, "vantile: cannot create or write the data folder"), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// --assets named relatively to the working folder finds every picture and sound, and a folder
// without the game's files stops at once with its one message.
TEST(StartUp, AssetsNamedRelativelyAreFoundAndAnEmptyFolderIsRefused) {
    engine::testing::TempDir dir("vantile-start");
    dir.write("splash.script", kSplashScript);
    // One folder with the game's files: links to the authored and the generated ones.
    const fs::path assets = dir.file("assets");
    for (const fs::path from : {VANTILE_ASSETS_DIR, VANTILE_GENERATED_ASSETS_DIR}) {
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            const fs::path rel = fs::relative(entry.path(), from);
            if (*rel.begin() == "artgen") continue;
            if (entry.is_directory()) {
                fs::create_directories(assets / rel);
            } else if (!fs::exists(assets / rel)) {
                fs::create_symlink(entry.path(), assets / rel);
            }
        }
    }
    const std::string relative = fs::relative(assets, fs::current_path()).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative.front(), '/');
    const ProgramOutcome r =
        runWatched(dir, {"--headless", "--data-dir", dir.file("data"), "--assets", relative,
                         "--script", dir.file("splash.script")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesWith(r.err, "not found"), 0) << r.err;
    EXPECT_EQ(linesWith(r.err, "cannot"), 0) << r.err;

    fs::create_directory(dir.file("empty"));
    const ProgramOutcome empty = runWatched(
        dir, {"--headless", "--data-dir", dir.file("data"), "--assets", dir.file("empty")});
    EXPECT_EQ(empty.status, 1) << empty.err;
    EXPECT_EQ(linesWith(empty.err, "does not hold the game's files"), 1) << empty.err;
    EXPECT_EQ(linesWith(empty.err, "vantile:"), 1) << empty.err;
}

// Under a file-size limit (ulimit -f, SIGXFSZ not ignored, as a user's shell leaves it) the
// first file past it is a screenshot: its write fails, the script fails at that line with one
// message, the game ends normally and leaves no cut temporary. Temporaries that earlier runs
// left in the data folder, its replays and the screenshot folder are removed at start.
TEST(StartUp, AFileSizeLimitFailsTheWriteNotTheGameAndOldTemporariesGo) {
    engine::testing::TempDir dir("vantile-start");
    dir.write("shot.script", "wait-for splash_play_button 40\nscreenshot splash.png\nquit\n");
    const std::string data = dir.file("data");
    const std::string shots = dir.file("shots");
    const std::vector<std::string> stale = {data + "/.context.plist.tmp-Ab12Cd",
                                            data + "/replays/.x.replay.tmp-Ef34Gh",
                                            shots + "/.screenshot-Ij56Kl"};
    const std::string recent = data + "/.context.plist.tmp-Mn78Op";  // another run's, now
    for (const std::string& path : stale) {
        fs::create_directories(fs::path(path).parent_path());
        dir.write(fs::relative(path, dir.path()).string(), "cut sh");
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    }
    dir.write(fs::relative(recent, dir.path()).string(), "being written");

    const ProgramOutcome r = runProgram(dir,
                                        {"--headless", "--data-dir", data, "--screenshot-dir",
                                         shots, "--script", dir.file("shot.script")},
                                        {.fileSizeLimit = 64 * 1024});
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(linesWith(r.err, "cannot write " + shots + "/splash.png"), 1) << r.err;
    for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(recent)) << "a temporary in use may be another run's";
    for (const auto& entry : fs::directory_iterator(shots))
        EXPECT_EQ(entry.path().filename().string().rfind(".screenshot-", 0), std::string::npos)
            << "left behind: " << entry.path();
}

}  // namespace
}  // namespace vantile
