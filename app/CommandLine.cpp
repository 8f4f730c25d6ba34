/*
 * Turns the argument list into a CommandLine, or into one error text. parse() works in two stages:
 * a loop reads the options one by one, with parseSize(), parseInt() and parseUtcTime() checking
 * their values, and then the combinations are judged. The set of option names seen links the two,
 * catching repeats in the loop and options that do not go together afterwards. Because
 * combinations wait until the loop is over, the order of the options does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>

namespace vantile {
namespace {

// Both limits are themselves allowed, for the width and the height alike.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

bool parseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    // from_chars skips no blanks and takes no plus sign, but it does take a minus, so callers
    // check the range themselves. It stops at the first character that does not fit, hence the
    // test that the whole text was used: "12px" fails. A number too big for long long comes back
    // as an error.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool parseSize(const std::string& text, int& w, int& h) {
    // The text is split at the first x: "450x796" gives 450 and 796. "450x" fails on its empty
    // half, and "1x2x3" because "2x3" is not a number.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseInt(text.substr(0, x), a) || !parseInt(text.substr(x + 1), b)) return false;
    // The range is checked while the values are still long long, so the casts to int below cannot
    // lose anything.
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Two to four decimal digits at `at` of `text`, as a number; false for anything else.
bool digitsAt(const std::string& text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

bool parseUtcTime(const std::string& text, double& seconds) {
    // YYYY-MM-DDTHH:MM:SSZ, exactly.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!digitsAt(text, 0, 4, y) || !digitsAt(text, 5, 2, mo) || !digitsAt(text, 8, 2, d) ||
        !digitsAt(text, 11, 2, h) || !digitsAt(text, 14, 2, mi) || !digitsAt(text, 17, 2, s))
        return false;
    // Seconds stop at 59, so a leap second written as :60 is refused. Month and day are left to
    // date.ok() below, which knows the length of each month and refuses 30 February.
    if (y < kFirstClockYear || h > 23 || mi > 59 || s > 59) return false;
    const std::chrono::year_month_day date{std::chrono::year{y},
                                           std::chrono::month{static_cast<unsigned>(mo)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    if (!date.ok()) return false;
    const auto days = std::chrono::sys_days{date}.time_since_epoch().count();
    // For 1970-01-02T01:00:00Z this is 1 * 86400 + 1 * 3600 = 90000. The result is written only on
    // success.
    seconds = static_cast<double>(static_cast<int64_t>(days) * 86400 + h * 3600 + mi * 60 + s);
    return true;
}

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    // Values left from an earlier parse are cleared. After a failure, out may hold the options
    // read before the error.
    out = CommandLine{};
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        // GNU forms: -h is --help, and --option=VALUE gives an option its value.
        std::string a = args[i] == "-h" ? std::string("--help") : args[i];
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, so --data-dir=a=b gives the value "a=b".
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        // Names are recorded after "-h" is spelled out and "=VALUE" cut off, so "-h --help" and
        // "--size=450x796 --size 450x796" both count as given twice.
        if (a.rfind("--", 0) == 0 && !seen.insert(a).second) {
            error = a + " given twice";
            return false;
        }
        // Fetches the current option's value, from after the "=" or else from the next argument,
        // which it consumes by moving i on. An empty value is refused either way, so an empty
        // string in out means that the option was not given.
        auto value = [&](std::string& v) {
            if (inlineValue) {
                if (inlineValue->empty()) {
                    error = a + " needs a value";
                    return false;
                }
                v = *inlineValue;
                // Clearing it marks the value as used; one still set at the end of the loop body
                // is an error.
                inlineValue.reset();
                return true;
            }
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--help") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.width, out.height)) {
                // At most 40 characters of the bad value are repeated, which keeps the message
                // short.
                error = "bad --size \"" + v.substr(0, 40) + "\" (WxH, each 16 to 8192)";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(out.assetsDir)) return false;
        } else if (a == "--services") {
            if (!value(out.servicesFile)) return false;
        } else if (a == "--script") {
            if (!value(out.scriptFile)) return false;
        } else if (a == "--replay") {
            if (!value(out.replayFile)) return false;
        } else if (a == "--level") {
            if (!value(out.levelFile)) return false;
        } else if (a == "--screenshot-dir") {
            if (!value(out.screenshotDir)) return false;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            if (!parseUtcTime(v, out.clockStart)) {
                error = "bad --clock \"" + v.substr(0, 40) +
                        "\" (a UTC time such as 2025-06-01T08:00:00Z, from the year 1970)";
                return false;
            }
            // The flag is needed because a start of 0 is a valid time, 1970-01-01T00:00:00Z.
            out.clocked = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n = 0;
            // The upper limit is the largest uint32_t, so the cast below keeps the number exact.
            if (!parseInt(v, n) || n < 0 || n > 4294967295LL) {
                error = "bad --seed \"" + v.substr(0, 40) + "\" (0 to 4294967295)";
                return false;
            }
            out.seeded = true;
            out.seed = static_cast<uint32_t>(n);
        } else {
            error = "unknown option \"" + a.substr(0, 40) + "\"";
            return false;
        }
        // Reached with a value only when the option never asked for one, as in --help=yes.
        if (inlineValue) {
            error = a + " takes no value";
            return false;
        }
    }
    if (out.fullscreen && out.headless) {
        error = "--fullscreen needs a window (not --headless)";
        return false;
    }
    if (out.clocked && !out.headless) {
        // A window runs on the machine's own clock.
        error = "--clock needs --headless";
        return false;
    }
    if (!out.replayFile.empty()) {
        // A replay runs on the virtual clock in a scratch folder of its own: nothing of a
        // normal run's folders, seed or script applies to it.
        if (!out.headless) {
            error = "--replay needs --headless";
            return false;
        }
        for (const char* other : {"--data-dir", "--services", "--seed", "--clock", "--script",
                                  "--fullscreen", "--screenshot-dir", "--help", "--version"}) {
            // The names in seen carry no "=VALUE", so both ways of writing an option are caught.
            if (seen.count(other)) {
                error = std::string(other) + " does not go with --replay";
                return false;
            }
        }
    }
    if (!out.levelFile.empty()) {
        // A level file plays on a scratch profile of its own, never the player's folder.
        for (const char* other : {"--data-dir", "--replay"}) {
            // --replay together with --level gets through the replay checks above and is refused
            // here.
            if (seen.count(other)) {
                error = std::string(other) + " does not go with --level";
                return false;
            }
        }
    }
    return true;
}

}  // namespace vantile
