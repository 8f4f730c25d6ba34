/*
 * Starts the simulator binary as a separate process through the shell and judges it from outside,
 * by its exit status, its two output streams and the report files it leaves. Each test owns a
 * scratch folder; runSim sends both streams to files there, waits for the program to end and reads
 * them back into an Outcome. The paths of the binary, the levels and the recorded lines are macros
 * that the build must define. Tests of bad input call runSim directly, most tests of normal output
 * go through a fixture with its own copy of three levels, and the last test compares whole output
 * with a recorded file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/TempDir.h"
namespace vantile {

namespace fs = std::filesystem;

namespace {

// A scratch folder under the system's temporary folder, removed afterwards.
using ScratchDir = engine::testing::TempDir;

// A status of -1 means there was no normal exit; it cannot be mistaken for a real exit code, which
// lies between 0 and 255.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file, so a caller
// that needs content has to check for it.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Within single quotes the shell takes each character literally except the quote itself, so that
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the real program with the arguments (already shell-quoted).
Outcome runSim(const std::string& args, const ScratchDir& scratch) {
    // Both names are the same for each run in a scratch folder, so a later run overwrites them.
    // The Outcome holds copies of the text, which is why a test can compare several runs.
    const fs::path out = fs::path(scratch.path()) / "stdout.txt";
    const fs::path err = fs::path(scratch.path()) / "stderr.txt";
    // The arguments go in unquoted so that the shell splits them into options; a path among them
    // must already have gone through quoted(). Input from /dev/null keeps the program from waiting
    // on a terminal.
    const std::string cmd = quoted(VANTILE_SIM_BINARY) + " " + args + " >" + quoted(out) + " 2>" +
                            quoted(err) + " </dev/null";
    // The result is a wait status and not the exit code: on Linux an exit with 2 arrives here as
    // 512, and the macros below turn it back into 2.
    const int raw = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1. An
// expected count of 1 therefore also demands that the message ends its line.
int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(SimExit, MissingFolderGivesOneLineAndStatus2) {
    ScratchDir scratch("vantile-sim-missing");
    const Outcome o =
        runSim("--dir " + quoted((fs::path(scratch.path()) / "nope").string()), scratch);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(lineCount(o.err), 1) << o.err;
    EXPECT_TRUE(o.out.empty());
}

TEST(SimExit, AFileInsteadOfAFolderGivesStatus2) {
    ScratchDir scratch("vantile-sim-file");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // program starts.
    std::ofstream(fs::path(scratch.path()) / "plain.txt") << "not a folder\n";
    const Outcome o =
        runSim("--dir " + quoted((fs::path(scratch.path()) / "plain.txt").string()), scratch);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(lineCount(o.err), 1) << o.err;
}

TEST(SimExit, FolderWithoutTheFirstLevelGivesStatus2) {
    ScratchDir scratch("vantile-sim-nofirst");
    const fs::path dir = fs::path(scratch.path()) / "levels";
    fs::create_directories(dir);
    // A valid second level is present, so the folder is neither missing nor empty and the error
    // has to come from the absent first level, which the message must name.
    fs::copy_file(fs::path(VANTILE_LEVELS_DIR) / "level_002.txt", dir / "level_002.txt");
    const Outcome o = runSim("--dir " + quoted(dir.string()), scratch);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(lineCount(o.err), 1) << o.err;
    EXPECT_NE(o.err.find("level_001.txt"), std::string::npos) << o.err;
}

TEST(SimExit, BadArgumentsPrintTheUsageAndGiveStatus2) {
    ScratchDir scratch("vantile-sim-badargs");
    // In order: a count of zero, a range that runs backwards, an unknown option, and an option
    // without its value. The shell strips the redirections that runSim appends, so --threads
    // really is the last argument.
    for (const char* args : {"--runs 0", "--levels 9-2", "--frobnicate", "--threads"}) {
        const Outcome o = runSim(args, scratch);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.err.find("usage: vantile-sim"), std::string::npos) << args;
        EXPECT_TRUE(o.out.empty()) << args;
    }
}

TEST(SimExit, LevelsOutsideTheFolderGiveStatus2) {
    ScratchDir scratch("vantile-sim-range");
    // The range is well formed, unlike 9-2 above, so one line of error is expected here. This
    // relies on the levels folder having no level 998 or 999.
    const Outcome o =
        runSim("--dir " + quoted(VANTILE_LEVELS_DIR) + " --levels 998-999 --runs 1", scratch);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(lineCount(o.err), 1) << o.err;
}

TEST(SimExit, HelpGoesToStandardOutput) {
    ScratchDir scratch("vantile-sim-help");
    const Outcome o = runSim("--help", scratch);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("--levels"), std::string::npos);
}

TEST(SimInput, BrokenLevelFilesStillGiveALineEach) {
    ScratchDir scratch("vantile-sim-garbage");
    const fs::path dir = fs::path(scratch.path()) / "levels";
    fs::create_directories(dir);
    {
        // The inner block closes the file before the run. Binary mode writes the bytes unchanged
        // on any platform.
        std::ofstream garbage(dir / "level_001.txt", std::ios::binary);
        uint32_t x = 12345;
        for (int i = 0; i < 3000; ++i) {
            // Unsigned arithmetic wraps around by definition, so the same 3000 bytes come out each
            // time and a failure can be repeated. The top byte is taken because the low bits of
            // such a generator repeat after short cycles.
            x = x * 1103515245u + 12345u;
            garbage.put(static_cast<char>(x >> 24));
        }
    }
    std::ofstream(dir / "level_002.txt").close();  // empty: no goals, won at once
    // The second number is the move limit, as 999999 is for level 4, so -4 leaves no move to play.
    std::ofstream(dir / "level_003.txt") << "5 -4 robot mars 3 1 1 2 1 3 1 1 1 9\n";
    // No goals, so won at once, but the move limit is past the per-play cap.
    std::ofstream(dir / "level_004.txt") << "5 999999 robot mars 1 1 1 0\n";
    const Outcome o = runSim("--dir " + quoted(dir.string()) + " --runs 3", scratch);
    ASSERT_EQ(o.status, 0) << o.err;
    // Level 1 is checked by this count alone, since what its random bytes parse to is not pinned
    // down.
    EXPECT_EQ(lineCount(o.out), 4) << o.out;
    EXPECT_NE(o.err.find("level 4 asks for 999999 moves; plays stop after 1000"), std::string::npos)
        << o.err;
    // The search text fixes the order of the fields and the absence of spaces, so reordering the
    // JSON breaks it even if the values stay right.
    EXPECT_NE(o.out.find("{\"level\":2,\"runs\":3,\"win_rate\":1.0,\"moves_mean\":0.0"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("{\"level\":3,\"runs\":3,\"win_rate\":0.0,\"moves_mean\":0.0"),
              std::string::npos)
        << "a level without moves is lost before the first swap: " << o.out;
}

// GoogleTest builds a new fixture for each test, so a test may delete or add level files without
// touching the others or the source folder.
class SimOutput : public ::testing::Test {
protected:
    SimOutput() : scratch_("vantile-sim-output") {
        dir_ = fs::path(scratch_.path()) / "levels";
        fs::create_directories(dir_);
        for (const char* name : {"level_001.txt", "level_002.txt", "level_003.txt"}) {
            fs::copy_file(fs::path(VANTILE_LEVELS_DIR) / name, dir_ / name);
        }
    }
    // The count of runs is fixed at 4 here; tests that need another count or no copied levels call
    // runSim themselves.
    Outcome run(const std::string& extra) {
        return runSim("--dir " + quoted(dir_.string()) + " --runs 4 " + extra, scratch_);
    }
    // Declared before dir_ because members are built in this order. Reports and the captured
    // streams go beside the levels folder, not into it.
    ScratchDir scratch_;
    fs::path dir_;
};

TEST_F(SimOutput, OneJsonLinePerLevelAndProgressOnStandardError) {
    const Outcome o = run("--threads 2");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(lineCount(o.out), 3) << o.out;
    EXPECT_NE(o.out.find("{\"level\":1,\"runs\":4,"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("{\"level\":3,"), std::string::npos) << o.out;
    EXPECT_GE(lineCount(o.err), 3) << o.err;
}

TEST_F(SimOutput, LevelsPicksARangeOrOne) {
    const Outcome range = run("--levels 2-3");
    ASSERT_EQ(range.status, 0) << range.err;
    EXPECT_EQ(lineCount(range.out), 2);
    // rfind with position 0 can match at the very start and nowhere else, so this means "begins
    // with".
    EXPECT_EQ(range.out.rfind("{\"level\":2,", 0), 0u) << range.out;
    const Outcome one = run("--levels 3");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(lineCount(one.out), 1);
    EXPECT_EQ(one.out.rfind("{\"level\":3,", 0), 0u) << one.out;
}

TEST_F(SimOutput, SameOutputForOneAndFourThreadsAndOnEveryRun) {
    const Outcome one = run("--threads 1");
    const Outcome four = run("--threads 4");
    const Outcome again = run("--threads 4");
    ASSERT_EQ(one.status, 0) << one.err;
    // The first comparison shows that the thread count has no effect on the text or the order of
    // lines, the second that a repeated command gives the same result. No seed is passed, so this
    // holds for the default one.
    EXPECT_EQ(one.out, four.out);
    EXPECT_EQ(four.out, again.out);
}

TEST_F(SimOutput, EveryLineCarriesScoreStarsAndMovesLeft) {
    const Outcome o = run("--levels 1-2");
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* key :
         {"\"reference\":50,", "\"score_mean\":", "\"win_score_mean\":", "\"stars_0\":",
          "\"stars_1\":", "\"stars_2\":", "\"stars_3\":", "\"moves_left_mean\":"}) {
        EXPECT_NE(o.out.find(key), std::string::npos) << key << " in " << o.out;
    }
    EXPECT_NE(o.err.find("wins with a star"), std::string::npos) << o.err;
}

bool isPng(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char magic[8] = {};
    in.read(magic, sizeof magic);
    // A missing file or one under 8 bytes fails the read, and the check stops before file_size,
    // which would throw for a missing file. The size limit rejects a file that is little more than
    // a signature.
    return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n" && fs::file_size(p) > 1000;
}

TEST_F(SimOutput, TheReportNamesEveryLevelAndItsPicturesExist) {
    fs::remove(dir_ / "level_003.txt");
    // Neither folder exists yet, so the program has to create both, and the space in the name
    // tests the quoting too.
    const fs::path report = fs::path(scratch_.path()) / "made" / "on demand";
    const Outcome o = run("--report " + quoted(report.string()));
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string html = slurp(report / "index.html");
    ASSERT_FALSE(html.empty());
    EXPECT_NE(html.find("<td>1</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>2</td>"), std::string::npos);
    EXPECT_EQ(html.find("<td>3</td>"), std::string::npos) << "only the levels played";
    for (const char* picture : {"win_rate.png", "stars.png", "moves.png"}) {
        EXPECT_TRUE(isPng(report / picture)) << picture;
        EXPECT_NE(html.find(std::string("src=\"") + picture + "\""), std::string::npos) << picture;
    }
    // Self-contained: nothing is fetched from elsewhere.
    EXPECT_EQ(html.find("http"), std::string::npos);
    // The folder holds the report's own files and nothing else.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(report)) {
        (void)entry;
        ++files;
    }
    // The page and its three pictures; a leftover temporary file would make it 5.
    EXPECT_EQ(files, 4);
}

TEST_F(SimOutput, BothBotsPrintTheirLinesAndTheReportComparesThem) {
    const fs::path report = fs::path(scratch_.path()) / "both";
    const Outcome both = run("--levels 1-2 --bot both --report " + quoted(report.string()));
    ASSERT_EQ(both.status, 0) << both.err;
    // Two levels times two bots. This must stop the test on failure, because got[0] and got[3] are
    // indexed below.
    ASSERT_EQ(lineCount(both.out), 4) << both.out;
    std::istringstream lines(both.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    EXPECT_NE(got[0].find("\"level\":1,"), std::string::npos);
    EXPECT_NE(got[0].find("\"bot\":\"greedy\""), std::string::npos) << got[0];
    EXPECT_NE(got[3].find("\"level\":2,"), std::string::npos);
    EXPECT_NE(got[3].find("\"bot\":\"weak\""), std::string::npos) << got[3];
    // The greedy lines carry the figures the plain run prints, and more.
    const Outcome plain = run("--levels 1-2");
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The plain output is cut just before its first closing brace, which leaves the first line's
    // fields open-ended. The greedy line must begin with exactly that text, so extra fields may
    // only follow it.
    EXPECT_EQ(got[0].rfind(plain.out.substr(0, plain.out.find('}')), 0), 0u) << got[0];
    const std::string html = slurp(report / "index.html");
    EXPECT_NE(html.find("<th>weak win %</th>"), std::string::npos);
    EXPECT_NE(html.find("weaker bot"), std::string::npos);
    EXPECT_NE(both.err.find("weaker bot: win rate mean"), std::string::npos) << both.err;
}

TEST_F(SimOutput, TheReportReplacesALinkInsteadOfWritingThroughIt) {
    const fs::path report = fs::path(scratch_.path()) / "report";
    const fs::path outside = fs::path(scratch_.path()) / "outside.txt";
    fs::create_directories(report);
    std::ofstream(outside) << "keep me\n";
    // Opening a link for writing would empty and overwrite its target, so outside.txt shows
    // whether either link was followed.
    fs::create_symlink(outside, report / "stars.png");
    fs::create_symlink(outside, report / "index.html");
    const Outcome o = run("--levels 1 --report " + quoted(report.string()));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(slurp(outside), "keep me\n");
    EXPECT_FALSE(fs::is_symlink(report / "stars.png"));
    // isPng follows links, so it takes the check above as well to prove that a real picture stands
    // here.
    EXPECT_TRUE(isPng(report / "stars.png"));
    EXPECT_FALSE(fs::is_symlink(report / "index.html"));
}

TEST_F(SimOutput, AReportFolderThatCannotBeMadeGivesStatus2) {
    const fs::path file = fs::path(scratch_.path()) / "a file";
    std::ofstream(file) << "x\n";
    // The first path is itself a plain file, the second has a plain file as its parent; neither
    // can become a folder.
    for (const fs::path& bad : {file, file / "below"}) {
        const Outcome o = run("--levels 1 --report " + quoted(bad.string()));
        EXPECT_EQ(o.status, 2) << bad;
        EXPECT_NE(o.err.find("report folder"), std::string::npos) << o.err;
    }
}

TEST_F(SimOutput, TheSeedOptionChangesThePlays) {
    // Over three levels and two seeds the bot's choices differ somewhere.
    const Outcome a = runSim("--dir " + quoted(dir_.string()) + " --runs 20 --seed 1", scratch_);
    const Outcome b = runSim("--dir " + quoted(dir_.string()) + " --runs 20 --seed 2", scratch_);
    ASSERT_EQ(a.status, 0) << a.err;
    // The whole output is compared, so a single differing digit in one level is enough. Twenty
    // runs instead of the fixture's 4 make a chance match less likely.
    EXPECT_NE(a.out, b.out);
}

}  // namespace

// Five levels that between them hold tutorial swaps, power-ups, blockers, floor
// tiles, hidden items, walkers, growth, pieces carried to the bottom and
// holes, played with a fixed seed: the lines must stay exactly as recorded.
// Every rule of the board (and of the bot and the scores) feeds them, so a
// rule that changes by accident, say while the board is made faster, shows
// here. When a rule changes on purpose, record the file again with
//   vantile-sim --dir tests/tools/levelsim/golden --runs 40 --seed 9 > expected.jsonl
TEST(SimGolden, FixedSeedPlaysGiveTheRecordedLines) {
    const ScratchDir scratch("vantile-sim-golden");
    const fs::path golden(VANTILE_SIM_GOLDEN_DIR);
    const std::string expected = slurp(golden / "expected.jsonl");
    // An unreadable recording reads as empty and stops the test here, before it is compared with
    // anything.
    ASSERT_EQ(lineCount(expected), 5);
    for (const char* threads : {"1", "3"}) {
        const Outcome o =
            runSim("--dir " + quoted(golden.string()) + " --runs 40 --seed 9 --threads " + threads,
                   scratch);
        ASSERT_EQ(o.status, 0) << o.err;
        // Compares byte for byte, including line order and the final newline, so the options above
        // have to match those used for the recording.
        EXPECT_EQ(o.out, expected) << threads << " threads";
    }
}

}  // namespace vantile
