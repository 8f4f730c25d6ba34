#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantile {

// Command line of the level simulator. Parsing never exits or prints: it
// returns what was asked for, or why the arguments are bad, and main() turns
// that into a usage line and exit status 2.
struct SimOptions {
    std::string dir = "assets/levels";  // folder holding level_001.txt, level_002.txt, ...
    int runs = 100;                     // plays per level, 1..1000000
    int firstLevel = 1;                 // first level number to play (1-based)
    int lastLevel = 0;                  // last level number; 0 = up to the last file found
    int threads = 0;                    // worker threads, 1..1024; 0 = every core
    uint64_t seed = 0;                  // changes every bot seed; 0 keeps the default ones
    std::string report;                 // folder for the HTML report; empty = none
    // The player: "" (the look-ahead bot, lines as they always were),
    // "greedy", "weak" or "both" (lines name their bot; "both" plays every
    // level with each and prints the greedy lines first).
    std::string bot;
    bool help = false;  // --help was given
};

// Result of reading the arguments.
struct ParsedArgs {
    bool ok = false;     // false: `error` says what is wrong
    SimOptions options;  // meaningful when ok
    std::string error;   // one short English sentence, no trailing newline
};

// Reads the arguments after the program name. Options: --dir DIR, --runs N,
// --levels A or A-B, --threads N, --seed S, --report DIR, --bot greedy|weak|both, --help;
// each value may also be
// joined with "=" (--runs=50). A repeated option keeps its last value.
[[nodiscard]] ParsedArgs parseArgs(const std::vector<std::string>& args);

// The one-line usage text (no trailing newline).
[[nodiscard]] std::string usageLine();

// The --help text: the usage line and one line per option.
[[nodiscard]] std::string helpText();

// Parses a whole decimal number within [lo, hi]; false on anything else
// (signs other than none, spaces, trailing characters, overflow).
[[nodiscard]] bool parseNumber(const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out);

}  // namespace vantile
