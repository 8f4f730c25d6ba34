/*
 * Takes pictures of the game's screens without a window and lists them on an HTML page. runGallery
 * moves the writable path to a temporary folder, then calls shoot for the chosen screens and
 * languages. There a harness is set up, the profile and activity are reset, the scene is built and
 * run for its virtual time, and the frame is saved. The resulting Shot records, failures included,
 * feed indexPage. The engine, context and activity are process-wide, so the pictures are made one
 * after another.
 */
#include "tools/screens/Gallery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/FirstScene.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/testing/Harness.h"
#include "platform/Activity.h"
#include "platform/Analytics.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "profile/languages/Languages.h"

namespace vantile::screens {

const Routes& galleryRoutes() {
    static const Routes kRoutes;
    return kRoutes;
}

namespace {

// The codes --lang takes: the game's languages, the default first and the others in
// alphabetical order.
std::vector<std::string> languageCodes() {
    std::vector<std::string> codes;
    for (const Language& language : kLanguages) codes.emplace_back(language.code);
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        // false sorts before true, so the default language leads and the rest compare by code:
        // with "en" as default, (false, "en") comes before (true, "de"), which comes before (true,
        // "ru").
        return std::pair(a != kDefaultLanguage, a) < std::pair(b != kDefaultLanguage, b);
    });
    return codes;
}
// "en, de, ..., ru" for --help and the option's error.
std::string languageList() {
    std::string list;
    for (const std::string& code : languageCodes()) list += (list.empty() ? "" : ", ") + code;
    return list;
}
constexpr engine::Size kDesign{1592.0f, 2816.0f};

bool parseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "1.5" passes, while "1.5s" stops at the "s". Empty text is
    // tested separately because strtod would leave end on the terminator. The range check also
    // turns down "inf" and "nan". out is written even when the result is false.
    return !text.empty() && *end == '\0' && out >= 0 && out <= 3600;
}

// The player's side of the world as a fresh install sees it, in the chosen
// language: a new profile, the activity answering consent at once, analytics kept in
// memory. Screens change what they need on top of it.
void prepareWorld(const std::string& language) {
    platform::Activity& activity = platform::Activity::instance();
    // Drops the methods of the previous picture before defining new ones. The language method
    // captures its string by value, since the activity keeps it after this function returns.
    activity.clear();
    activity.define("checkedConsent", platform::Activity::kBoolSig,
                    platform::Activity::BoolMethod([] { return true; }));
    activity.define("canRequestAds", platform::Activity::kBoolSig,
                    platform::Activity::BoolMethod([] { return true; }));
    activity.define("consentErrorCode", platform::Activity::kIntSig,
                    platform::Activity::IntMethod([] { return 0; }));
    activity.define("getDefaultLanguage", platform::Activity::kStringSig,
                    platform::Activity::StringMethod([language] { return language; }));
    platform::Analytics::instance().setOutputFile("");
    platform::Analytics::instance().clearSent();
    Context* context = Context::getInstance();
    // The saved profile goes first, so that load cannot bring back what an earlier screen stored.
    // The language and sound settings follow load, which could otherwise overwrite them.
    engine::FileUtils::getInstance()->removeFile(Context::filePath());
    context->reset();
    context->load();
    context->setLang(language);
    // Pictures make no sound.
    context->musicOn = false;
    context->soundOn = false;
    // A fixed seed for each picture makes a screen's random choices independent of the screens
    // shot before it.
    engine::setRandomSeed(20240601);
}

Shot shoot(const ScreenEntry& entry, const std::string& language, const GalleryOptions& options) {
    Shot shot;
    shot.screen = entry.name;
    shot.language = language;
    shot.file = std::string(entry.name) + "_" + language + ".png";
    // A negative time means that none was chosen. Zero is a real choice and takes the picture
    // after the first frame.
    shot.time = options.time >= 0 ? options.time : entry.time;

    // The harness comes before the director's scale, the world and the scene, and lives until the
    // picture is saved, so each shot gets its own.
    engine::testing::Harness harness(
        engine::Size(static_cast<float>(options.width), static_cast<float>(options.height)),
        kDesign);
    auto* director = engine::Director::getInstance();
    director->setContentScaleFactor(contentScaleFor(static_cast<float>(options.height)));
    prepareWorld(language);
    engine::Scene* scene = entry.build();
    if (!scene) {
        std::fprintf(stderr, "vantile-screens: %s (%s) could not be built\n", entry.name,
                     language.c_str());
        return shot;
    }
    // The first frame counts: the picture is taken `time` seconds after the scene starts.
    harness.runScene(scene);
    // runScene has already used one frame. With an interval of 1/60 s, a time of 0.75 leaves about
    // 0.733 s to advance; a time no longer than one frame leaves nothing.
    const double left = shot.time - director->getAnimationInterval();
    if (left > 0) harness.advance(left);
    // The hook sees the scene at its final time, before rendering, and is called even when no
    // pictures are wanted.
    if (options.inspect) options.inspect(shot.screen, language, *scene);
    if (!options.pictures) {
        shot.ok = true;
        return shot;
    }

    engine::HeadlessBackend backend(options.width, options.height);
    if (!backend.isValid()) return shot;
    backend.renderFrame();
    const std::string path = (std::filesystem::path(options.out) / shot.file).string();
    shot.ok = backend.saveScreenshot(path);
    if (!shot.ok) std::fprintf(stderr, "vantile-screens: cannot write %s\n", path.c_str());
    return shot;
}

// Works on one character at a time, so the ampersand of an inserted entity is not escaped again:
// "a<b&c" becomes "a&lt;b&amp;c". Double quotes are included because the result is also placed
// inside double-quoted attributes.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, GalleryOptions& options,
                  std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Names are checked before values, so an unknown option at the end of the line is reported
        // as unknown and not as lacking a value.
        if (arg != "--out" && arg != "--size" && arg != "--lang" && arg != "--time" &&
            arg != "--only") {
            error = "unknown option " + arg;
            return false;
        }
        if (!hasValue) {
            error = arg + " needs a value";
            return false;
        }
        // Steps over the value, whatever it looks like, so the loop does not read it as an option.
        // A repeated option replaces the earlier value, and options parsed before an error stay
        // set.
        const std::string& value = args[++i];
        if (arg == "--out") {
            if (value.empty()) {
                error = "--out needs a folder";
                return false;
            }
            options.out = value;
        } else if (arg == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "450x796" fills two fields and passes,
            // "450x796px" fills three and "450" just one.
            if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 ||
                w > 8192 || h > 8192) {
                error = "--size takes WxH, 16 to 8192 pixels each";
                return false;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--lang") {
            if (value == "all") {
                options.languages = languageCodes();
            } else if (findLanguage(value) != nullptr) {
                options.languages = {value};
            } else {
                error = "--lang takes " + languageList() + " or all";
                return false;
            }
        } else if (arg == "--time") {
            if (!parseSeconds(value, options.time)) {
                error = "--time takes seconds from 0 to 3600";
                return false;
            }
        } else {
            const auto& all = screens();
            // Checking against the screen table here means that a mistyped name gives an error
            // instead of an empty gallery.
            const bool known = std::any_of(
                all.begin(), all.end(), [&value](const ScreenEntry& e) { return value == e.name; });
            if (!known) {
                error = "no screen " + value + " (see --help)";
                return false;
            }
            options.only = value;
        }
    }
    return true;
}

std::string usage() {
    std::string text =
        "usage: vantile-screens [--out DIR] [--size WxH] [--lang CODE|all] [--time SECONDS]\n"
        "                       [--only NAME]\n"
        "Builds the game's screens headless and writes one PNG each, and DIR/index.html.\n"
        "  --out DIR       folder for the pictures (default screens)\n"
        "  --size WxH      frame in pixels (default 450x796)\n"
        "  --lang CODE     " +
        languageList() + ", or all (default " + kDefaultLanguage + ")\n" +
        "  --time SECONDS  virtual time each screen runs before its picture (default: the\n"
        "                  screen's own)\n"
        "  --only NAME     just this screen\n"
        "screens:\n";
    // The list comes from the same table that the gallery walks, so a new entry shows up in the
    // help by itself.
    for (const ScreenEntry& entry : screens()) {
        char line[256];
        std::snprintf(line, sizeof line, "  %-22s %s (%.1f s)\n", entry.name, entry.description,
                      entry.time);
        text += line;
    }
    return text;
}

std::vector<Shot> runGallery(const GalleryOptions& options) {
    std::vector<Shot> shots;
    std::error_code ec;
    // An existing folder is no error. This failure and the one below return an empty list, before
    // a screen is built.
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        std::fprintf(stderr, "vantile-screens: cannot make %s: %s\n", options.out.c_str(),
                     ec.message().c_str());
        return shots;
    }
    // The profile the screens read and write lives in a folder of this run only, never
    // in the player's.
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string work = (base / "vantile-screens-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string has to be writable and
    // afterwards holds the real folder name. The test of ec comes first, so no folder is made when
    // the temporary path is unknown.
    if (ec || mkdtemp(work.data()) == nullptr) {
        std::fprintf(stderr, "vantile-screens: no temporary folder\n");
        return shots;
    }
    auto* files = engine::FileUtils::getInstance();
    // The path must change before the configuration is loaded and the first profile is removed and
    // reset; otherwise those steps would work on the previous folder.
    files->setWritablePath(work);
    Config::load("config.plist");
    for (const ScreenEntry& entry : screens()) {
        if (!options.only.empty() && options.only != entry.name) continue;
        for (const std::string& language : options.languages)
            shots.push_back(shoot(entry, language, options));
    }
    // Undoes the process-wide changes before the folder is deleted, so the file utilities no
    // longer point into it. The error_code overload lets a failed clean-up pass without an
    // exception.
    platform::Activity::instance().clear();
    files->setWritablePath("");
    std::filesystem::remove_all(work, ec);

    if (!options.pictures) return shots;
    std::ofstream index(std::filesystem::path(options.out) / "index.html");
    index << indexPage(options, shots);
    if (!index) std::fprintf(stderr, "vantile-screens: cannot write index.html\n");
    return shots;
}

// Lays out one row per screen and one column per language, in table and option order rather than
// in the order of the shots. Image names are relative, as the page is written to the same folder
// as the pictures.
std::string indexPage(const GalleryOptions& options, const std::vector<Shot>& shots) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
         << "<title>vantile screens</title>\n"
         << "<style>body{font-family:sans-serif;background:#222;color:#eee}"
            "td{vertical-align:top;padding:4px}img{display:block;border:1px solid #555}"
            "th{text-align:left}</style>\n</head><body>\n"
         << "<h1>vantile screens</h1>\n<p>" << options.width << " x " << options.height
         << " pixels</p>\n<table>\n<tr><th>screen</th>";
    for (const std::string& language : options.languages)
        html << "<th>" << escapeHtml(language) << "</th>";
    html << "</tr>\n";
    for (const ScreenEntry& entry : screens()) {
        bool any = false;
        // A screen without a shot gets no row, so a run with --only lists just that screen. A shot
        // that failed still counts and shows as "(not built)".
        for (const Shot& shot : shots) any = any || shot.screen == entry.name;
        if (!any) continue;
        html << "<tr><td><b>" << escapeHtml(entry.name) << "</b><br>"
             << escapeHtml(entry.description) << "</td>";
        for (const std::string& language : options.languages) {
            html << "<td>";
            for (const Shot& shot : shots) {
                if (shot.screen != entry.name || shot.language != language) continue;
                if (shot.ok) {
                    html << "<img src=\"" << escapeHtml(shot.file) << "\" width=\"" << options.width
                         << "\" height=\"" << options.height << "\" alt=\""
                         << escapeHtml(shot.screen + " " + shot.language) << "\">"
                         << "<small>" << shot.time << " s</small>";
                } else {
                    html << "(not built)";
                }
            }
            html << "</td>";
        }
        html << "</tr>\n";
    }
    html << "</table>\n</body></html>\n";
    return html.str();
}

// Picks one of three resource sizes by frame height and fits it to the 1592 by 2816 design, taking
// the smaller ratio so that neither side exceeds the resource. A height of 796 uses the middle
// size: min(1024/2816, 768/1592) = min(0.364, 0.482) = 0.364. The limits are exclusive, so exactly
// 1024 is still middle and exactly 480 is small.
float contentScaleFor(float frameHeight) {
    if (frameHeight > 1024) return std::min(2048.0f / 2816.0f, 1536.0f / 1592.0f);
    if (frameHeight > 480) return std::min(1024.0f / 2816.0f, 768.0f / 1592.0f);
    return std::min(480.0f / 2816.0f, 320.0f / 1592.0f);
}

}  // namespace vantile::screens
