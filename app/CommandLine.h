#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantile {

// The program's command line:
//   vantile [--headless | --fullscreen] [--size WxH] [--data-dir DIR] [--assets DIR]
//           [--services FILE] [--seed N] [--script FILE] [--screenshot-dir DIR] [--help]
//           [--version]
//   vantile --headless [--size WxH] --replay FILE
// An option's value may also follow it after "=" (--size=450x796), and -h is --help.
struct CommandLine {
    static constexpr const char* kUsage =
        "usage: vantile [--headless | --fullscreen] [--size WxH] [--data-dir DIR] "
        "[--assets DIR] [--services FILE] [--seed N] [--script FILE] [--screenshot-dir DIR] "
        "[-h | --help] [--version]; vantile --headless [--size WxH] --replay FILE";

    bool headless = false;
    bool fullscreen = false;  // the window starts fullscreen
    int width = 0;            // --size: window or headless frame in pixels; 0 = the default
    int height = 0;
    std::string dataDir;        // replaces the writable folder; "" = the user's data folder
    std::string assetsDir;      // the game's files from this folder only; "" = the usual places
    std::string servicesFile;   // the services setting; "" = the data folder's services.json
    bool seeded = false;        // --seed given
    uint32_t seed = 0;          // the engine's shared random generator
    std::string scriptFile;     // "" = none (headless: the bundled journey)
    std::string screenshotDir;  // "" = "screenshots" in the data folder
    std::string replayFile;     // --replay: plays that record again ("" = none)
    bool help = false;
    bool version = false;

    // Reads the arguments (without the program name). False with the reason for an unknown
    // option, a missing or bad value, a value given to an option that takes none, an option
    // given twice, --fullscreen with --headless, or --replay without --headless or with an
    // option that does not go with it (only --size does).
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
};

}  // namespace vantile
