/*
 * Checks the text of puzzle level files and the folder that holds them, and returns the problems
 * as a list instead of stopping at the first. checkFolder sorts the files by number and passes
 * each readable one to checkLevelText. There Reader splits the text into tokens and readFile walks
 * them in file order, with checkCell judging each grid token. Only when the grid is complete and
 * the text was not cut short is a Level built, counted by censusOf, compared with its goals and
 * played by checkBoard. These steps share one Report, which caps the number of problems per level.
 */
#include "tools/levelcheck/LevelCheck.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>

#include "board/BoardTools.h"
#include "board/GenBoard.h"
#include "board/Level.h"
#include "tools/artgen/Names.h"

namespace vantile {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- reporting

class Report {
public:
    explicit Report(int level) : level_(level) {}
    void add(const std::string& text) { push(false, {}, text); }
    void at(const Coords& c, const std::string& text) { push(true, c, text); }
    // A problem of reading the text itself (see LevelProblem::reading).
    void reading(const std::string& text) {
        // The flag can be set through back() because push has just appended this very problem.
        // When push only counted it, the fact is remembered apart, for the summary line that
        // take() adds.
        if (push(false, {}, text)) {
            problems_.back().reading = true;
        } else {
            droppedReading_ = true;
        }
    }
    std::vector<LevelProblem> take() {
        // The summary comes on top of the cap: with 45 problems found, the list holds 40 of them
        // plus "and 5 more problems". It carries the reading mark if any uncounted-in-detail
        // problem had it, so a caller looking for that mark still finds one. The list is moved
        // out, so call take() once, at the end.
        if (dropped_ > 0) {
            problems_.push_back({level_,
                                 false,
                                 {},
                                 "and " + std::to_string(dropped_) + " more problems",
                                 droppedReading_});
        }
        return std::move(problems_);
    }
    [[nodiscard]] std::size_t count() const { return problems_.size() + dropped_; }

private:
    // False when the problem is only counted (past kMaxProblemsPerLevel).
    bool push(bool hasCell, const Coords& c, const std::string& text) {
        // Problems past the cap leave no entry, so callers must not touch back() after a false
        // result.
        if (static_cast<int>(problems_.size()) >= kMaxProblemsPerLevel) {
            ++dropped_;
            return false;
        }
        problems_.push_back({level_, hasCell, c, text});
        return true;
    }
    int level_;
    std::vector<LevelProblem> problems_;
    int dropped_ = 0;
    bool droppedReading_ = false;
};

// Printable form of a token for a problem line: at most 24 characters, bytes
// outside plain ASCII as \xNN.
std::string shown(std::string_view token) {
    std::string out;
    // The limit of 24 counts bytes of the token, not of the output, where an escaped byte takes
    // four characters.
    for (std::size_t i = 0; i < token.size() && i < 24; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        // The quote is escaped too (as \x27), because the result is itself wrapped in quotes. The
        // range starts at 0x21, so a space would also be escaped.
        if (c >= 0x21 && c < 0x7f && c != '\'') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (token.size() > 24) out += "...";
    return "'" + out + "'";
}

std::string cellText(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// ---------------------------------------------------------------- tokens

std::vector<std::string_view> tokensOf(std::string_view text) {
    // The views point into the caller's text and copy nothing, so that text must outlive the
    // tokens and whatever keeps them, such as Reader and the grid list.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Trailing white space leaves start at the end of the text; this test keeps an empty token
        // from being added for it.
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// A whole decimal number (optional minus sign) within the 32-bit range.
bool strictInt(std::string_view token, int& out) {
    if (token.empty()) return false;
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (*begin == '+') return false;
    // Parsing into 64 bits lets a value just past the int range, such as 2147483648, be read and
    // then refused by the range test; longer overflows are caught through ec. The test of ptr
    // refuses tokens with a tail, such as "12a". On failure out keeps its old value.
    int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Reads the sections of the file in order, reporting what is missing or malformed.
class Reader {
public:
    Reader(std::string_view text, Report& report) : tokens_(tokensOf(text)), report_(report) {}

    [[nodiscard]] bool atEnd() const { return next_ >= tokens_.size(); }
    [[nodiscard]] std::size_t left() const { return tokens_.size() - next_; }
    // Has no bounds check: callers test atEnd() first.
    std::string_view take() { return tokens_[next_++]; }

    // A number for `what`; false (reported once) when the file ended or the token is no number.
    bool number(const std::string& what, int& out) {
        // The end is reported once for the whole file, however many values are missing after it.
        // False therefore means only "no tokens left", and readFile returns at once on it.
        if (atEnd()) {
            if (!endReported_) report_.reading("the file ends early: " + what + " is missing");
            endReported_ = true;
            return false;
        }
        const std::string_view t = take();
        if (!strictInt(t, out)) {
            report_.reading(what + " is not a whole number: " + shown(t));
            // A malformed number still uses up its token and gets the value Level::readInt makes
            // of it. The sections after it stay aligned, so one bad token does not set off a row
            // of false reports.
            out = Level::readInt(t);
            return true;  // read on as the game does
        }
        return true;
    }
    bool word(const std::string& what, std::string& out) {
        if (atEnd()) {
            if (!endReported_) report_.reading("the file ends early: " + what + " is missing");
            endReported_ = true;
            return false;
        }
        out = std::string(take());
        return true;
    }
    bool ended() const { return endReported_; }
    // For callers that detect the end themselves through atEnd() and take(), as the grid loop
    // does; without it ended() would stay false for a file cut off inside the grid.
    void markEnded() { endReported_ = true; }

private:
    std::vector<std::string_view> tokens_;
    std::size_t next_ = 0;
    Report& report_;
    bool endReported_ = false;
};

// ---------------------------------------------------------------- cell tokens

bool isPieceCode(int code) {
    // The piece, blocker and bottom groups do not overlap, so the order in which checkCell tries
    // them does not matter. Numbers in the gaps, such as 9, 20 or 33, belong to none and are
    // reported as unknown.
    return (code >= 1 && code <= 8) || (code >= 10 && code <= 19) || code == 51 || code == 52;
}
bool isBlockerCode(int code) {
    return (code >= 21 && code <= 27) || code == 55;
}
bool isBottomCode(int code) {
    return code == 31 || code == 32 || code == 34 || code == 35;
}
// Layers of a blocker or bottom code (the level file's table).
int layersOf(int code) {
    switch (code) {
        case 22:
        case 23:
        case 24:
        case 34:
            return 3;
        case 25:
        case 55:
            return 5;
        case 35:
            return 4;
        // Pieces land here too. One layer means that checkCell does not judge the stage, since it
        // looks only at codes with more than one layer.
        default:
            return 1;
    }
}

// An empty view gives false, which the callers rely on: std::stoi would throw on an empty string.
bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks the parts of one cell token the way the parser applies them.
void checkCell(std::string_view token, int x, int y, Report& report) {
    const Coords cell{x, y};
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = token.find('/', start);
        // "5/b" gives "5" and "b", while "5//b" gives an empty part in the middle, which is
        // reported below. The last part is cut with npos as its length, which takes the rest of
        // the token.
        parts.push_back(
            token.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    bool piece = false;
    bool blocker = false;
    bool bottom = false;
    bool powerUp = false;
    int pieceKind = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part.empty()) {
            report.at(cell, "an empty part in " + shown(token));
            continue;
        }
        // Single digits such as "5" are left to the numeric branch further down; any other single
        // character is settled here.
        if (part.size() == 1 && !(part[0] >= '0' && part[0] <= '9')) {
            const char c = part[0];
            if (c == 'b' || c == 'h' || c == 'v' || c == 'x') {
                powerUp = true;
            } else if (c == '?') {
                if (piece) report.at(cell, "two pieces in " + shown(token));
                piece = true;
                // 100 lies outside 1 to 6, so the power-up test after the loop also reports a
                // power-up on '?'.
                pieceKind = 100;
            } else if (c == '_' || c == '.') {
                if (!last)
                    report.at(cell, "the parts after '" + std::string(1, c) + "' are ignored in " +
                                        shown(token));
                if (c == '.' && i > 0)
                    report.at(cell, "a disabled cell with contents: " + shown(token));
                if (c == '_' && piece && !blocker && !bottom) {
                    // "5/_" keeps its piece: harmless, but '_' then means nothing.
                }
                // Leaves the loop over the parts, so nothing after '_' or '.' is examined or
                // counted: in "5/./b" the b does not register as a power-up. The two tests after
                // the loop still run on what came before.
                break;
            } else {
                report.at(cell, "unknown part " + shown(part) + " in " + shown(token));
            }
            continue;
        }
        int code = 0;
        int stage = 0;
        bool staged = false;
        // This form has to be tried before the plain number: "41a" is code 41 with group a, and
        // "412" is code 41 with group 2, not the number 412. Three-character parts starting with 4
        // but not with 41 end as unknown.
        if (part.size() == 3 && part[0] == '4') {
            const std::string_view digits = part.substr(0, 2);
            if (!allDigits(digits)) {
                report.at(cell, "unknown part " + shown(part) + " in " + shown(token));
                continue;
            }
            code = (digits[0] - '0') * 10 + (digits[1] - '0');
            if (code != 41) {
                report.at(cell, "unknown code " + std::to_string(code) + " in " + shown(token));
                continue;
            }
            if (!std::isalnum(static_cast<unsigned char>(part[2]))) {
                report.at(cell, "hidden item group " + shown(part.substr(2)) + " is no letter in " +
                                    shown(token));
            }
            continue;  // a hidden-item cell; its cover is checked on the board
        }
        if (part.size() >= 3 && part[2] == '#') {
            const std::string_view digits = part.substr(0, 2);
            const std::string_view value = part.substr(3);
            // Six digits at most keep std::stoi within range, and allDigits refuses a missing
            // stage, as in "22#".
            if (!allDigits(digits) || !allDigits(value) || value.size() > 6) {
                report.at(cell, "malformed staged part " + shown(part) + " in " + shown(token));
                continue;
            }
            code = (digits[0] - '0') * 10 + (digits[1] - '0');
            stage = std::stoi(std::string(value));
            staged = true;
        } else {
            // The same six-digit limit as for stages applies here. Leading zeros are accepted, so
            // "05" counts as code 5.
            if (!allDigits(part) || part.size() > 6) {
                report.at(cell,
                          "unknown part " + shown(part) + " in " + shown(token) +
                              (part.size() > 1 && std::isdigit(static_cast<unsigned char>(part[0]))
                                   ? " (a power-up letter is a part of its own: 5/b)"
                                   : ""));
                continue;
            }
            code = std::stoi(std::string(part));
        }
        if (isPieceCode(code)) {
            if (piece) report.at(cell, "two pieces in " + shown(token));
            piece = true;
            pieceKind = code;
        } else if (isBlockerCode(code)) {
            if (blocker) report.at(cell, "two blockers in " + shown(token));
            blocker = true;
        } else if (isBottomCode(code)) {
            if (bottom) report.at(cell, "two floor tiles in " + shown(token));
            bottom = true;
        } else if (code == 41) {
            // "41" alone: group letter 0.
        } else {
            report.at(cell, "unknown code " + std::to_string(code) + " in " + shown(token));
            continue;
        }
        if (staged) {
            const int layers = layersOf(code);
            // A stage on a one-layer item is ignored by the game, like its picture.
            if (layers > 1 && stage > layers) {
                report.at(cell, "stage " + std::to_string(stage) + " leaves code " +
                                    std::to_string(code) + " no layer in " + shown(token));
            }
        }
    }
    // Tested after the loop so that the order of parts does not matter: "b/5" passes just like
    // "5/b".
    if (powerUp && !piece) report.at(cell, "a power-up without a piece in " + shown(token));
    if (powerUp && piece && (pieceKind < 1 || pieceKind > 6)) {
        report.at(cell,
                  "a power-up on piece kind " + std::to_string(pieceKind) + " in " + shown(token));
    }
}

// ---------------------------------------------------------------- the file

void readFile(Reader& r, Report& report, const CheckWords& words,
              std::vector<std::string_view>& grid) {
    int seed = 0;
    int moves = 0;
    std::string mascot;
    std::string planet;
    // The two reads are joined with || so that the second is not tried once the text has ended. A
    // malformed number does not return here, since number() gives true for it.
    if (!r.number("the seed", seed) || !r.number("the move limit", moves)) return;
    if (moves < 1) report.add("the move limit " + std::to_string(moves) + " leaves no move");
    if (!r.word("the mascot", mascot) || !r.word("the planet", planet)) return;
    // The word becomes part of a file name only after it has passed as a plain word, and an empty
    // artDir skips the search for the file.
    if (!artgen::isPlainWord(mascot)) {
        report.add("mascot " + shown(mascot) + " is not a plain lower-case word");
    } else if (!words.artDir.empty() && !fs::exists(fs::path(words.artDir) / "animations" /
                                                    ("space_" + mascot + "_export_small.json"))) {
        report.add("mascot '" + mascot + "' has no art (animations/space_" + mascot +
                   "_export_small.json)");
    }
    if (!artgen::isPlainWord(planet)) {
        report.add("planet " + shown(planet) + " is not a plain lower-case word");
    } else {
        // With planetsKnown false the set says nothing about which planets exist, so the name is
        // not compared with it.
        if (words.planetsKnown && words.planets.count(planet) == 0) {
            report.add("planet '" + planet + "' is not in config.plist's backgrounds");
        }
        if (!words.artDir.empty() &&
            !fs::exists(fs::path(words.artDir) / "backgrounds" / artgen::backgroundFile(planet))) {
            report.add("planet '" + planet + "' has no art (backgrounds/" +
                       artgen::backgroundFile(planet) + ")");
        }
    }

    int colours = 0;
    if (!r.number("the spawn count", colours)) return;
    if (colours < 0) report.add("the spawn count " + std::to_string(colours) + " is negative");
    std::set<int> spawnKinds;
    // A negative count runs no rounds. A count larger than the file holds ends at the first
    // missing token, with a single report that the file ends early.
    for (int i = 0; i < colours; ++i) {
        int kind = 0;
        int weight = 0;
        if (!r.number("spawn kind " + std::to_string(i + 1), kind) ||
            !r.number("spawn weight " + std::to_string(i + 1), weight)) {
            return;
        }
        if (!isPieceCode(kind)) report.add("spawn kind " + std::to_string(kind) + " is no piece");
        if (weight < 1) {
            report.add("spawn kind " + std::to_string(kind) + " has weight " +
                       std::to_string(weight));
        }
        // insert() gives false in second when the kind is already in the set, so the repeat is
        // reported and not the first entry.
        if (!spawnKinds.insert(kind).second) {
            report.add("spawn kind " + std::to_string(kind) + " is listed twice");
        }
    }

    int goals = 0;
    if (!r.number("the goal count", goals)) return;
    if (goals < 1) report.add("no goals: the level is won before the first move");
    std::set<int> goalKinds;
    for (int i = 0; i < goals; ++i) {
        int kind = 0;
        int count = 0;
        if (!r.number("goal kind " + std::to_string(i + 1), kind) ||
            !r.number("goal count " + std::to_string(i + 1), count)) {
            return;
        }
        if (count < 1) {
            report.add("goal kind " + std::to_string(kind) + " wants " + std::to_string(count));
        }
        if (!goalKinds.insert(kind).second) {
            report.add("goal kind " + std::to_string(kind) + " is listed twice");
        }
    }

    for (int i = 0; i < 81; ++i) {
        if (r.atEnd()) {
            report.reading("the file ends early: " + std::to_string(i) + " of 81 cells");
            r.markEnded();
            return;
        }
        // The file lists the grid from the top row down, while y counts from the bottom: token 0
        // is cell (0,8), token 13 is (4,7) and token 80 is (8,0).
        const int x = i % 9;
        const int y = 8 - i / 9;
        const std::string_view token = r.take();
        // checkLevelText uses the size of this list to tell whether all 81 cells were there.
        grid.push_back(token);
        checkCell(token, x, y, report);
    }

    int steps = 0;
    if (!r.number("the tutorial count", steps)) return;
    for (int s = 0; s < steps; ++s) {
        const std::string step = "tutorial step " + std::to_string(s + 1);
        int cells = 0;
        if (!r.number(step + "'s cell count", cells)) return;
        for (int c = 0; c < cells; ++c) {
            int x = 0;
            int y = 0;
            if (!r.number(step + "'s cell " + std::to_string(c + 1), x) ||
                !r.number(step + "'s cell " + std::to_string(c + 1), y)) {
                return;
            }
            if (!Coords{x, y}.inside())
                report.add(step + " leaves " + cellText(x, y) + " open, off the board");
        }
        // The four numbers are read here only to prove that they are present and well formed.
        // Whether the swap is possible needs a played board, so checkBoard judges it from the
        // parsed level.
        int move[4] = {};
        for (int& v : move) {
            if (!r.number(step + "'s swap", v)) return;
        }
    }
    if (!r.atEnd()) {
        // Counted before take() moves the reader on, so the token quoted in the message is
        // included in the number.
        const std::size_t extra = r.left();
        report.reading(std::to_string(extra) + (extra == 1 ? " token" : " tokens") +
                       " after the tutorial, from " + shown(r.take()));
    }
}

// ---------------------------------------------------------------- the board

// What the board holds at the start, by kind.
struct Census {
    std::map<int, int> pieces;
    std::map<int, int> breakablePieces;
    std::map<int, int> blockers;  // breakable ones
    std::set<int> grows;          // growing blocker kinds (their offspring break)
    std::map<int, int> bottoms;
    std::set<int> walkerLeaves;  // what walkers leave behind
    int hiddenGroups = 0;        // hidden items that some tile covers
};

Census censusOf(const Level& level, Report& report) {
    Census c;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Level::Field& f = level.cells[x][y];
            if (!f.enabled) continue;
            if (f.kind >= 1) {
                // pieces counts every piece and breakablePieces only those that can be collected.
                // checkGoals compares the two to tell "all unbreakable" from "none there".
                ++c.pieces[f.kind];
                const Board::ObjectDesc desc = Board::objectDescOf(f);
                if (!desc.unbreakable || desc.collectsBelowRow > 0 || f.kind == 10) {
                    ++c.breakablePieces[f.kind];
                }
                if (desc.walkable) c.walkerLeaves.insert(desc.afterWalkCreate);
            }
            if (f.hasBlocker) {
                // A growing kind is noted without a number, because checkGoals treats it as an
                // endless supply and never asks how many there are.
                if (f.growable) {
                    c.grows.insert(f.blockerKind);
                } else {
                    ++c.blockers[f.blockerKind];
                }
            }
            if (f.hasBottom) ++c.bottoms[f.bottomKind];
        }
    }
    // Items are counted by group, not by cell: a group of four cells with two under floor tiles
    // adds one to hiddenGroups, and its two bare cells are reported one by one. Cells off the
    // board are passed over.
    for (const auto& [kind, groups] : level.hidden) {
        for (const auto& [letter, where] : groups) {
            int covered = 0;
            for (const Coords& cell : where) {
                if (!cell.inside()) continue;
                if (level.cells[cell.x][cell.y].hasBottom) {
                    ++covered;
                } else {
                    report.at(cell,
                              "hidden item cell without a floor tile: it does not hold the item");
                }
            }
            if (covered == 0) {
                // Letter 0 stands for a group written without a letter, and is printed as '0' to
                // keep a NUL byte out of the message.
                report.add("hidden item group '" +
                           std::string(1, static_cast<char>(letter ? letter : '0')) +
                           "' has no floor tile over it: it can never be revealed");
            } else if (kind == 41) {
                ++c.hiddenGroups;
            }
        }
    }
    return c;
}

void checkGoals(const Level& level, const Census& census, Report& report) {
    for (const auto& [kind, count] : level.goals) {
        // readFile has already reported goals that want less than one.
        if (count < 1) continue;
        const std::string name = "goal kind " + std::to_string(kind);
        // count() comes first because at() throws for a kind that is not in the spawn list. A
        // listed kind with weight 0 does not count as spawning.
        const bool spawns = level.colors.count(kind) != 0 && level.colors.at(kind) > 0;
        if (spawns || census.walkerLeaves.count(kind) != 0 || census.grows.count(kind) != 0) {
            continue;  // made during play without end
        }
        int available = 0;
        // Uses find() since the census is const and a kind missing from a map simply adds nothing.
        auto add = [&available](const std::map<int, int>& m, int k) {
            auto it = m.find(k);
            if (it != m.end()) available += it->second;
        };
        add(census.breakablePieces, kind);
        add(census.blockers, kind);
        add(census.bottoms, kind);
        if (kind == 41) available += census.hiddenGroups;
        // With six breakable pieces of kind 5 and a goal of ten, available is 6 and the shortfall
        // is reported. Zero gets its own messages, which say whether such pieces are missing or
        // merely unbreakable.
        if (available == 0) {
            if (census.pieces.count(kind) != 0) {
                report.add(name + ": its pieces are unbreakable and can never be collected");
            } else {
                report.add(name + ": none on the board, in the spawn list or made during play");
            }
        } else if (available < count) {
            report.add(name + " wants " + std::to_string(count) + " but the board holds only " +
                       std::to_string(available));
        }
    }
}

bool singleColour(const Level& level) {
    int kinds = 0;
    bool matchable = false;
    for (const auto& [kind, weight] : level.colors) {
        if (weight <= 0) continue;
        ++kinds;
        // Overwritten by each kind that spawns, which does no harm: the value matters only when
        // kinds is 1, and then it comes from that one kind.
        matchable = (kind >= 1 && kind <= 6);
    }
    return kinds == 1 && matchable;
}

void checkBoard(const Level& level, Report& report) {
    bool anyCell = false;
    for (const auto& column : level.cells) {
        for (const Level::Field& f : column) anyCell = anyCell || f.enabled;
    }
    if (!anyCell) {
        report.add("no cell of the board is enabled");
        return;
    }
    // Tested before the board is filled, because with one matchable colour each refill makes new
    // matches and settling could not come to an end.
    if (singleColour(level)) {
        report.add("the spawn list has a single colour: the board refills into matches for ever");
        return;
    }
    GenBoard board(&level);
    board.fill(level);
    CandidateList candidates;
    const bool tutorial = !level.tutorialMoves.empty();
    // Shuffling is asked for only without a tutorial. With one, stuck and shuffles are not looked
    // at; the first prescribed swap is tested against the board as it settled.
    const SettleReport start = settle(board, !tutorial, candidates);
    if (start.endless) {
        report.add("the filled board never settles");
        return;
    }
    if (!tutorial) {
        if (start.stuck) {
            report.add("the start board has no move, not even after seven shuffles");
        } else if (start.shuffles > 0) {
            report.add("the start board has no move (the game would shuffle it first)");
        }
        return;
    }
    // The steps are played on one board, each starting from what the last one left. An impossible
    // swap therefore ends the check, since the later steps would be judged on the wrong board.
    for (std::size_t s = 0; s < level.tutorialMoves.size(); ++s) {
        const Level::TutorialMove& m = level.tutorialMoves[s];
        const std::string step = "tutorial step " + std::to_string(s + 1);
        const Coords a{m.x1, m.y1};
        const Coords b{m.x2, m.y2};
        const std::string swap = cellText(a.x, a.y) + "-" + cellText(b.x, b.y);
        if (!a.inside() || !b.inside()) {
            report.add(step + " swaps " + swap + ", off the board");
            return;
        }
        const int dx = b.x - a.x;
        const int dy = b.y - a.y;
        // The two distances must add up to 1: (3,3)-(4,3) passes, while the diagonal (3,3)-(4,4)
        // gives 2 and a swap of a cell with itself gives 0.
        if (std::abs(dx) + std::abs(dy) != 1) {
            report.at(a, step + " swaps " + swap + ", which are not neighbours");
            return;
        }
        const std::set<std::pair<int, int>>& open = level.tutorialCells[s];
        // A covered cell does not change the board, so this is reported and the step is still
        // played.
        if (open.count({a.x, a.y}) == 0 || open.count({b.x, b.y}) == 0) {
            report.at(a, step + " swaps " + swap + " but leaves them covered");
        }
        // The candidate tests take the left or lower cell of the pair. For a swap from (4,3) to
        // (3,3), dx is -1, so low becomes (3,3) and checkCandidateX is asked about it.
        const Coords low = (dx < 0 || dy < 0) ? b : a;
        const bool real =
            dx != 0 ? board.checkCandidateX(low.x, low.y) : board.checkCandidateY(low.x, low.y);
        if (!real) {
            report.at(a, step + " swaps " + swap + ", which is not a move on its board");
            return;
        }
        (void)board.swap(a, b);
        const SettleReport after = settle(board, false, candidates);
        if (after.endless) {
            report.add(step + ": the board never settles");
            return;
        }
    }
    // The last settle ran without shuffling, so the player must find a move on the board just as
    // the tutorial leaves it.
    if (!board.getCandidates(candidates)) {
        report.add("the board after the tutorial has no move");
    }
}

std::string readWhole(const fs::path& p, bool& ok) {
    // Binary mode keeps the bytes as they are, with no line-end translation. A file that does not
    // open sets ok to false, while an empty one gives ok and an empty text, which readFile then
    // reports as ending early.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    return s.str();
}

}  // namespace

std::string formatProblem(const LevelProblem& p) {
    std::string head = p.level == 0 ? std::string("folder") : "level " + std::to_string(p.level);
    if (p.hasCell) head += " cell " + cellText(p.cell.x, p.cell.y);
    return head + ": " + p.text;
}

std::vector<LevelProblem> checkLevelText(int level, const std::string& text,
                                         const CheckWords& words) {
    Report report(level);
    if (text.find('\0') != std::string::npos)
        report.reading("the file holds NUL bytes: not a text file");
    Reader reader(text, report);
    std::vector<std::string_view> grid;
    readFile(reader, report, words, grid);
    // The board checks need the whole grid; a file cut short is reported above.
    if (grid.size() == 81 && !reader.ended()) {
        const Level parsed(text, "");
        Census census = censusOf(parsed, report);
        checkGoals(parsed, census, report);
        checkBoard(parsed, report);
    }
    return report.take();
}

FolderCheck checkFolder(const std::string& dir, const CheckWords& words) {
    FolderCheck out;
    std::error_code ec;
    const fs::path root(dir);
    if (!fs::is_directory(root, ec)) {
        out.error = "levelcheck: no level folder at '" + dir + "'";
        return out;
    }
    // On failure canonical() returns an empty path. The next call overwrites ec, so the failure is
    // noticed through realRoot.empty() for each file below.
    const fs::path realRoot = fs::canonical(root, ec);
    fs::directory_iterator it(root, ec);
    if (ec) {
        out.error = "levelcheck: cannot read the level folder '" + dir + "': " + ec.message();
        return out;
    }
    // Every name that looks like a level file, by number.
    std::map<int, fs::path> numbered;
    std::vector<LevelProblem> folder;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        // Ten is the length of "level_" plus ".txt". The test keeps the subtraction below from
        // wrapping around, and lets "level_.txt" through with no digits, to be reported as badly
        // numbered.
        if (name.rfind("level_", 0) != 0 || name.size() < 10 ||
            name.compare(name.size() - 4, 4, ".txt") != 0) {
            continue;
        }
        const std::string digits = name.substr(6, name.size() - 10);
        if (digits.size() != 3 || !allDigits(digits) || digits == "000") {
            folder.push_back(
                {0,
                 false,
                 {},
                 "'" + name + "' is not numbered like level_001.txt: the game never loads it"});
            continue;
        }
        // Exactly three digits mean that two names cannot share a number. The map also puts the
        // files in ascending order, which a directory listing does not promise and the search for
        // gaps needs.
        numbered[std::stoi(digits)] = it->path();
    }
    if (numbered.empty()) {
        out.error = "levelcheck: no level files (level_001.txt, ...) in '" + dir + "'";
        return out;
    }
    out.usable = true;
    int expected = 1;
    for (const auto& [number, path] : numbered) {
        // With files 1, 2 and 5, expected is 3 on reaching 5, so "levels 3 to 4 are missing" is
        // reported. The count then goes on from 5, so each gap is named once and the files after
        // it are still checked.
        if (number != expected) {
            folder.push_back(
                {0,
                 false,
                 {},
                 "levels " + std::to_string(expected) + " to " + std::to_string(number - 1) +
                     " are missing: the game stops loading at level " + std::to_string(expected)});
            expected = number;
        }
        ++expected;
        // Counted before the tests that follow, so a broken link or a directory with a level's
        // name is in the total too.
        ++out.levels;
        // A link may lead out of the folder: the packaged game could not follow it.
        const fs::path real = fs::canonical(path, ec);
        if (ec || realRoot.empty()) {
            out.problems.push_back({number, false, {}, "cannot be resolved (a broken link?)"});
            continue;
        }
        // The comparison is purely textual, so both paths must have their links resolved first. A
        // file inside gives a plain name, one outside starts with "..", and an empty result means
        // that no relative path exists. A link to another file within the folder passes.
        const auto rel = real.lexically_relative(realRoot);
        if (rel.empty() || *rel.begin() == "..") {
            out.problems.push_back({number, false, {}, "leads outside the folder through a link"});
            continue;
        }
        if (!fs::is_regular_file(real, ec)) {
            out.problems.push_back({number, false, {}, "is not a plain file"});
            continue;
        }
        bool ok = false;
        const std::string text = readWhole(real, ok);
        if (!ok) {
            out.problems.push_back({number, false, {}, "cannot be read"});
            continue;
        }
        std::vector<LevelProblem> found = checkLevelText(number, text, words);
        out.problems.insert(out.problems.end(), found.begin(), found.end());
    }
    // Folder problems go in front, ahead of the levels, which are already in ascending order.
    out.problems.insert(out.problems.begin(), folder.begin(), folder.end());
    return out;
}

}  // namespace vantile
