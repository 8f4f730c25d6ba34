#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantile {

// The program's command line:
//   vantile [--headless | --fullscreen] [--size WxH] [--data-dir DIR] [--assets DIR]
//           [--services FILE] [--seed N] [--clock TIME] [--script FILE] [--screenshot-dir DIR]
//           [--help]
//           [--version]
//   vantile --headless [--size WxH] --replay FILE
//   vantile --level FILE [--headless] [--size WxH] [--assets DIR] [--services FILE] [--seed N]
//           [--script FILE] [--screenshot-dir DIR]
// An option's value may also follow it after "=" (--size=450x796), and -h is --help.
struct CommandLine {
    static constexpr const char* kUsage =
        "usage: vantile [--headless | --fullscreen] [--size WxH] [--data-dir DIR] "
        "[--assets DIR] [--services FILE] [--seed N] [--clock TIME] [--script FILE] "
        "[--screenshot-dir DIR] [-h | --help] [--version]; vantile --headless [--size WxH] "
        "--replay FILE; vantile --level FILE [--headless] [--size WxH] [--seed N] "
        "[--script FILE] [--screenshot-dir DIR]";

    bool headless = false;
    bool fullscreen = false;  // the window starts fullscreen
    int width = 0;            // --size: window or headless frame in pixels; 0 = the default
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
    std::string levelFile;      // --level: plays that level file on a scratch profile ("" = none)
    bool help = false;
    bool version = false;

    // Reads the arguments (without the program name). False with the reason for an unknown
    // option, a missing or bad value, a value given to an option that takes none, an option
    // given twice, --fullscreen with --headless, or --replay without --headless or with an
    // option that does not go with it (only --size does), or --level with --data-dir or
    // --replay.
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
};

// The first year --clock takes.
inline constexpr int kFirstClockYear = 1970;
// A UTC time written YYYY-MM-DDTHH:MM:SSZ (2025-06-01T08:00:00Z) as seconds since the epoch;
// false for any other form, a date that does not exist or a year before kFirstClockYear.
bool parseUtcTime(const std::string& text, double& seconds);

}  // namespace vantile
