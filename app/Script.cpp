/*
 * Turns script text into a list of checked commands, or into errors that carry line numbers.
 * Script::parse cuts the text into lines and refuses those that are too long or hold control
 * characters; Checker::line splits the others into words and checks them by command. The Checker
 * remembers across lines whether the script is in the background or has quit, so lines must reach
 * it in order. A command is stored only after its checks pass, and a refused one leaves that state
 * as it was.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Screen.h"
#include "engine/core/KeyCode.h"

namespace vantile {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits at runs of blanks and tabs. The results are views into the caller's text, so whatever
// must outlive it is copied into a std::string.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        // After trailing blanks start equals i, and no empty word is added.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A word quoted for an error message: printable ASCII only, at most 40 characters.
std::string quoted(std::string_view word) {
    std::string out = "\"";
    for (size_t i = 0; i < word.size() && i < 40; ++i) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (word.size() > 40) out += "...";
    return out + "\"";
}

// Reads a word as a finite decimal number. The whole word must be used up: "1.5" passes, "1.5s"
// does not. On failure out may already have been written, so callers drop the command.
bool number(std::string_view word, double& out) {
    if (word.empty()) return false;
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (*begin == '+') ++begin;  // from_chars takes no plus sign
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point from_chars: the same plain
    // decimals (digits, one point, an exponent) read by strtod.
    const std::string text(begin, end);
    // strtod alone would also take hexadecimal, "inf", "nan" and leading blanks; the character
    // list keeps them out. The check for '+' refuses a second plus sign after the one skipped
    // above.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos ||
        text[0] == '+')
        return false;
    char* stop = nullptr;
    out = std::strtod(text.c_str(), &stop);
    return stop == text.c_str() + text.size() && std::isfinite(out);
#else
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // from_chars accepts "inf" and "nan" as numbers, so finiteness is tested separately.
    return ec == std::errc() && ptr == end && std::isfinite(out);
#endif
}

bool nodeName(std::string_view word) {
    if (word.empty() || word.size() > 128) return false;
    for (char c : word) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// A screenshot name is a plain file name: letters, digits, '_' and '-', optionally ending
// in ".png"; so it can only name a file inside the screenshot folder.
bool screenshotName(std::string_view word, std::string& file) {
    std::string_view base = word;
    // The size must exceed 4, so a bare ".png" keeps its dot and is refused by the letter check
    // below.
    if (base.size() > 4 && base.substr(base.size() - 4) == ".png") {
        base = base.substr(0, base.size() - 4);
    }
    if (base.empty() || base.size() > 64) return false;
    for (char c : base) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    // The suffix is put back in every case, so "map" and "map.png" give the same file name and
    // count as duplicates later.
    file = std::string(base) + ".png";
    return true;
}

class Checker {
public:
    Script script;

    // Checks one line and appends at most one command. Each failed check records its own error and
    // returns early, before the command is stored.
    void line(int number, std::string_view text) {
        line_ = number;
        std::vector<std::string_view> w = words(text);
        // Comes before the quit check, so blank lines and comments may still follow quit. A '#'
        // starts a comment only as the first character of the first word.
        if (w.empty() || w[0][0] == '#') return;
        if (quit_) {
            error("nothing may follow quit");
            return;
        }
        std::string_view op = w[0];
        ScriptCommand c;
        c.line = number;
        if (op == "wait") {
            // count must be tested first: the checks after it index into w and rely on those words
            // being there. The other branches use the same order.
            if (!count(w, 1, 1) || !seconds(w[1], Script::kMaxWait, c.seconds)) return;
            c.op = ScriptOp::Wait;
        } else if (op == "wait-for") {
            if (!count(w, 1, 2) || !name(w[1], c.name)) return;
            c.seconds = Script::kDefaultWaitFor;
            // The command word is counted too, so a size of 3 means that a time limit was given.
            if (w.size() == 3 && !seconds(w[2], Script::kMaxWait, c.seconds)) return;
            c.op = ScriptOp::WaitFor;
        } else if (op == "tap") {
            if (!count(w, 2, 2) || !point(w[1], w[2], c.from) || !inForeground(op)) return;
            c.op = ScriptOp::Tap;
        } else if (op == "tap-node") {
            if (!count(w, 1, 1) || !name(w[1], c.name) || !inForeground(op)) return;
            c.op = ScriptOp::TapNode;
        } else if (op == "stroke") {
            if (!count(w, 5, 5) || !point(w[1], w[2], c.from) || !point(w[3], w[4], c.to) ||
                !seconds(w[5], Script::kMaxStroke, c.seconds) || !inForeground(op)) {
                return;
            }
            c.op = ScriptOp::Stroke;
        } else if (op == "swap") {
            if (!count(w, 4, 4) || !cell(w[1], w[2], c.cells[0], c.cells[1]) ||
                !cell(w[3], w[4], c.cells[2], c.cells[3]) || !inForeground(op)) {
                return;
            }
            // Column distance plus row distance must be exactly 1. Cells 3 4 and 4 4 give 1 and
            // pass; 3 4 and 4 5 give 2, and a cell with itself gives 0, so both are refused.
            if (std::abs(c.cells[0] - c.cells[2]) + std::abs(c.cells[1] - c.cells[3]) != 1) {
                error("cells " + quoted(std::string(w[1]) + " " + std::string(w[2])) + " and " +
                      quoted(std::string(w[3]) + " " + std::string(w[4])) +
                      " are not neighbours (one step left, right, up or down)");
                return;
            }
            c.op = ScriptOp::Swap;
        } else if (op == "key") {
            if (!count(w, 1, 1) || !inForeground(op)) return;
            if (!engine::keyNamed(w[1])) {
                error("unknown key " + quoted(w[1]) +
                      " (known: left, right, up, down, space, return, escape, 0 to 9)");
                return;
            }
            c.name = std::string(w[1]);
            c.op = ScriptOp::Key;
        } else if (op == "background") {
            if (!count(w, 0, 0)) return;
            // Background and foreground must alternate, starting from the foreground. In between,
            // wait, wait-for and quit are still accepted, while input commands and screenshots are
            // refused by inForeground.
            if (background_) {
                error("already in the background");
                return;
            }
            background_ = true;
            c.op = ScriptOp::Background;
        } else if (op == "foreground") {
            if (!count(w, 0, 0)) return;
            if (!background_) {
                error("not in the background");
                return;
            }
            background_ = false;
            c.op = ScriptOp::Foreground;
        } else if (op == "screenshot") {
            if (!count(w, 1, 1)) return;
            if (!screenshotName(w[1], c.name)) {
                error("bad screenshot name " + quoted(w[1]) +
                      " (letters, digits, '_' and '-', at most 64, optionally .png)");
                return;
            }
            // Two screenshots of one name would share a file. Only stored commands are searched,
            // so a screenshot line that was refused does not reserve its name.
            for (const ScriptCommand& other : script.commands) {
                if (other.op == ScriptOp::Screenshot && other.name == c.name) {
                    error("screenshot " + c.name + " is already taken on line " +
                          std::to_string(other.line));
                    return;
                }
            }
            if (!inForeground(op)) return;
            c.op = ScriptOp::Screenshot;
        } else if (op == "quit") {
            if (!count(w, 0, 0)) return;
            c.op = ScriptOp::Quit;
            quit_ = true;
        } else {
            error("unknown command " + quoted(op));
            return;
        }
        script.commands.push_back(c);
    }

    // The line the next error belongs to.
    void at(int number) { line_ = number; }

    // Errors past the limit are dropped; full() then tells the parse loop to stop.
    void error(const std::string& reason) {
        if (static_cast<int>(script.errors.size()) < Script::kMaxErrors) {
            script.errors.push_back({line_, reason});
        }
    }
    [[nodiscard]] bool full() const {
        return static_cast<int>(script.errors.size()) >= Script::kMaxErrors;
    }

private:
    bool count(const std::vector<std::string_view>& w, size_t least, size_t most) {
        // The command word is not an argument. w must not be empty, or this unsigned subtraction
        // would wrap around; line() has already returned for empty lines.
        size_t n = w.size() - 1;
        if (n >= least && n <= most) return true;
        std::string want = least == most ? std::to_string(least)
                                         : std::to_string(least) + " or " + std::to_string(most);
        error(std::string(w[0]) + " takes " + want + (most == 1 ? " argument" : " arguments") +
              ", not " + std::to_string(n));
        return false;
    }
    // Zero is refused and the upper limit itself is allowed: for a stroke, 60 passes and 60.5 does
    // not.
    bool seconds(std::string_view word, double most, double& out) {
        char range[64];
        std::snprintf(range, sizeof range, "a number of seconds above 0 and at most %g", most);
        if (!number(word, out) || out <= 0.0 || out > most) {
            error(quoted(word) + " is not " + range);
            return false;
        }
        return true;
    }
    bool point(std::string_view xs, std::string_view ys, engine::Vec2& out) {
        double x = 0, y = 0;
        const engine::Size& d = kDesignResolutionSize;
        // The edges belong to the space, so 0 0 and 1592 2816 are both valid points.
        if (!number(xs, x) || !number(ys, y) || x < 0 || y < 0 || x > d.width || y > d.height) {
            char text[128];
            std::snprintf(text, sizeof text, " is not a point of the design space (0..%g, 0..%g)",
                          d.width, d.height);
            error(quoted(std::string(xs) + " " + std::string(ys)) + text);
            return false;
        }
        out = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
        return true;
    }
    // A board cell: column and row, whole numbers 0..8 (column 0 on the left, row 0 at the
    // bottom).
    bool cell(std::string_view xs, std::string_view ys, int& x, int& y) {
        if (!boardIndex(xs, x) || !boardIndex(ys, y)) {
            error(quoted(std::string(xs) + " " + std::string(ys)) +
                  " is not a board cell (column and row, each 0.." +
                  std::to_string(Script::kBoardSide - 1) + ")");
            return false;
        }
        return true;
    }
    // Takes whole numbers only. "8" and "08" both give 8, "9" and "-1" parse but fall outside the
    // range, and "+1" is refused because from_chars takes no plus sign.
    static bool boardIndex(std::string_view word, int& out) {
        if (word.empty() || word.size() > 2) return false;
        auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        return ec == std::errc() && ptr == word.data() + word.size() && out >= 0 &&
               out < Script::kBoardSide;
    }
    bool name(std::string_view word, std::string& out) {
        if (!nodeName(word)) {
            error("bad node name " + quoted(word) + " (letters, digits, '_', '-', '.')");
            return false;
        }
        out = std::string(word);
        return true;
    }
    bool inForeground(std::string_view op) {
        if (!background_) return true;
        error(std::string(op) + " while in the background (foreground first)");
        return false;
    }

    int line_ = 0;
    bool background_ = false;
    bool quit_ = false;
};

}  // namespace

// The result can hold commands and errors together, because checking goes on after a bad line;
// ok() tells whether the commands are the complete script.
Script Script::parse(std::string_view text) {
    Checker checker;
    if (text.size() > kMaxBytes) {
        checker.error("the script is longer than " + std::to_string(kMaxBytes) + " bytes");
        // The script is a member of a local, which a plain return would copy, hence the explicit
        // move.
        return std::move(checker.script);
    }
    int number = 0;
    size_t start = 0;
    while (start < text.size() && !checker.full()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline. start then moves past the end of the text and the loop
        // stops; a final newline adds no extra empty line.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (number > kMaxLines) {
            checker.at(number);
            checker.error("more than " + std::to_string(kMaxLines) + " lines");
            break;
        }
        // Takes off the carriage return of Windows line endings before the length and control
        // character checks, which would otherwise count or refuse it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineLength) {
            checker.at(number);
            checker.error("line longer than " + std::to_string(kMaxLineLength) + " characters");
            continue;
        }
        bool plain = true;
        for (char c : line) {
            auto u = static_cast<unsigned char>(c);
            // Tabs pass because they separate words. Bytes from 0x80 up pass as well, so comments
            // may hold UTF-8 text.
            if ((u < 0x20 && c != '\t') || u == 0x7f) plain = false;
        }
        if (!plain) {
            checker.at(number);
            checker.error("control characters in the line");
            continue;
        }
        checker.line(number, line);
    }
    return std::move(checker.script);
}

}  // namespace vantile
