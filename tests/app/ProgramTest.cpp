// The vantile program as a player, a designer or a test runs it: a headless scripted run that
// reaches the splash's play button and writes its screenshots, the same pictures for the same
// seed, the command line's errors, and the folders it may not or cannot write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/TempDir.h"

namespace {

struct Outcome {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Whether an X server answers on this local socket name (a leading '@' is Linux's abstract
// namespace, where X servers listen beside the socket file).
bool answers(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path) return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    if (name[0] == '@') address.sun_path[0] = '\0';
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// A local X display that no server holds now: no lock file, and nothing answers on its
// socket, either as a file or in the abstract namespace.
std::string freeDisplay() {
    for (int number = 4242; number < 4242 + 1000; ++number) {
        const std::string digits = std::to_string(number);
        const std::string socket = std::string("/tmp/.X11-unix/X").append(digits);
        if (std::filesystem::exists(std::string("/tmp/.X").append(digits).append("-lock")))
            continue;
        if (answers(socket) || answers(std::string("@").append(socket))) continue;
        return std::string(":").append(digits);
    }
    return "";
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Runs the program with these arguments (its output into files of the folder).
Outcome run(const engine::testing::TempDir& dir, std::vector<std::string> args,
            const char* videoDriver = "SDL_VIDEODRIVER=dummy") {
    args.insert(args.begin(), VANTILE_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {videoDriver, "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path(),
                                    "XDG_DATA_HOME=" + dir.file("xdg"),
                                    "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = readAll(out);
    r.err = readAll(err);
    return r;
}

int lineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class ProgramTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir_{"vantile-program"};
    std::string data() const { return dir_.file("data"); }
    std::string shots() const { return dir_.file("shots"); }
};

const char* const kSplashScript = R"(# reach the splash's play button and press it
wait-for splash_play_button 40
screenshot splash
tap-node splash_play_button
wait 0.3
screenshot pressed
)";

TEST_F(ProgramTest, AHeadlessScriptReachesThePlayButtonAndWritesScreenshots) {
    dir_.write("play.script", kSplashScript);
    Outcome r = run(dir_, {"--headless", "--data-dir", data(), "--script", dir_.file("play.script"),
                           "--screenshot-dir", shots(), "--seed", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lineCount(r.out), 1) << "one JSON line: " << r.out;
    // A first start: the splash's play button leads to the privacy terms.
    EXPECT_NE(r.out.find("\"scene\": \"TermsScene\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"ok\": true, \"finished\": true"), std::string::npos);
    for (const char* name : {"splash.png", "pressed.png"}) {
        const std::string path = shots() + "/" + name;
        EXPECT_NE(r.out.find("\"" + path + "\""), std::string::npos) << name;
        const std::string png = readAll(path);
        ASSERT_GT(png.size(), 1000u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }
    EXPECT_NE(readAll(shots() + "/splash.png"), readAll(shots() + "/pressed.png"));
    EXPECT_TRUE(std::filesystem::exists(data() + "/context.plist"));
}

TEST_F(ProgramTest, TheSameSeedGivesTheSamePictures) {
    dir_.write("play.script", kSplashScript);
    std::string first;
    for (const char* folder : {"one", "two"}) {
        Outcome r = run(dir_, {"--headless", "--data-dir", dir_.file(std::string("data-") + folder),
                               "--script", dir_.file("play.script"), "--screenshot-dir",
                               dir_.file(folder), "--seed", "11", "--size", "398x704"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string picture = readAll(dir_.file(folder) + "/pressed.png");
        ASSERT_FALSE(picture.empty());
        if (first.empty()) {
            first = picture;
        } else {
            EXPECT_EQ(picture, first);
        }
    }
}

// Without a script: the bundled journey on an empty data folder, its return on the next start.
TEST_F(ProgramTest, TheBundledJourneyRunsWhenNoScriptIsGiven) {
    Outcome r = run(dir_, {"--headless", "--data-dir", data(), "--screenshot-dir", shots()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"ok\": true"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(shots() + "/lose_popup.png"));
    EXPECT_FALSE(std::filesystem::exists(shots() + "/return_map.png"));
    Outcome again = run(dir_, {"--headless", "--data-dir", data(), "--screenshot-dir", shots()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("\"scene\": \"StartScene\""), std::string::npos) << again.out;
    EXPECT_TRUE(std::filesystem::exists(shots() + "/return_map.png"));
}

// An unknown option or a bad value: one usage line, status 2, nothing started.
TEST_F(ProgramTest, ABadCommandLineGivesOneUsageLineAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--fly"},
        {"--size"},
        {"--size", "12x34"},
        {"--size", "800"},
        {"--size", "9x9x9"},
        {"--seed", "-1"},
        {"--seed", "x"},
        {"--seed", "4294967296"},
        {"--data-dir"},
        {"--headless", "extra"},
        {"--headless", "--headless"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        Outcome r = run(dir_, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("usage: vantile"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(ProgramTest, HelpAndVersionAnswerAndEnd) {
    Outcome help = run(dir_, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: vantile"), std::string::npos);
    Outcome version = run(dir_, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vantile ") + VANTILE_VERSION + "\n");
}

TEST_F(ProgramTest, ABadScriptIsRefusedWithItsLinesBeforeAnythingRuns) {
    dir_.write("bad.script", "wait 1\njump\nscreenshot ../x\n");
    Outcome r =
        run(dir_, {"--headless", "--data-dir", data(), "--script", dir_.file("bad.script")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2: unknown command \"jump\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 3: bad screenshot name"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data())) << "nothing ran";

    Outcome missing =
        run(dir_, {"--headless", "--data-dir", data(), "--script", dir_.file("none.script")});
    EXPECT_EQ(missing.status, 2);
}

TEST_F(ProgramTest, ADataFolderThatCannotBeCreatedStopsWithOneMessage) {
    dir_.write("file", "a file, not a folder");
    Outcome r = run(dir_, {"--headless", "--data-dir", dir_.file("file/data")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("cannot create or write the data folder"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
}

TEST_F(ProgramTest, AScreenshotFolderThatCannotBeWrittenFailsTheScriptAtItsLine) {
    dir_.write("file", "a file, not a folder");
    dir_.write("shot.script", "wait 0.1\nscreenshot one\n");
    Outcome r = run(dir_, {"--headless", "--data-dir", data(), "--script", dir_.file("shot.script"),
                           "--screenshot-dir", dir_.file("file")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\"ok\": false"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"line\": 2"), std::string::npos) << r.out;
    EXPECT_EQ(readAll(dir_.file("file")), "a file, not a folder");
}

// A screenshot name cannot leave its folder, and a link planted in the folder in its place
// is replaced, not followed.
TEST_F(ProgramTest, AScreenshotNeverWritesOutsideItsFolder) {
    std::filesystem::create_directories(shots());
    dir_.write("precious", "keep");
    std::filesystem::create_symlink(dir_.file("precious"), shots() + "/one.png");
    dir_.write("shot.script", "screenshot one\n");
    Outcome r = run(dir_, {"--headless", "--data-dir", data(), "--script", dir_.file("shot.script"),
                           "--screenshot-dir", shots()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readAll(dir_.file("precious")), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(shots() + "/one.png"));
    EXPECT_EQ(readAll(shots() + "/one.png").substr(1, 3), "PNG");
    for (const auto& e : std::filesystem::directory_iterator(shots())) {
        EXPECT_EQ(e.path().filename().string()[0] != '.', true) << "no temporary file left";
    }
}

// A first start: through the splash and the terms straight into level 1, whose tutorial asks
// for the swap of (5 3) and (5 4).
const char* const kLevelOneScript = R"(wait-for splash_play_button 40
tap-node splash_play_button
wait-for button_4 5
tap-node button_4
wait 1
)";

TEST_F(ProgramTest, ASwapIsAFingerStrokeBetweenTwoCellsOfTheLevelPlayed) {
    // The tutorial's swap, stroked from the upper cell down.
    dir_.write("swap.script", std::string(kLevelOneScript) + "swap 5 4 5 3\nscreenshot swapped\n");
    Outcome r = run(dir_, {"--headless", "--data-dir", data(), "--script", dir_.file("swap.script"),
                           "--screenshot-dir", shots(), "--seed", "5"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("\"scene\": \"GameScene\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"ok\": true, \"finished\": true"), std::string::npos) << r.out;
    // The play was left when the script ended: its record holds the one swap, as stroked.
    const std::string replay = readAll(data() + "/replays/000001-level001.replay");
    EXPECT_NE(replay.find(" swap 5 4 5 3\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("outcome left "), std::string::npos) << replay;
}

TEST_F(ProgramTest, ASwapTheGameCannotTakeFailsTheScriptAtItsLine) {
    struct Case {
        const char* name;
        std::string script;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"no level", "wait 1\nswap 0 1 1 1\n", 2, "swap (0 1)-(1 1): no level is being played"},
        {"not the tutorial's swap", std::string(kLevelOneScript) + "swap 0 1 1 1\nwait 1\n", 6,
         "swap (0 1)-(1 1): the game did not take it"},
        {"a cell off the board",
         std::string(kLevelOneScript) +
             "swap 5 3 5 4\nwait 0.5\n# (0 0) is not a cell of level 1\n" + "swap 1 0 0 0\n",
         9, "swap (1 0)-(0 0): the game did not take it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("bad.script", c.script);
        Outcome r = run(dir_, {"--headless", "--data-dir", dir_.file(std::string("d-") + c.name),
                               "--script", dir_.file("bad.script")});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.out.find("\"ok\": false"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\"line\": " + std::to_string(c.line)), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("SCRIPT: line " + std::to_string(c.line)), std::string::npos);
    }
}

// The keyboard through the script's keys, the window's path: Escape on the splash and on the
// terms does nothing (the program goes on), the arrows and the pick key make the tutorial's
// swap, and Escape in the level is its home button: the quit popup, whose way to the map ends
// the play (recorded with its home press).
TEST_F(ProgramTest, KeysPlayTheLevelAndEscapeIsTheBackKeyNotTheEnd) {
    dir_.write("keys.script", R"(wait-for splash_play_button 40
key escape
wait 0.5
tap-node splash_play_button
wait-for button_4 5
key escape
wait 0.5
tap-node button_4
wait 1
# the cursor starts on (4 4): to (5 3), pick up, and up
key right
key down
key space
key up
wait 2
key escape
wait-for quit_to_map 5
wait 1
tap-node quit_to_map
wait 2
)");
    Outcome r =
        run(dir_, {"--headless", "--data-dir", data(), "--script", dir_.file("keys.script")});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("\"scene\": \"StartScene\", \"screenshots\": [], \"ok\": true, "
                         "\"finished\": true"),
              std::string::npos)
        << r.out;
    const std::string replay = readAll(data() + "/replays/000001-level001.replay");
    EXPECT_NE(replay.find(" swap 5 3 5 4\ninput "), std::string::npos) << replay;
    EXPECT_NE(replay.find(" home\nend_time"), std::string::npos) << replay;
}

// Level 1 won by swaps: the tutorial's, then eight more that meet the goal with moves left.
const char* const kLevelOneWin = R"(swap 5 3 5 4
swap 4 5 4 6
swap 0 2 0 3
swap 3 4 3 5
swap 3 0 3 1
swap 5 4 6 4
swap 2 0 2 1
swap 0 3 1 3
swap 0 7 1 7
wait 8
)";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A play recorded by the program (a scripted win of level 1) is played again by the program:
// the same outcome (status 0); the record with a faked score or one input changed does not
// reproduce (status 1); a record of another level file or cut short is refused with one line
// (status 2). Replaying never touches the player's data folder.
TEST_F(ProgramTest, AReplayRecordedByTheProgramPlaysAgainToItsOutcome) {
    dir_.write("win.script", std::string(kLevelOneScript) + kLevelOneWin);
    Outcome played = run(dir_, {"--headless", "--data-dir", data(), "--script",
                                dir_.file("win.script"), "--seed", "9"});
    ASSERT_EQ(played.status, 0) << played.err << played.out;
    const std::string file = data() + "/replays/000001-level001.replay";
    const std::string record = readAll(file);
    ASSERT_NE(record.find("\noutcome won "), std::string::npos) << record;
    const std::string profile = readAll(data() + "/context.plist");

    Outcome again = run(dir_, {"--headless", "--replay", file});
    ASSERT_EQ(again.status, 0) << again.err << again.out;
    EXPECT_EQ(lineCount(again.out), 1) << again.out;
    EXPECT_NE(again.out.find("\"outcome\":\"won\""), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("\"matches\":true,\"refused_inputs\":0"), std::string::npos);

    struct Case {
        const char* name;
        std::string text;
        int status;
        const char* says;  // on standard output (status 1) or error (status 2)
    };
    const std::string outcomeLine = record.substr(record.find("\noutcome won ") + 1);
    const std::string scoreWord = outcomeLine.substr(12, outcomeLine.find(' ', 12) - 12);
    const Case cases[] = {
        {"a faked score", replaced(record, "outcome won " + scoreWord, "outcome won 9999"), 1,
         "\"matches\":false"},
        {"the last swap changed", replaced(record, "swap 0 7 1 7", "swap 8 8 7 8"), 1,
         "\"matches\":false"},
        {"another level file", replaced(record, "digest ", "digest 0"), 2, "REPLAY: refused"},
        {"cut short", record.substr(0, record.find("end_time")), 2, "REPLAY: refused"},
        {"no such file", "", 2, "REPLAY: refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = dir_.file("copy.replay");
        std::filesystem::remove(copy);
        if (!c.text.empty()) dir_.write("copy.replay", c.text);
        Outcome r = run(dir_, {"--headless", "--replay", copy});
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        if (c.status == 1) {
            EXPECT_EQ(lineCount(r.out), 1) << r.out;
            EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        } else {
            EXPECT_TRUE(r.out.empty()) << r.out;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("REPLAY:"), r.err.rfind("REPLAY:")) << "one line: " << r.err;
        }
    }
    // The player's folders: the one the play used is as it was, the default one never made.
    EXPECT_EQ(readAll(data() + "/context.plist"), profile);
    EXPECT_EQ(readAll(file), record);
    int replays = 0;
    for (const auto& e : std::filesystem::directory_iterator(data() + "/replays")) {
        (void)e;
        ++replays;
    }
    EXPECT_EQ(replays, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("xdg")));
}

TEST_F(ProgramTest, AReplayOnlyGoesWithHeadlessAndASize) {
    dir_.write("x.replay", "vantile replay 1\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--replay", dir_.file("x.replay")}, "--replay needs --headless"},
        {{"--headless", "--replay"}, "--replay needs a value"},
        {{"--headless", "--replay", "x", "--script", "y"}, "--script does not go with --replay"},
        {{"--headless", "--data-dir", data(), "--replay", "x"},
         "--data-dir does not go with --replay"},
        {{"--headless", "--replay", "x", "--seed", "1"}, "--seed does not go with --replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Outcome r = run(dir_, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    Outcome sized =
        run(dir_, {"--headless", "--size", "398x704", "--replay", dir_.file("x.replay")});
    EXPECT_EQ(sized.status, 2) << "a bad record, but the command line was good";
    EXPECT_NE(sized.err.find("REPLAY: refused"), std::string::npos) << sized.err;
}

// --level FILE: the file's own level from its goals popup, on a scratch profile. Level 27
// with a move limit of 1 instead of 19: one swap that makes a match and the lose popup shows,
// which the packaged level 27 would not do.
const char* const kOneMoveScript = R"(wait-for goals_play 30
wait 1
screenshot goals
tap-node goals_play
swap 4 8 5 8
wait-for lose_popup 30
screenshot lost
)";

TEST_F(ProgramTest, ALevelFilePlaysFromItsGoalsPopupOnAScratchProfile) {
    std::string level = readAll(std::string(VANTILE_ASSETS_DIR) + "/levels/level_027.txt");
    ASSERT_EQ(level.rfind("1027 26 ", 0), 0u) << level;
    level.replace(0, 8, "1027 1 ");
    dir_.write("level_027.txt", level);
    dir_.write("one.script", kOneMoveScript);
    Outcome r = run(dir_, {"--level", dir_.file("level_027.txt"), "--headless", "--script",
                           dir_.file("one.script"), "--screenshot-dir", shots()});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("\"ok\": true, \"finished\": true"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(shots() + "/goals.png"));
    EXPECT_TRUE(std::filesystem::exists(shots() + "/lost.png"));
    // The player's data folder was never made.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("xdg")));

    // In a window (SDL's dummy video driver), in real time: the same play.
    Outcome window = run(dir_, {"--level", dir_.file("level_027.txt"), "--script",
                                dir_.file("one.script"), "--screenshot-dir", shots()});
    ASSERT_EQ(window.status, 0) << window.err << window.out;
    EXPECT_NE(window.out.find("\"ok\": true, \"finished\": true"), std::string::npos) << window.out;

    // Without a script: the goals popup and the level's first moments, in a folder it names.
    Outcome quick = run(dir_, {"--level", dir_.file("level_027.txt"), "--headless"});
    ASSERT_EQ(quick.status, 0) << quick.err << quick.out;
    EXPECT_NE(quick.out.find("\"scene\": \"GameScene\""), std::string::npos) << quick.out;
    const std::size_t at = quick.out.find("/level_goals.png");
    ASSERT_NE(at, std::string::npos) << quick.out;
    const std::size_t start = quick.out.rfind('"', at) + 1;
    const std::string folder = quick.out.substr(start, at - start);
    EXPECT_TRUE(std::filesystem::exists(folder + "/level_play.png")) << quick.out;
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("xdg")));
}

TEST_F(ProgramTest, ALevelFileNeedsAReadableFileAndNoPlayerFolder) {
    dir_.write("level_001.txt", readAll(std::string(VANTILE_ASSETS_DIR) + "/levels/level_001.txt"));
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--level"}, "--level needs a value"},
        {{"--level", dir_.file("missing.txt"), "--headless"}, "not a readable file"},
        {{"--level", dir_.path(), "--headless"}, "not a readable file"},
        {{"--level", dir_.file("level_001.txt"), "--data-dir", data()},
         "--data-dir does not go with --level"},
        {{"--headless", "--replay", "x", "--level", dir_.file("level_001.txt")},
         "does not go with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Outcome r = run(dir_, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(data()));
}

// In a window (SDL's dummy video driver here) the script runs in real time.
TEST_F(ProgramTest, AScriptRunsInAWindowInRealTime) {
    dir_.write("window.script", "wait 0.3\nscreenshot window\n");
    const auto start = std::chrono::steady_clock::now();
    Outcome r = run(dir_, {"--data-dir", data(), "--script", dir_.file("window.script"),
                           "--screenshot-dir", shots()});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(seconds, 0.3);
    EXPECT_TRUE(std::filesystem::exists(shots() + "/window.png"));
}

// Without a display the window cannot open: the program says so and ends with status 3
// (SDL's invisible fallback windows do not count).
TEST_F(ProgramTest, WithoutADisplayTheWindowModeSaysSoAndEnds) {
    const std::string display = freeDisplay();
    ASSERT_FALSE(display.empty()) << "every display from :4242 on is taken";
    const std::string videoDriver = "DISPLAY=" + display;
    Outcome r = run(dir_, {"--data-dir", data()}, videoDriver.c_str());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("vantile: no window could be opened"), std::string::npos) << r.err;
}

}  // namespace
