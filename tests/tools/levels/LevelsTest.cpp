// Checks of the packaged level files: each parses, fills and can be played
// from its first board; goals ask only for what can appear on the level;
// tutorial swaps are real moves; together the files use every cell code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardTools.h"
#include "board/GenBoard.h"
#include "board/Level.h"
#include "tools/levelfiles/DirectoryLevelFiles.h"

namespace vantile {

namespace fs = std::filesystem;

namespace {

// The mascots the art draws with a look of their own.
const std::set<std::string> kMascots = {"astronaut", "robot", "alien", "gorilla", "cat"};
// Both sets are used in two directions: a header may name only their words, and each of their
// words must be used by some level.
const std::set<std::string> kPlanets = {"mars", "moon", "ice", "jungle"};

// The level files, loaded once through the board library's loading loop.
const std::vector<Level>& packaged() {
    // A static local, so the loading runs on the first call only. The level list is shared state
    // of Level: it is cleared before loading, and the result is a copy that later changes to
    // Level::list do not touch.
    static const std::vector<Level> kLevels = [] {
        DirectoryLevelFiles files(VANTILE_ASSETS_DIR);
        Level::resetLoaded();
        (void)Level::loadAll(files, 0);
        return Level::list;
    }();
    return kLevels;
}

// Takes the file's number, which starts at 1, while indexes into packaged() start at 0; hence the
// i + 1 in the callers. A missing file gives an empty string.
std::string fileText(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%03d.txt", number);
    std::ifstream in(fs::path(VANTILE_ASSETS_DIR) / "levels" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The 81 grid tokens of a level file, as written.
std::vector<std::string> gridTokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);
    // The first four tokens are the header: seed, move limit, mascot and planet.
    std::size_t i = 4;
    // Two lists come before the grid, the spawn list and the goals, each a count followed by that
    // many pairs.
    for (int list = 0; list < 2 && i < t.size(); ++list) {
        const int count = Level::readInt(t[i]);
        // Steps over the count and its pairs: "4 1 1 2 1 3 1 4 1" moves i from 4 to 13, and "1 1
        // 20" then to 16. A negative count is taken as 0, because as an unsigned number it would
        // become huge.
        i += 1 + 2 * static_cast<std::size_t>(count > 0 ? count : 0);
    }
    std::vector<std::string> grid;
    // Stops after 81 tokens, so the tutorial is left out. A file that ends early gives a shorter
    // list, which callers notice by its size.
    for (; i < t.size() && grid.size() < 81; ++i) grid.push_back(t[i]);
    return grid;
}

// Works on a board of its own, so whatever match() does to it cannot reach the board a test goes
// on with.
bool hasMatchOnStart(const Level& level) {
    GenBoard board(&level);
    board.fill(level);
    return board.match();
}

// A swap has no direction: (2,1) to (2,0) and (2,0) to (2,1) count as the same move.
bool sameSwap(const Candidate& c, const Coords& a, const Coords& b) {
    return (c.first == a && c.second == b) || (c.first == b && c.second == a);
}

// Asks the board itself for its moves, so a tutorial swap is judged by the same rules as a swap in
// play.
bool isCandidate(Board& board, const Coords& a, const Coords& b) {
    CandidateList list;
    board.getCandidates(list);
    for (const Candidate& c : list) {
        if (sameSwap(c, a, b)) return true;
    }
    return false;
}

// How many items of a kind the level can ever offer, or -1 for "without
// bound" (spawned pieces, pieces and tiles left by walkers, grown blockers).
int supplyOf(const Level& level, int kind) {
    int onBoard = 0;
    bool unbounded = false;
    // Kinds 1 to 6 are the coloured pieces. One with a weight above 0 keeps falling in, so there
    // is no limit to how many can be collected.
    if (kind >= 1 && kind <= 6) {
        const auto w = level.colors.find(kind);
        if (w != level.colors.end() && w->second > 0) unbounded = true;
    }
    for (const auto& column : level.cells) {
        for (const Level::Field& f : column) {
            // A cell that is switched off holds nothing that could be collected, whatever its
            // other fields say.
            if (!f.enabled) continue;
            // The checks from here on are independent, because one cell can hold a piece, a
            // blocker and a floor tile at once and add to the supply through each.
            if (f.kind == kind) ++onBoard;
            // A walkable cell can produce its item again and again, so it has no limit either.
            if (f.walkable && f.afterWalkCreate == kind) unbounded = true;
            if (f.hasBlocker && f.blockerKind == kind) {
                // A growing blocker from the file never breaks; its offspring do.
                if (f.growable)
                    unbounded = true;
                else
                    ++onBoard;
            }
            if (f.hasBottom && f.bottomKind == kind) ++onBoard;
        }
    }
    // A hidden item can cover several cells, which share a group letter. It counts once, as soon
    // as one of its cells is enabled and has a floor tile; the break keeps an item over four cells
    // from counting four times.
    if (kind == 41) {
        const auto groups = level.hidden.find(41);
        if (groups != level.hidden.end()) {
            for (const auto& [letter, cells] : groups->second) {
                for (const Coords& c : cells) {
                    if (level.cells[c.x][c.y].enabled && level.cells[c.x][c.y].hasBottom) {
                        ++onBoard;
                        break;
                    }
                }
            }
        }
    }
    // One source without a limit outweighs any count, so the number on the board is then dropped.
    return unbounded ? -1 : onBoard;
}

// Loading ends at the first missing number, so the number of levels loaded is also the highest
// number allowed. With files 1 to 12 and 14, twelve are loaded and level_014.txt fails.
TEST(PackagedLevels, AtLeastTwelveNumberedWithoutGaps) {
    const auto& levels = packaged();
    ASSERT_GE(levels.size(), 12u);
    const std::regex pattern("level_([0-9]{3})\\.txt");
    for (const auto& entry : fs::directory_iterator(fs::path(VANTILE_ASSETS_DIR) / "levels")) {
        std::smatch m;
        // The match results point into this string, so it has to be a named variable that outlives
        // them.
        const std::string name = entry.path().filename().string();
        // Stops the test on a stray name, since the number is read from the match right after.
        ASSERT_TRUE(std::regex_match(name, m, pattern)) << "stray file " << name;
        const int n = std::stoi(m[1]);
        EXPECT_GE(n, 1) << name;
        EXPECT_LE(n, static_cast<int>(levels.size())) << name << " sits after a gap";
    }
}

TEST(PackagedLevels, HeadersNameAKnownMascotAndPlanet) {
    std::set<std::string> mascots;
    std::set<std::string> planets;
    for (const Level& level : packaged()) {
        EXPECT_TRUE(kMascots.count(level.space)) << level.space;
        EXPECT_TRUE(kPlanets.count(level.background)) << level.background;
        mascots.insert(level.space);
        planets.insert(level.background);
        EXPECT_EQ(level.hash.size(), 32u);
    }
    // Each word was checked above to be a known one; equal sets now mean that none of the known
    // ones goes unused.
    EXPECT_EQ(mascots, kMascots) << "every mascot appears somewhere";
    EXPECT_EQ(planets, kPlanets) << "every planet appears somewhere";
}

TEST(PackagedLevels, EachParsesIntoAPlayableRecord) {
    const auto& levels = packaged();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_GT(level.moves, 0);
        EXPECT_FALSE(level.goals.empty());
        EXPECT_FALSE(level.colors.empty());
        EXPECT_GT(level.colorsWeight, 0);
        // Counted in the raw text and not in the parsed record, so a file cut off within its grid
        // is noticed here.
        EXPECT_EQ(gridTokens(fileText(static_cast<int>(i + 1))).size(), 81u) << "a complete grid";
        for (const auto& [kind, count] : level.goals) EXPECT_GT(count, 0) << kind;
        // Only coloured pieces spawn.
        for (const auto& [kind, weight] : level.colors) {
            EXPECT_GE(kind, 1);
            EXPECT_LE(kind, 6);
            EXPECT_GT(weight, 0);
        }
    }
}

// Looks at each first board twice: as it is filled from the file, and after settle(). Both must
// offer a move, and no match may be waiting, or pieces would fall before the player has done
// anything.
TEST(PackagedLevels, StartBoardsHaveMovesAndNoReadyMadeMatch) {
    const auto& levels = packaged();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_FALSE(hasMatchOnStart(level)) << "the game does not settle before move one";
        GenBoard board(&level);
        board.fill(level);
        CandidateList raw;
        // Asked before settle(), so that the move comes from the level file's own layout.
        EXPECT_TRUE(board.getCandidates(raw)) << "the first board offers a move";
        CandidateList settled;
        const SettleReport report = settle(board, true, settled);
        EXPECT_FALSE(report.stuck);
        // Without this check a board could get its moves from a shuffle, and the layout in the
        // file would not be the one that is played.
        EXPECT_EQ(report.shuffles, 0);
        EXPECT_FALSE(settled.empty()) << "the settled first board offers a move";
    }
}

// Compares each goal with supplyOf: a supply of 0 makes the level impossible to win, and a limited
// supply must reach the number asked for.
TEST(PackagedLevels, GoalsAskOnlyForWhatTheLevelCanOffer) {
    const auto& levels = packaged();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        for (const auto& [kind, count] : level.goals) {
            SCOPED_TRACE("level " + std::to_string(i + 1) + " goal kind " + std::to_string(kind));
            EXPECT_GE(kind, 0);
            EXPECT_LT(kind, kGenKinds) << "the headless board counts kinds 0..61 only";
            const int supply = supplyOf(level, kind);
            EXPECT_NE(supply, 0) << "the kind never appears on this level";
            // A supply of -1 means no limit, so the amount needs no check. Otherwise a goal of 10
            // with only 8 on the board fails.
            if (supply > 0) {
                EXPECT_LE(count, supply) << "more asked for than the level holds";
            }
        }
    }
}

TEST(PackagedLevels, GoalsCoverEveryFamily) {
    std::set<std::string> families;
    for (const Level& level : packaged()) {
        for (const auto& [kind, count] : level.goals) {
            // Sorts each goal kind into a family by its number. Kinds that fit none of the ranges
            // end up as "special", so a kind added to the game later lands there until it gets a
            // branch of its own.
            if (kind >= 1 && kind <= 6)
                families.insert("piece");
            else if ((kind >= 21 && kind <= 27) || kind == 55)
                families.insert("blocker");
            else if (kind >= 31 && kind <= 35)
                families.insert("bottom");
            else if (kind == 41)
                families.insert("hidden");
            else if (kind == 51)
                families.insert("carried");
            else
                families.insert("special");
        }
    }
    // With the six names above as the only possible ones, equality means that each family is the
    // goal of at least one level.
    EXPECT_EQ(families, (std::set<std::string>{"piece", "blocker", "bottom", "hidden", "carried",
                                               "special"}));
}

TEST(PackagedLevels, TutorialsShowRealMoves) {
    const auto& levels = packaged();
    int withTutorial = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Moves and open cells are two lists read with the same index below, so unequal lengths
        // have to stop the test.
        ASSERT_EQ(level.tutorialMoves.size(), level.tutorialCells.size());
        if (level.tutorialMoves.empty()) continue;
        ++withTutorial;
        // One board serves all steps of a tutorial: the swap is made and the board settled after
        // each step, so step 2 is judged on the board that step 1 leaves behind.
        GenBoard board(&level);
        board.fill(level);
        for (std::size_t s = 0; s < level.tutorialMoves.size(); ++s) {
            const Level::TutorialMove& m = level.tutorialMoves[s];
            const Coords a{m.x1, m.y1};
            const Coords b{m.x2, m.y2};
            ASSERT_TRUE(a.inside() && b.inside());
            // The two distances add up to 1 only for cells that share an edge: (2,1) and (2,0)
            // give 0 + 1, while a diagonal pair gives 2.
            EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1) << "neighbours";
            const auto& open = level.tutorialCells[s];
            EXPECT_TRUE(open.count({a.x, a.y}) && open.count({b.x, b.y}))
                << "the swapped cells are left uncovered";
            for (const auto& [x, y] : open) {
                // Has to stop the test, because x and y index the cells in the next line.
                ASSERT_TRUE(x >= 0 && x < 9 && y >= 0 && y < 9);
                EXPECT_TRUE(level.cells[x][y].enabled) << x << "," << y;
            }
            // Must come before the swap, which changes the board the question is about.
            EXPECT_TRUE(isCandidate(board, a, b)) << "step " << s + 1 << " is a valid move";
            ASSERT_TRUE(board.swap(a, b));
            CandidateList after;
            (void)settle(board, false, after);
        }
    }
    EXPECT_GE(withTutorial, 3);
    // The first four levels each need a tutorial; i is an index, so this covers levels 1 to 4.
    for (std::size_t i = 0; i < 4 && i < levels.size(); ++i) {
        EXPECT_FALSE(levels[i].tutorialMoves.empty()) << "level " << i + 1 << " teaches";
    }
    // Level 7 runs the booster tutorial on its first play; a swap tutorial
    // would wait for a swap while the booster tutorial refuses every swap.
    ASSERT_GE(levels.size(), 7u);
    EXPECT_TRUE(levels[6].tutorialMoves.empty()) << "level 7 keeps the booster tutorial alone";
}

// The cell codes (and power-up letters) of one grid token, e.g. "22/3/34#2"
// gives 22, 3 and 34; a hidden item part "41a" gives 41. A coloured piece
// gives its colour, so that the first pieces of the sixth colour are new too.
std::set<std::string> codesOf(const std::string& token) {
    std::set<std::string> out;
    std::stringstream parts(token);
    for (std::string p; std::getline(parts, p, '/');) {
        // Single characters that count as a code: the power-up letters, the question mark and the
        // six colours. The marks "_" and "." are left out here and below, so an empty cell never
        // counts as something new.
        if (p.size() == 1 && std::string("bhvx?123456").find(p[0]) != std::string::npos) {
            out.insert(p);
        } else if (p.size() >= 2 && p != "_" && p != ".") {
            // The first two characters are the code; a stage or group letter after them is
            // dropped, so "34#2" and plain "34" count as the same thing.
            out.insert(std::to_string(Level::readInt(p.substr(0, 2))));
        }
    }
    return out;
}

// A tutorial after the first four teaches what its level brings: one of the
// cells it leaves uncovered shows a code (or a colour) no earlier level used,
// or one no level used in the thirty before (a reminder of something long
// away), or the swap exchanges two power-up pieces (they fire together).
TEST(PackagedLevels, LaterTutorialsShowWhatIsNew) {
    const auto& levels = packaged();
    // Filled level by level in order, so at any moment it knows only the levels before the one
    // being looked at.
    std::map<std::string, int> lastSeen;  // code -> the last level that used it
    int later = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const std::vector<std::string> grid = gridTokens(fileText(number));
        // tokenAt indexes the grid without a check of its own, so a short grid must stop the test
        // here.
        ASSERT_EQ(grid.size(), 81u);
        // Grid tokens run top row first: (x, y) is token (8 - y) * 9 + x.
        auto tokenAt = [&grid](int x, int y) {
            return grid[static_cast<std::size_t>((8 - y) * 9 + x)];
        };
        const Level& level = levels[i];
        if (number > 4 && !level.tutorialMoves.empty()) {
            ++later;
            SCOPED_TRACE("level " + std::to_string(number));
            bool showsNew = false;
            // Only the first step is looked at. That it has its list of open cells is covered by
            // TutorialsShowRealMoves, which compares the lengths of both lists.
            for (const auto& [x, y] : level.tutorialCells[0]) {
                for (const std::string& code : codesOf(tokenAt(x, y))) {
                    const auto last = lastSeen.find(code);
                    // A code last used in level 5 counts as new again in level 36, 31 levels
                    // later, but not yet in level 35.
                    showsNew = showsNew || last == lastSeen.end() || number - last->second > 30;
                }
            }
            const Level::TutorialMove& m = level.tutorialMoves[0];
            const Level::Field& a = level.cells[m.x1][m.y1];
            const Level::Field& b = level.cells[m.x2][m.y2];
            // Both cells must hold a coloured piece with a power-up; a power-up beside an ordinary
            // piece does not count as a pair.
            const bool pair = a.powerUp != PowerUp::None && b.powerUp != PowerUp::None &&
                              a.kind >= 1 && a.kind <= 6 && b.kind >= 1 && b.kind <= 6;
            EXPECT_TRUE(showsNew || pair) << "the tutorial shows nothing new";
        }
        // Has to come after the check above: noted earlier, the level's own codes would count as
        // already seen and no tutorial could show anything new.
        for (const std::string& token : grid) {
            for (const std::string& code : codesOf(token)) lastSeen[code] = number;
        }
    }
    // Fails when no level after the fourth has a tutorial, since the check in the loop would then
    // never have run.
    EXPECT_GT(later, 0) << "mechanics after the first levels are taught too";
}

// Collects from the raw tokens which codes and letters the files use, and in which form. Codes
// with a stage and codes without one go into separate sets, because the last checks ask for both
// forms.
TEST(PackagedLevels, TogetherUseEveryCellCode) {
    std::set<int> codes;
    std::set<int> staged;
    std::set<int> plain;
    std::set<char> letters;
    bool groupLetter = false;
    for (std::size_t n = 1; n <= packaged().size(); ++n) {
        for (const std::string& token : gridTokens(fileText(static_cast<int>(n)))) {
            std::stringstream parts(token);
            for (std::string p; std::getline(parts, p, '/');) {
                if (p.size() == 1 && std::string("bhvx?_.").find(p[0]) != std::string::npos) {
                    letters.insert(p[0]);
                } else if (p.size() == 3 && p[0] == '4') {
                    // Three characters starting with a 4, such as "41a": a hidden item with its
                    // group letter. This is tested before the stage mark, and only the first two
                    // characters are the code.
                    codes.insert(Level::readInt(p.substr(0, 2)));
                    if (p[2] >= 'a' && p[2] <= 'z') groupLetter = true;
                } else if (p.size() >= 3 && p[2] == '#') {
                    // A "#" in third place follows a two-digit code: "22#2" is code 22 with a
                    // stage.
                    const int code = Level::readInt(p.substr(0, 2));
                    codes.insert(code);
                    staged.insert(code);
                } else {
                    // What remains is a bare number, which counts as the form without a stage.
                    const int code = Level::readInt(p);
                    codes.insert(code);
                    plain.insert(code);
                }
            }
        }
    }
    for (int code : {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                     19, 21, 22, 23, 24, 25, 26, 27, 31, 32, 34, 35, 41, 51, 52, 55}) {
        EXPECT_TRUE(codes.count(code)) << "code " << code << " is used by no level";
    }
    // These nine kinds must appear both ways in the files, so that reading them with and without a
    // stage is covered by real levels.
    for (int code : {22, 23, 24, 25, 55, 31, 32, 34, 35}) {
        EXPECT_TRUE(staged.count(code)) << "code " << code << " with a stage";
        EXPECT_TRUE(plain.count(code)) << "code " << code << " without a stage";
    }
    for (char c : std::string("bhvx?_.")) EXPECT_TRUE(letters.count(c)) << c;
    EXPECT_TRUE(groupLetter) << "hidden items with group letters";
}

}  // namespace

}  // namespace vantile
