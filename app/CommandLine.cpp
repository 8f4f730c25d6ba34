#include "app/CommandLine.h"

#include <charconv>
#include <optional>
#include <set>

namespace vantile {
namespace {

constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;

bool parseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseInt(text.substr(0, x), a) || !parseInt(text.substr(x + 1), b)) return false;
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    out = CommandLine{};
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        // GNU forms: -h is --help, and --option=VALUE gives an option its value.
        std::string a = args[i] == "-h" ? std::string("--help") : args[i];
        std::optional<std::string> inlineValue;
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        if (a.rfind("--", 0) == 0 && !seen.insert(a).second) {
            error = a + " given twice";
            return false;
        }
        auto value = [&](std::string& v) {
            if (inlineValue) {
                if (inlineValue->empty()) {
                    error = a + " needs a value";
                    return false;
                }
                v = *inlineValue;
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
        } else if (a == "--screenshot-dir") {
            if (!value(out.screenshotDir)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n = 0;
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
        if (inlineValue) {
            error = a + " takes no value";
            return false;
        }
    }
    if (out.fullscreen && out.headless) {
        error = "--fullscreen needs a window (not --headless)";
        return false;
    }
    if (!out.replayFile.empty()) {
        // A replay runs on the virtual clock in a scratch folder of its own: nothing of a
        // normal run's folders, seed or script applies to it.
        if (!out.headless) {
            error = "--replay needs --headless";
            return false;
        }
        for (const char* other : {"--data-dir", "--services", "--seed", "--script", "--fullscreen",
                                  "--screenshot-dir", "--help", "--version"}) {
            if (seen.count(other)) {
                error = std::string(other) + " does not go with --replay";
                return false;
            }
        }
    }
    return true;
}

}  // namespace vantile
