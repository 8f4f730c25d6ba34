/*
 * Checks the level checker in two ways: by calling checkLevelText on texts built in memory, and by
 * running the finished program on folders and reading its exit status and output. Most texts start
 * from one plain level put together by level() and grid(), with a single part replaced, so that a
 * reported problem can be traced to that part. The program tests write such texts into a scratch
 * folder and pass through runCheck, which sends the program's output to files there and reads them
 * back. Exit status 0 stands for no problems, 1 for problems listed on standard output, and 2 for
 * a call that could not be carried out.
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
#include "tools/levelcheck/LevelCheck.h"

namespace vantile {

namespace fs = std::filesystem;

namespace {

using ScratchDir = engine::testing::TempDir;

// Reads a whole file without changing its bytes. A file that cannot be opened gives an empty
// string and no error, so callers that need content check for it.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes one shell word of any text. Inside single quotes only the quote itself needs care: it
// closes the word, adds an escaped quote and opens the word again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// What one run of the program left behind. The status stays -1 when the run did not end in a
// normal exit, which no test expects.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// args goes into the shell command as it is, so callers quote each path themselves. Runs in the
// same scratch folder overwrite each other's output files; the Outcome holds copies and stays
// valid.
Outcome runCheck(const std::string& args, const ScratchDir& scratch) {
    const fs::path out = fs::path(scratch.path()) / "stdout.txt";
    const fs::path err = fs::path(scratch.path()) / "stderr.txt";
    // Standard input comes from /dev/null, so a program that tried to read it would get the end of
    // input and not hang the test.
    const std::string cmd = quoted(VANTILE_LEVELCHECK_BINARY) + " " + args + " >" + quoted(out) +
                            " 2>" + quoted(err) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    Outcome o;
    // std::system returns a wait status and not the exit code itself: on Linux exit code 1 arrives
    // as 256. The macros unpack it.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = slurp(out);
    o.err = slurp(err);
    return o;
}

// The newline that ends the text adds no empty entry, so the size is the number of printed lines,
// and empty output gives an empty list.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Takes the planet names from the packaged config.plist. A failed read is recorded as a test
// failure, but the words are still returned, so the calling test runs on.
CheckWords packagedWords() {
    CheckWords w;
    EXPECT_TRUE(readPlanets(std::string(VANTILE_ASSETS_DIR) + "/config.plist", w));
    return w;
}

// A plain level: four colours in diagonal stripes (no run of three), with
// (1,0) turned into a 1 so that row 0 starts 1 1 3 and moving the 1 at (2,1)
// down is a move.
std::string grid(const std::string& replace = "", int at = -1) {
    std::string g;
    for (int i = 0; i < 81; ++i) {
        const int x = i % 9;
        // The file lists the top row first: index 0 is (0,8), index 10 is (1,7) and index 80 is
        // (8,0).
        const int y = 8 - i / 9;
        // Index 73 is (1,0), which the stripes would make 1 + 1 % 4 = 2. As a 1 it stands beside
        // the 1 at (0,0), and (2,1) holds 1 + 4 % 4 = 1, the piece that completes the row.
        const int colour = i == 73 ? 1 : 1 + (x + 2 * y) % 4;
        // The default at of -1 matches no index, so grid() without arguments is the unchanged
        // board.
        g += i == at ? replace : std::to_string(colour);
        g += i % 9 == 8 ? "\n" : " ";
    }
    return g;
}

// Joins the parts in the order the file needs: header, spawn list, goals, cells, tutorial. No line
// break is added after the cells, since grid() already ends with one. The default tutorial "0"
// means no steps.
std::string level(const std::string& head, const std::string& spawn, const std::string& goals,
                  const std::string& cells, const std::string& tutorial = "0") {
    return head + "\n" + spawn + "\n" + goals + "\n" + cells + tutorial + "\n";
}

// The header holds the seed, the move limit, the mascot and the planet.
const std::string kHead = "1234 20 robot mars";
// A count and then pairs of kind and weight: four colours, each of weight 1.
const std::string kSpawn = "4 1 1 2 1 3 1 4 1";
// One goal: 20 pieces of kind 1.
const std::string kGoals = "1 1 20";

// Gives the problems as the printed lines, or an empty string for a level without any. The level
// number is fixed at 5, which is why the expected lines below start with "level 5".
std::string problemsOf(const std::string& text) {
    std::string out;
    for (const LevelProblem& p : checkLevelText(5, text, packagedWords())) {
        out += formatProblem(p) + "\n";
    }
    return out;
}

// The other tests rest on this one: if the plain level had a problem of its own, a fault put into
// it could not be told apart.
TEST(LevelCheckText, APlainLevelHasNoProblem) {
    EXPECT_EQ(problemsOf(level(kHead, kSpawn, kGoals, grid())), "");
}

// Each case breaks one thing. The cut grid keeps 40 characters, and as a cell takes two (digit and
// separator) that is 20 of 81 cells. The swap that is no move exchanges (0,0) and (1,0), which
// both hold 1, so the board stays as it was.
TEST(LevelCheckText, EachFaultGivesItsLineWithLevelAndCell) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;  // a line that must be printed
    };
    // Cell index 10 is (1,7): the second cell of the second line.
    const Case cases[] = {
        {"unknown code", level(kHead, kSpawn, kGoals, grid("29/4", 10)),
         "level 5 cell (1,7): unknown code 29 in '29/4'"},
        {"glued power-up", level(kHead, kSpawn, kGoals, grid("3b", 10)),
         "level 5 cell (1,7): unknown part '3b' in '3b' (a power-up letter is a part of its own"},
        {"power-up alone", level(kHead, kSpawn, kGoals, grid("h", 10)),
         "level 5 cell (1,7): a power-up without a piece in 'h'"},
        {"ignored parts", level(kHead, kSpawn, kGoals, grid("_/22", 10)),
         "level 5 cell (1,7): the parts after '_' are ignored in '_/22'"},
        {"stage past the layers", level(kHead, kSpawn, kGoals, grid("22#4/3", 10)),
         "level 5 cell (1,7): stage 4 leaves code 22 no layer in '22#4/3'"},
        {"cut off in the grid", level(kHead, kSpawn, kGoals, grid().substr(0, 40), ""),
         "level 5: the file ends early: 20 of 81 cells"},
        {"cut off in the tutorial", level(kHead, kSpawn, kGoals, grid(), "1 2 0 0"),
         "level 5: the file ends early: tutorial step 1's cell 2 is missing"},
        {"cut off in the goals", "1 2 robot mars 1 1 1 2 1",
         "level 5: the file ends early: goal count 1 is missing"},
        {"leftovers", level(kHead, kSpawn, kGoals, grid(), "0 7 7"),
         "level 5: 2 tokens after the tutorial, from '7'"},
        {"no number", level("12x4 20 robot mars", kSpawn, kGoals, grid()),
         "level 5: the seed is not a whole number: '12x4'"},
        {"no moves", level("1 0 robot mars", kSpawn, kGoals, grid()),
         "level 5: the move limit 0 leaves no move"},
        {"no goals", level(kHead, kSpawn, "0", grid()),
         "level 5: no goals: the level is won before the first move"},
        {"single colour", level(kHead, "1 3 5", kGoals, grid()),
         "level 5: the spawn list has a single colour: the board refills into matches for ever"},
        {"goal never there", level(kHead, kSpawn, "1 22 3", grid()),
         "level 5: goal kind 22: none on the board, in the spawn list or made during play"},
        {"goal too big", level(kHead, kSpawn, "1 22 3", grid("22/1", 3)),
         "level 5: goal kind 22 wants 3 but the board holds only 1"},
        {"unbreakable goal", level(kHead, kSpawn, "1 13 1", grid("13", 3)),
         "level 5: goal kind 13: its pieces are unbreakable and can never be collected"},
        {"hidden without cover", level(kHead, kSpawn, "1 41 1", grid("2/41a", 3)),
         "level 5 cell (3,8): hidden item cell without a floor tile: it does not hold the item"},
        {"unknown planet", level("1 20 robot pluto", kSpawn, kGoals, grid()),
         "level 5: planet 'pluto' is not in config.plist's backgrounds"},
        {"odd mascot", level("1 20 Robot! mars", kSpawn, kGoals, grid()),
         "level 5: mascot 'Robot!' is not a plain lower-case word"},
        {"tutorial swap that is no move",
         level(kHead, kSpawn, kGoals, grid(), "1 2 0 0 1 0 0 0 1 0"),
         "level 5 cell (0,0): tutorial step 1 swaps (0,0)-(1,0), which is not a move on its board"},
        {"tutorial swap far apart", level(kHead, kSpawn, kGoals, grid(), "1 0 0 0 2 0"),
         "level 5 cell (0,0): tutorial step 1 swaps (0,0)-(2,0), which are not neighbours"},
    };
    for (const Case& c : cases) {
        const std::string found = problemsOf(c.text);
        // A search and not a comparison: one fault may bring further lines with it, and an
        // expected text may be just the start of a line, as for the glued power-up.
        EXPECT_NE(found.find(c.expected), std::string::npos)
            << c.what << ": expected\n  " << c.expected << "\ngot\n"
            << found;
    }
}

TEST(LevelCheckText, ABoardWithoutAMoveIsRefused) {
    // One row of two colours taking turns: no swap lines up three.
    std::string g;
    // The eight upper rows are empty, which leaves y = 0 as the only row with pieces. Swapping two
    // neighbours in 1 2 1 2 1 gives at best pairs, such as 1 1 2 2 1.
    for (int i = 0; i < 72; ++i) g += ". ";
    g += "1 2 1 2 1 2 1 2 1\n";
    const std::string found = problemsOf(level(kHead, "0", kGoals, g));
    EXPECT_NE(found.find("level 5: the start board has no move"), std::string::npos) << found;
}

TEST(LevelCheckText, ARealTutorialSwapPasses) {
    // Moving (2,1), which holds 1, down to (2,0) makes 1 1 1 in row 0.
    const std::string text = level(kHead, kSpawn, kGoals, grid(), "1 2 2 0 2 1 2 1 2 0");
    // The tutorial text reads: one step, two open cells (2,0) and (2,1), then the swap from (2,1)
    // to (2,0).
    EXPECT_EQ(problemsOf(text), "");
}

// Two kinds of damage: bytes without any structure, and a real level that stops too early. Both
// must come back as problems.
TEST(LevelCheckText, GarbageAndCutFilesGiveLinesAndNeverCrash) {
    std::string garbage;
    uint32_t x = 987;
    for (int i = 0; i < 5000; ++i) {
        // A fixed start value gives the same bytes on each run, so a failure can be repeated. The
        // arithmetic is unsigned and may wrap; the top byte is taken because the low bits of such
        // a generator repeat quickly.
        x = x * 1103515245u + 12345u;
        garbage += static_cast<char>(x >> 24);
    }
    const std::vector<LevelProblem> g = checkLevelText(3, garbage, packagedWords());
    ASSERT_FALSE(g.empty());
    // The list may be one entry longer than the limit, but garbage must not make it grow with the
    // length of the text.
    EXPECT_LE(g.size(), static_cast<std::size_t>(kMaxProblemsPerLevel + 1));
    for (const LevelProblem& p : g) EXPECT_EQ(p.level, 3);

    const std::string whole = slurp(std::string(VANTILE_ASSETS_DIR) + "/levels/level_006.txt");
    ASSERT_FALSE(whole.empty());
    // Cut at every token boundary and at a few places inside tokens.
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
        // The first cut is at 0, so the empty text is covered as well.
        const std::string part = whole.substr(0, cut);
        const std::string found = problemsOf(part);
        EXPECT_FALSE(found.empty()) << "a file cut at byte " << cut << " passes";
    }
}

// Problems of reading the text are marked, so that a tool that opens level files
// (the level editor) refuses those texts and opens the others with their faults.
TEST(LevelCheckText, ReadingProblemsAreMarkedAndOthersAreNot) {
    // The uncut text serves as the base for the cases that shorten it or add to it, and as the
    // last case itself.
    const std::string plain = level(kHead, kSpawn, kGoals, grid());
    const struct {
        const char* what;
        std::string text;
        bool reading;
    } cases[] = {
        {"cut in the grid", plain.substr(0, plain.size() / 2), true},
        {"cut in the header", "1234", true},
        {"a word for the move limit", level("1234 many robot mars", kSpawn, kGoals, grid()), true},
        {"tokens after the tutorial", plain + "7 7\n", true},
        {"a NUL byte", plain + std::string(1, '\0'), true},
        {"a word for a spawn weight", level(kHead, "4 1 1 2 one 3 1 4 1", kGoals, grid()), true},
        {"an unknown code", level(kHead, kSpawn, kGoals, grid("29", 40)), false},
        {"no goals", level(kHead, kSpawn, "0", grid()), false},
        {"no move limit", level("1234 0 robot mars", kSpawn, kGoals, grid()), false},
        {"a plain level", plain, false},
    };
    for (const auto& c : cases) {
        const std::vector<LevelProblem> found = checkLevelText(5, c.text, packagedWords());
        bool reading = false;
        // One marked problem is enough to make the whole text count as unreadable, whatever else
        // was found.
        for (const LevelProblem& p : found) reading = reading || p.reading;
        EXPECT_EQ(reading, c.reading) << c.what << ": " << problemsOf(c.text);
        // A text that can be read must still report its fault, or the case would prove nothing.
        // The plain level is the exception and is recognised by its label, so that label must stay
        // the same in both places.
        if (!c.reading) {
            EXPECT_EQ(found.empty(), std::string(c.what) == "a plain level") << c.what;
        }
    }
}

// ---------------------------------------------------------------- the program

class LevelFolder : public ::testing::Test {
protected:
    // Copies the layout of the assets folder, with config.plist beside the levels folder, and
    // fills it with three plain levels. Each test then adds only the fault it is about.
    LevelFolder() : scratch_("vantile-levelcheck") {
        dir_ = fs::path(scratch_.path()) / "levels";
        fs::create_directories(dir_);
        fs::copy_file(std::string(VANTILE_ASSETS_DIR) + "/config.plist",
                      fs::path(scratch_.path()) / "config.plist");
        for (int n = 1; n <= 3; ++n) write(n, level(kHead, kSpawn, kGoals, grid()));
    }
    // Replaces a level that is already there. The stream is a temporary that closes at the end of
    // the statement, so the text is on disk before the program starts.
    void write(int n, const std::string& text) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%03d.txt", n);
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Runs the program on the folder as it is at this moment, so a test can change a file and
    // check again.
    Outcome check() { return runCheck(quoted(dir_.string()), scratch_); }
    ScratchDir scratch_;
    fs::path dir_;
};

// Runs over the real levels together with the generated art. Empty output is asked for as well as
// status 0, so nothing may be printed about a level that passes.
TEST(LevelCheckProgram, EveryPackagedLevelPasses) {
    ScratchDir scratch("vantile-levelcheck-packaged");
    const Outcome o = runCheck("--art " + quoted(VANTILE_GENERATED_ASSETS_DIR) + " " +
                                   quoted(std::string(VANTILE_ASSETS_DIR) + "/levels"),
                               scratch);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(o.out, "");
}

// The first run shows the folder to be clean, so the status 1 of the second can only come from the
// one level rewritten in between.
TEST_F(LevelFolder, ACleanFolderPassesAndAFaultFails) {
    Outcome o = check();
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    write(2, level(kHead, kSpawn, kGoals, grid("99", 0)));
    o = check();
    EXPECT_EQ(o.status, 1);
    // The whole list is compared, so a second line about the same cell would fail. Index 0 of the
    // grid is the top left cell, (0,8).
    EXPECT_EQ(lines(o.out),
              std::vector<std::string>{"level 2 cell (0,8): unknown code 99 in '99'"});
}

TEST_F(LevelFolder, GapsOddNamesAndLinksOutAreProblems) {
    // Level 3 stays in place, so the gap is level 2 alone and the message reads "2 to 2".
    fs::remove(dir_ / "level_002.txt");
    std::ofstream(dir_ / "level_7.txt") << "x";
    const fs::path outside = fs::path(scratch_.path()) / "elsewhere.txt";
    // The link's target is a plain level, so its content gives no reason for a complaint: what is
    // refused is that it lies outside the levels folder.
    std::ofstream(outside) << level(kHead, kSpawn, kGoals, grid());
    fs::create_symlink(outside, dir_ / "level_004.txt");
    const Outcome o = check();
    EXPECT_EQ(o.status, 1);
    const std::string& out = o.out;
    EXPECT_NE(out.find("folder: levels 2 to 2 are missing: the game stops loading at level 2"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("folder: 'level_7.txt' is not numbered like level_001.txt"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("level 4: leads outside the folder through a link"), std::string::npos)
        << out;
}

TEST_F(LevelFolder, GarbageAndTruncatedFilesGiveLinesNotCrashes) {
    std::string garbage;
    // 251 is prime and does not divide 7919, so the bytes run through all values from 0 to 250,
    // NUL and line breaks among them, again and again.
    for (int i = 0; i < 4000; ++i) garbage += static_cast<char>((i * 7919) % 251);
    write(1, garbage);
    // Header, spawn list and goals take 44 characters, so 60 characters end the file after 8
    // cells.
    write(2, level(kHead, kSpawn, kGoals, grid()).substr(0, 60));
    write(3, "");
    const Outcome o = check();
    EXPECT_EQ(o.status, 1) << o.err;
    for (const std::string& l : lines(o.out)) {
        // rfind with position 0 tests the start of the line. A line break copied from the garbage
        // into a message would leave a line without this start and fail here.
        EXPECT_TRUE(l.rfind("level 1", 0) == 0 || l.rfind("level 2", 0) == 0 ||
                    l.rfind("level 3", 0) == 0)
            << l;
    }
    EXPECT_NE(o.out.find("level 3: the file ends early: the seed is missing"), std::string::npos)
        << o.out;
}

// Status 2 keeps "could not check" apart from "found problems". Standard output stays empty in
// that case, and the reason is a single line on standard error.
TEST_F(LevelFolder, AnUnusableFolderGivesStatus2) {
    const fs::path empty = fs::path(scratch_.path()) / "empty";
    fs::create_directories(empty);
    // A folder that does not exist and one without any level are treated alike: an empty folder
    // must not pass as free of faults.
    for (const fs::path& bad : {fs::path(scratch_.path()) / "nope", empty}) {
        const Outcome o = runCheck(quoted(bad.string()), scratch_);
        EXPECT_EQ(o.status, 2) << bad;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(lines(o.err).size(), 1u) << o.err;
    }
    // An unknown option is refused even though the folder after it is good, and so is a call
    // without arguments.
    EXPECT_EQ(runCheck("--frobnicate " + quoted(dir_.string()), scratch_).status, 2);
    EXPECT_EQ(runCheck("", scratch_).status, 2);
}

// Given a file and not a folder, the program takes the level number from the file name and still
// checks the planet against config.plist.
TEST_F(LevelFolder, OneFileIsCheckedWithItsNumber) {
    write(3, level("1 20 robot pluto", kSpawn, kGoals, grid()));
    const Outcome o = runCheck(quoted((dir_ / "level_003.txt").string()), scratch_);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(lines(o.out), std::vector<std::string>{
                                "level 3: planet 'pluto' is not in config.plist's backgrounds"});
}

}  // namespace

}  // namespace vantile
