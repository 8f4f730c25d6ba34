#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantile {

// The program's command line:
//   vantile [--headless] [--size WxH] [--data-dir DIR] [--assets DIR] [--services FILE]
//           [--seed N] [--clock TIME] [--script FILE] [--screenshot-dir DIR] [--help]
//           [--version]
//   vantile --headless [--size WxH] --replay FILE
struct CommandLine {
    static constexpr const char* kUsage =
        "usage: vantile [--headless] [--size WxH] [--data-dir DIR] [--assets DIR] "
        "[--services FILE] [--seed N] [--clock TIME] [--script FILE] [--screenshot-dir DIR] "
        "[--help] "
        "[--version]; vantile --headless [--size WxH] --replay FILE";

    bool headless = false;
    int width = 0;  // --size: window or headless frame in pixels; 0 = the default
    int height = 0;
    std::string dataDir;        // replaces the writable folder; "" = the user's data folder
    std::string assetsDir;      // the game's files from this folder only; "" = the usual places
    std::string servicesFile;   // the services setting; "" = the data folder's services.json
    bool seeded = false;        // --seed given
    uint32_t seed = 0;          // the engine's shared random generator
    bool clocked = false;       // --clock given (headless only)
    double clockStart = 0;      // where the virtual clock starts, seconds since the epoch (UTC)
    std::string scriptFile;     // "" = none (headless: the bundled journey)
    std::string screenshotDir;  // "" = "screenshots" in the data folder
    std::string replayFile;     // --replay: plays that record again ("" = none)
    bool help = false;
    bool version = false;

    // Reads the arguments (without the program name). False with the reason for an unknown
    // option, a missing or bad value, an option given twice, or --replay without --headless
    // or with an option that does not go with it (only --size does).
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
};

// The first year --clock takes.
inline constexpr int kFirstClockYear = 1970;
// A UTC time written YYYY-MM-DDTHH:MM:SSZ (2025-06-01T08:00:00Z) as seconds since the epoch;
// false for any other form, a date that does not exist or a year before kFirstClockYear.
bool parseUtcTime(const std::string& text, double& seconds);

}  // namespace vantile
