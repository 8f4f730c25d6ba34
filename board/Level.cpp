/*
 * Turns level text into Level objects, writes a Level back out as text, and keeps the list of
 * loaded levels. loadAll reads numbered files until one is absent and builds a Level from each
 * text, which runs init. There a Tokens reader hands out words in file order: header, colour
 * weights, goals, 81 cells, then tutorial steps. Cell words go to applyToken, which cuts them at
 * slashes and passes codes to applyCode; hidden-item groups go back to init, which files them by
 * letter. readInt has no failure result, so a word that does not start like a number counts as 0.
 */
#include "board/Level.h"

#include <cstdio>
#include <limits>

namespace vantile {

// loadAll clears and refills this vector, which invalidates pointers to its elements. A GenBoard
// keeps a plain pointer to its level, so one that points in here must not be used across a reload.
std::vector<Level> Level::list;
int Level::current = 0;

namespace {

bool gLoaded = false;

// A fixed set of six characters, so the split does not depend on the locale, and bytes above 127
// count as part of a word.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Splits the text into whitespace-separated tokens, one at a time.
class Tokens {
public:
    // Keeps a view, not a copy: the text must outlive this reader and the words it hands out.
    explicit Tokens(std::string_view text) : text_(text) {}

    // The next token, or false at the end of the text.
    bool next(std::string_view& out) {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        // At the end of the text `out` keeps its previous value, so callers must test the result
        // before using it.
        if (pos_ >= text_.size()) return false;
        size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
        out = text_.substr(start, pos_ - start);
        return true;
    }
    // The next token as a number; 0 at the end of the text.
    int32_t number() {
        std::string_view t;
        return next(t) ? Level::readInt(t) : 0;
    }
    // Whether another token follows.
    bool more() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        // Blanks are skipped but no word is taken, so the following next() still returns the word
        // found here.
        return pos_ < text_.size();
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Adds as unsigned because signed overflow is undefined; the result wraps, so 2147483647 + 1 gives
// -2147483648.
int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// Reads an optional sign and the leading digits and ignores the rest: "12ab" gives 12, while "ab"
// and a lone "-" give 0.
int32_t Level::readInt(std::string_view token) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i >= token.size() || token[i] < '0' || token[i] > '9') return 0;
    // Accumulate as a negative value so INT32_MIN is representable; stop
    // accumulating once past the limit (the result saturates).
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        // The test comes before the multiplication, so value stays at or below 10 * 2^31 + 9 and
        // cannot overflow 64 bits. "99999999999" stops growing at 9999999999 after ten digits and
        // is returned as 2147483647.
        if (value <= kLimit) value = value * 10 + (token[i] - '0');
    }
    if (negative) {
        value = -value;
        if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(value);
    }
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

Level::Level(const std::string& text, const std::string& hash_) {
    init(text, hash_);
}

namespace {

// Adds one code to the field without resetting it, so the parts of a cell word build up piece,
// blocker and bottom side by side. Two codes for the same slot leave the later kind in place.
void applyCode(int code, int stage, Level::Field& f) {
    auto special = [&f](int kind) {
        f.kind = kind;
        f.shufflable = false;
    };
    auto walker = [&f](int kind, int after, bool unbreakable) {
        f.kind = kind;
        f.walkable = true;
        f.afterWalkCreate = after;
        if (unbreakable) f.unbreakable = true;
        f.shufflable = false;
    };
    auto blocker = [&f](int kind, int layers) {
        f.hasBlocker = true;
        f.blockerKind = kind;
        f.blockerLayers = layers;
    };
    auto bottom = [&f](int kind, int layers) {
        f.hasBottom = true;
        f.bottomKind = kind;
        f.bottomLayers = layers;
    };
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            f.kind = code;
            break;
        case 7:
        case 8:
        case 11:
        case 12:
        case 52:
            special(code);
            break;
        case 10:
            f.kind = 10;
            // PowerUp::Type goes together with the unbreakable flag, the same pairing the
            // GenObject constructor makes.
            f.powerUp = PowerUp::Type;
            f.unbreakable = true;
            f.shufflable = false;
            break;
        case 13:
            // The arguments are the kind, the kind left behind after a walk, and whether the piece
            // is unbreakable: 13 leaves piece 12, 14 leaves floor tile 32.
            walker(13, 12, true);
            break;
        case 14:
            walker(14, 32, true);
            break;
        case 15:
            walker(15, 1, false);
            break;
        case 16:
            walker(16, 6, false);
            break;
        case 17:
            walker(17, 5, false);
            break;
        case 18:
            walker(18, 6, false);
            break;
        case 19:
            walker(19, 31, true);
            break;
        case 21:
            blocker(21, 1);
            break;
        case 22:
        case 23:
        case 24:
            blocker(code, 3);
            // The stage is stored beside the layer count and does not lower it: "22#2" gives
            // blockerLayers 3 and blockerStage 2.
            f.blockerStage = stage;
            break;
        case 25:
        case 55:
            blocker(code, 5);
            f.blockerStage = stage;
            break;
        case 26:
            blocker(26, 1);
            f.growable = true;
            f.destroysObjects = true;
            break;
        case 27:
            blocker(27, 1);
            f.growable = true;
            break;
        case 31:
        case 32:
            bottom(code, 1);
            break;
        case 34:
            bottom(34, 3);
            f.bottomStage = stage;
            break;
        case 35:
            bottom(35, 4);
            f.bottomStage = stage;
            break;
        case 51:
            f.kind = 51;
            f.walkable = false;
            f.unbreakable = true;
            // Collected in a row below 1, which is row 0, the bottom row.
            f.collectsBelowRow = 1;
            f.shufflable = false;
            break;
        default:
            break;  // codes outside the table are ignored (41 is handled by the caller)
    }
}

}  // namespace

// Example: "22#2/3/31" sets blocker 22 at stage 2, piece 3 and bottom 31 on one cell. Group
// letters are appended to `groups`, because hidden items belong to the level and not to a field.
void Level::applyToken(std::string_view token, Field& f, std::vector<int>& groups) {
    f.enabled = true;
    size_t start = 0;
    // `<=` admits an empty last part after a trailing slash, which reads as code 0 and changes
    // nothing. When no slash is left, start becomes size + 1 and the loop ends.
    while (start <= token.size()) {
        size_t slash = token.find('/', start);
        if (slash == std::string_view::npos) slash = token.size();
        std::string_view part = token.substr(start, slash - start);
        start = slash + 1;

        int code = 0;
        int group = 0;
        int stage = 0;
        if (part.size() == 1) {
            char c = part[0];
            if (c == PowerUp::Bomb || c == PowerUp::Horizontal || c == PowerUp::Veritical ||
                c == PowerUp::Cross) {
                // Sets the power-up alone; the piece kind comes from another part of the same
                // word.
                f.powerUp = c;
                continue;
            }
            if (c == '?') {
                f.kind = 100;
                continue;
            }
            if (c == '_') return;
            if (c == '.') {
                f.enabled = false;
                return;
            }
            code = readInt(part);
        } else if (part.size() == 3 && part[0] == '4') {
            code = readInt(part.substr(0, 2));
            // "41a" gives code 41 and group 97. The unsigned cast keeps groups within 0..255 where
            // char is signed.
            group = static_cast<unsigned char>(part[2]);
        } else if (part.size() >= 3 && part[2] == '#') {
            code = readInt(part.substr(0, 2));
            // For "22#" the remainder is empty and the stage reads as 0.
            stage = readInt(part.substr(3));
        } else {
            code = readInt(part);
        }
        if (code == 41) {
            groups.push_back(group);
        } else {
            applyCode(code, stage, f);
        }
    }
}

void Level::init(const std::string& text, const std::string& hash_) {
    hash = hash_;
    for (auto& column : cells) {
        for (auto& cell : column) cell.enabled = false;
    }
    Tokens in(text);
    std::string_view word;

    seed = in.number();
    moves = in.number();
    // If the text ends here, the string keeps the value it had.
    if (in.next(word)) space = std::string(word);
    if (in.next(word)) background = std::string(word);

    // Counts only bound the loops; the end of the text stops them first, so a
    // huge count on a short file costs nothing.
    int32_t n = in.number();
    for (int32_t i = 0; i < n && in.more(); ++i) {
        int kind = in.number();
        int weight = in.number();
        colors[kind] = weight;
        colorsWeight = wrapAdd(colorsWeight, weight);
    }
    n = in.number();
    for (int32_t i = 0; i < n && in.more(); ++i) {
        int kind = in.number();
        // The kind is read in its own statement because an assignment evaluates its right side
        // first; one combined expression would take the count before the kind.
        goals[kind] = in.number();
    }

    std::vector<int> groups;
    // The first cell word belongs to the top left cell, x 0 and y 8, since row 0 is the bottom.
    for (int y = kBoardSide - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardSide; ++x) {
            Field& f = cells[x][y];
            if (!in.next(word)) {
                f.enabled = true;  // a missing token leaves the cell enabled and empty
                continue;
            }
            // applyToken only appends, so letters of the previous cell must go first.
            groups.clear();
            applyToken(word, f, groups);
            // Cells sharing a letter collect in one list, in reading order. A word such as
            // "41a/41b" puts its cell in two lists.
            for (int letter : groups) hidden[41][letter].push_back(Coords{x, y});
        }
    }

    tutorialCells.clear();
    tutorialMoves.clear();
    n = in.number();
    for (int32_t i = 0; i < n && in.more(); ++i) {
        // The set drops repeated cells and orders them by x, then y; str prints them in that
        // order.
        std::set<std::pair<int, int>> open;
        int32_t k = in.number();
        for (int32_t j = 0; j < k && in.more(); ++j) {
            int cx = in.number();
            int cy = in.number();
            open.insert({cx, cy});
        }
        TutorialMove move;
        move.x1 = in.number();
        move.y1 = in.number();
        move.x2 = in.number();
        move.y2 = in.number();
        // Both lists grow together, so index i names the same tutorial step in each.
        tutorialCells.push_back(std::move(open));
        tutorialMoves.push_back(move);
    }
}

// Width is counted from the left edge and height from the top row, including disabled cells in
// between. Enabled cells at x 2..6 and y 3..8 give {7, 6}; none enabled gives {0, 0}.
std::pair<int, int> Level::enableSize() const {
    int maxX = -1;
    int minY = kBoardSide;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            if (!cells[x][y].enabled) continue;
            if (x > maxX) maxX = x;
            if (y < minY) minY = y;
        }
    }
    if (maxX < 0) return {0, 0};
    return {maxX + 1, kBoardSide - minY};
}

int Level::toCollect() const {
    int32_t sum = 0;
    // The total wraps on overflow, as the colour weights do in init.
    for (const auto& [kind, count] : goals) sum = wrapAdd(sum, count);
    return sum;
}

// Sections come out in the order init reads them, with cell rows from the top down. The hash is
// not part of the text.
std::string Level::str(bool /*unused*/) const {
    std::string out;
    out += std::to_string(seed);
    out += ' ';
    out += std::to_string(moves);
    out += ' ';
    out += space;
    out += ' ';
    out += background;
    out += '\n';
    auto dumpMap = [&out](const std::map<int, int>& m) {
        out += std::to_string(m.size());
        for (const auto& [k, v] : m) {
            out += ' ';
            out += std::to_string(k);
            out += ' ';
            out += std::to_string(v);
        }
        out += "\n";
    };
    dumpMap(colors);
    dumpMap(goals);
    for (int y = kBoardSide - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardSide; ++x) {
            const Field& f = cells[x][y];
            if (!f.enabled) {
                out += ". ";
                continue;
            }
            std::string token;
            if (f.hasBlocker) {
                token += std::to_string(f.blockerKind);
                token += '/';
            }
            if (f.kind != 0) {
                token += std::to_string(f.kind);
                if (f.powerUp != PowerUp::None) token += static_cast<char>(f.powerUp);
            } else {
                token += "_";
            }
            if (f.hasBottom) {
                token += '/';
                token += std::to_string(f.bottomKind);
            }
            // Hidden items are stored by group, not by cell, so the lists are searched for the
            // current position.
            for (const auto& [kind, groups] : hidden) {
                for (const auto& [letter, where] : groups) {
                    bool here = false;
                    for (const Coords& c : where) here = here || (c.x == x && c.y == y);
                    if (!here) continue;
                    token += '/';
                    token += std::to_string(kind);
                    // Letter 0 (a bare "41") has no character to print.
                    if (letter != 0) token += static_cast<char>(letter);
                }
            }
            out += token;
            out += ' ';
        }
        out += "\n";
    }
    out += std::to_string(tutorialCells.size());
    out += '\n';
    for (size_t i = 0; i < tutorialCells.size(); ++i) {
        out += std::to_string(tutorialCells[i].size());
        for (const auto& [cx, cy] : tutorialCells[i]) {
            out += ' ';
            out += std::to_string(cx);
            out += ' ';
            out += std::to_string(cy);
        }
        out += "\n";
        // Guards the index should the two lists differ in length.
        if (i < tutorialMoves.size()) {
            const TutorialMove& m = tutorialMoves[i];
            for (int v : {m.x1, m.y1, m.x2}) {
                out += std::to_string(v);
                out += ' ';
            }
            out += std::to_string(m.y2);
            out += '\n';
        }
    }
    return out;
}

// Pads to at least three digits: 7 gives "levels/level_007.txt" and 1234 gives
// "levels/level_1234.txt".
std::string Level::pathOf(int number) {
    char path[40];
    std::snprintf(path, sizeof path, "levels/level_%03d.txt", number);
    return path;
}

bool Level::loadAll(LevelFiles& files, int lastReached) {
    if (gLoaded) return false;
    list.clear();
    // Far more levels than any release ships; stops a file source that claims
    // every name exists from looping for ever.
    constexpr int kMaxLevels = 100000;
    for (int n = 1; n <= kMaxLevels; ++n) {
        std::string path = pathOf(n);
        // The first absent number ends the scan, so numbering must run from 1 without gaps. Level
        // n ends up at list[n - 1].
        if (!files.exists(path)) break;
        std::string text = files.wholeText(path);
        std::string digest = files.md5Hex(path);
        list.emplace_back(text, digest);
    }
    if (list.empty()) std::fprintf(stderr, "LEVEL: no level files found\n");
    current = lastReached;
    // Set even when no file was found, so later calls return false and leave list and current
    // alone until resetLoaded.
    gLoaded = true;
    return true;
}

// Clears the flag alone; the old levels stay in the list until the next loadAll replaces them.
void Level::resetLoaded() {
    gLoaded = false;
}

bool Level::loaded() {
    return gLoaded;
}

}  // namespace vantile
