/*
 * Turns the simulator's argument list into SimOptions, or into an error sentence, and supplies the
 * usage and help texts. parseArgs walks the arguments once, splits each into a name and perhaps a
 * value, and hands numbers to parseNumber and level ranges to parseLevels, which calls parseNumber
 * for each end. The first bad argument ends the walk, and only a walk that reaches the end sets
 * ok. Nothing is kept between calls.
 */
#include "tools/levelsim/SimOptions.h"

#include <charconv>

namespace vantile {

namespace {

// These limits all fit an int, so the casts to int below lose nothing. The help and error texts
// spell the same numbers out, so they must change together.
constexpr uint64_t kMaxRuns = 1000000;
constexpr uint64_t kMaxThreads = 1024;
constexpr uint64_t kMaxLevel = 999;  // level files are numbered with three digits

// Reads "A" or "A-B" (1 <= A <= B <= 999) into the options.
bool parseLevels(const std::string& text, SimOptions& options) {
    // Only the first dash splits the text. "3-5-7" gives "3" and "5-7", and parseNumber refuses
    // the second; "-5" and "5-" fail because one side is empty.
    const auto dash = text.find('-');
    uint64_t first = 0;
    uint64_t last = 0;
    if (dash == std::string::npos) {
        if (!parseNumber(text, 1, kMaxLevel, first)) return false;
        last = first;
    } else {
        if (!parseNumber(text.substr(0, dash), 1, kMaxLevel, first)) return false;
        if (!parseNumber(text.substr(dash + 1), 1, kMaxLevel, last)) return false;
        if (last < first) return false;
    }
    options.firstLevel = static_cast<int>(first);
    options.lastLevel = static_cast<int>(last);
    return true;
}

}  // namespace

bool parseNumber(const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first non-digit and still reports success, so "50x" reads as 50 with
    // ptr on the x; comparing ptr with end refuses it. A value past 2^64-1 shows up in ec instead.
    // `out` is written only after these checks and the range test.
    if (ec != std::errc() || ptr != end) return false;
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

std::string usageLine() {
    return "usage: vantile-sim [--dir DIR] [--runs N] [--levels A[-B]] [--threads N] "
           "[--seed S] [--report DIR] [--bot greedy|weak|both] [--help]";
}

std::string helpText() {
    return usageLine() +
           "\n"
           "Plays every level of a folder many times with a look-ahead bot and prints one\n"
           "JSON line per level on standard output.\n"
           "  --dir DIR       folder with level_001.txt, level_002.txt, ... (default "
           "assets/levels)\n"
           "  --runs N        plays per level, 1 to 1000000 (default 100)\n"
           "  --levels A[-B]  only level A, or levels A to B\n"
           "  --threads N     worker threads, 1 to 1024 (default: every core)\n"
           "  --seed S        another set of bot seeds (0 to 2^64-1, default 0)\n"
           "  --report DIR    also write an HTML report with charts into DIR (created if\n"
           "                  missing; only its own files are written)\n"
           "  --bot B         the player: greedy (the look-ahead bot, the default), weak (one\n"
           "                  of its three best moves by their own match, no look-ahead) or\n"
           "                  both (every level with each; the report compares them); the\n"
           "                  lines then name their bot and flag luck-decided levels\n"
           "  --help          this text\n";
}

ParsedArgs parseArgs(const std::vector<std::string>& args) {
    ParsedArgs result;
    SimOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        if (name.rfind("--", 0) == 0) {
            // Splits at the first "=" only, so "--dir=a=b" gives the name "--dir" and the value
            // "a=b".
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasValue = true;
            }
        }
        // Handled before a value is fetched, so --help never swallows the next argument. The walk
        // goes on afterwards, and a bad argument later still makes the parse fail.
        if (name == "--help") {
            if (hasValue) {
                result.error = "--help takes no value";
                return result;
            }
            o.help = true;
            continue;
        }
        // Refusing unknown names here lets the last branch of the chain below treat whatever
        // remains as --levels. A new option needs both an entry in this list and its own branch.
        if (name != "--dir" && name != "--runs" && name != "--levels" && name != "--threads" &&
            name != "--seed" && name != "--report" && name != "--bot") {
            result.error = "unknown argument '" + args[i] + "'";
            return result;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            // Steps over the value so that the loop does not read it as a name. It is taken even
            // when it starts with dashes: "--runs --seed" fails as a bad number for --runs.
            value = args[++i];
        }
        uint64_t number = 0;
        if (name == "--dir") {
            if (value.empty()) {
                result.error = "--dir needs a folder";
                return result;
            }
            o.dir = value;
        } else if (name == "--report") {
            if (value.empty()) {
                result.error = "--report needs a folder";
                return result;
            }
            o.report = value;
        } else if (name == "--bot") {
            if (value != "greedy" && value != "weak" && value != "both") {
                result.error = "--bot wants greedy, weak or both, not '" + value + "'";
                return result;
            }
            o.bot = value;
        } else if (name == "--runs") {
            if (!parseNumber(value, 1, kMaxRuns, number)) {
                result.error = "--runs wants a number from 1 to 1000000, not '" + value + "'";
                return result;
            }
            o.runs = static_cast<int>(number);
        } else if (name == "--threads") {
            if (!parseNumber(value, 1, kMaxThreads, number)) {
                result.error = "--threads wants a number from 1 to 1024, not '" + value + "'";
                return result;
            }
            o.threads = static_cast<int>(number);
        } else if (name == "--seed") {
            if (!parseNumber(value, 0, UINT64_MAX, number)) {
                result.error =
                    "--seed wants a number from 0 to 18446744073709551615, not '" + value + "'";
                return result;
            }
            o.seed = number;
        } else if (!parseLevels(value, o)) {
            result.error = "--levels wants A or A-B with 1 <= A <= B <= 999, not '" + value + "'";
            return result;
        }
    }
    // Every early return leaves ok false with error filled; options may then already hold values
    // from earlier arguments.
    result.ok = true;
    return result;
}

}  // namespace vantile
