// vantile: the game. In a window by default; with --headless on the virtual clock with no
// display and no sound device, driven by a script (the bundled journey when none is given).
// The command line is in app/CommandLine.h and app/README.md.
//
// Exit status: 0 normal end; 1 the game could not start (no data folder, launch failed) or
// the script failed while running; 2 a bad command line or a bad script; 3 no window could
// be opened (run it with --headless). With --replay FILE: 0 the replay's outcome matches its
// record, 1 it does not, 2 the file was refused.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Assets.h"
#include "app/CommandLine.h"
#include "app/CrashReporting.h"
#include "app/FirstScene.h"
#include "app/JourneyScript.h"
#include "app/ReplayLaunch.h"
#include "app/ScratchFolder.h"
#include "app/Screen.h"
#include "app/Script.h"
#include "app/ScriptedBackend.h"
#include "app/WindowPlacement.h"
#include "app/icon/IconArt.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Label.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#ifndef VANTILE_VERSION
#define VANTILE_VERSION "0"
#endif

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoWindow = 3;
constexpr int kHeadlessWidth = 796;  // half the design space
constexpr int kHeadlessHeight = 1408;
constexpr int kWindowIconSide = 64;

int usageError(const std::string& reason) {
    std::fprintf(stderr, "vantile: %s; %s\n", reason.c_str(), vantile::CommandLine::kUsage);
    return kExitUsage;
}

// Reads and checks the script; prints its errors (with their lines) and fails.
// Without a file: the bundled journey, or the return to it when the data folder holds a
// profile already.
bool loadScript(const std::string& file, const std::string& dataFolder, vantile::Script& script) {
    std::string text;
    if (file.empty()) {
        text = vantile::bundledScriptFor(dataFolder.c_str());
    } else {
        using engine::FileUtils;
        std::error_code ec;
        const std::string path = std::filesystem::absolute(file, ec).string();
        switch (FileUtils::getInstance()->readText(path, text, vantile::Script::kMaxBytes)) {
            case FileUtils::ReadStatus::Ok:
                break;
            case FileUtils::ReadStatus::Missing:
            case FileUtils::ReadStatus::NotAFile:
                std::fprintf(stderr, "vantile: script %s: not a readable file\n", file.c_str());
                return false;
            case FileUtils::ReadStatus::TooLarge:
                std::fprintf(stderr, "vantile: script %s: longer than %zu bytes\n", file.c_str(),
                             vantile::Script::kMaxBytes);
                return false;
            case FileUtils::ReadStatus::Failed:
                std::fprintf(stderr, "vantile: script %s: cannot be read\n", file.c_str());
                return false;
        }
    }
    script = vantile::Script::parse(text);
    for (const vantile::ScriptError& e : script.errors) {
        std::fprintf(stderr, "vantile: script %s line %d: %s\n",
                     file.empty() ? "(journey)" : file.c_str(), e.line, e.reason.c_str());
    }
    return script.ok();
}

// Makes sure the data folder exists and can be written; the game does not play without a
// place to save.
bool prepareDataFolder(const std::string& folder) {
    // Only the error_code forms: a path that cannot even be looked at (a loop of links, a name
    // too long, a parent that may not be entered) is a folder the game cannot use, not a crash.
    // Made through the engine, which flushes each new folder into its parent.
    errno = 0;
    const bool made = engine::FileUtils::getInstance()->createDirectory(folder);
    const int madeErrno = errno;
    std::error_code looked;
    const bool isFolder = std::filesystem::is_directory(folder, looked);
    if (!made || !isFolder || access(folder.c_str(), W_OK | X_OK) != 0) {
        const std::string why = looked      ? looked.message()
                                : !isFolder ? std::strerror(madeErrno != 0 ? madeErrno : ENOTDIR)
                                            : std::strerror(errno);
        std::fprintf(stderr, "vantile: cannot create or write the data folder %s%s%s\n",
                     folder.c_str(), why.empty() ? "" : ": ", why.c_str());
        return false;
    }
    return true;
}

// The game's own font, or else the engine's fallback, must draw text: without any font every
// screen is unreadable.
bool someFontDraws() {
    engine::Label* probe = engine::Label::createWithTTF("Ag", vantile::Assets::kDisplayFont, 24.f);
    return probe != nullptr && probe->getStringNumLines() > 0 && probe->getContentSize().width > 0;
}

// The window's icon: drawn around the piece of the game's sheet that the splash has loaded
// already (else read from the sheet's file), as RGBA rows of kWindowIconSide pixels.
std::vector<uint8_t> windowIcon() {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->findSpriteFrame(vantile::kIconFrame);
    auto* texture =
        frame != nullptr ? dynamic_cast<engine::SdlTexture*>(frame->getTexture()) : nullptr;
    if (texture != nullptr && !frame->isRotated()) {
        const engine::Rect r = frame->getRectInPixels();
        const int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
        const int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
        std::vector<uint8_t> piece;
        piece.reserve(static_cast<size_t>(std::max(0, w * h)) * 4);
        bool read = w > 0 && h > 0;
        for (int y = 0; y < h && read; ++y) {
            for (int x = 0; x < w && read; ++x) {
                engine::Color4B c;
                read = texture->readPixel(x0 + x, y0 + y, c);
                piece.insert(piece.end(), {c.r, c.g, c.b, c.a});
            }
        }
        if (read) return vantile::iconPixels(piece.data(), w, h, kWindowIconSide);
    }
    std::string error;
    const std::string atlas =
        engine::FileUtils::getInstance()->fullPathForFilename(vantile::kIconAtlas);
    cairo_surface_t* drawn = vantile::drawIcon(atlas, vantile::kIconFrame, kWindowIconSide, error);
    if (drawn == nullptr) return {};
    std::vector<uint8_t> out = vantile::iconRgba(drawn);
    cairo_surface_destroy(drawn);
    return out;
}

// Lets go of the process-wide caches, so that a leak checker sees only real leaks.
void releaseCaches() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Label::clearTextCache();
}

int play(const vantile::CommandLine& cl, vantile::Script* script, const std::string& writable) {
    vantile::AppDelegate::Setup setup;
    setup.writablePath = writable;
    setup.servicesFile = cl.servicesFile;
    setup.crashLibrary = vantile::CrashReporting::besideProgram();
    setup.levelFile = !cl.levelFile.empty();

    // Headless, the virtual clock starts at --clock's time, or at its fixed start.
    engine::VirtualClock clock =
        cl.clocked ? engine::VirtualClock(cl.clockStart) : engine::VirtualClock();
    std::unique_ptr<engine::HeadlessBackend> headless;
    std::unique_ptr<engine::SdlBackend> window;
    if (cl.headless) {
        engine::setClock(&clock);
        engine::AudioEngine::setNoDeviceForTesting(true);  // no sound device headless
        headless = std::make_unique<engine::HeadlessBackend>(
            cl.width > 0 ? cl.width : kHeadlessWidth, cl.height > 0 ? cl.height : kHeadlessHeight);
    }
    // The application first: it gives the director the design space, whose aspect the
    // window takes.
    auto app = std::make_unique<vantile::AppDelegate>(setup);
    if (!cl.headless) {
        vantile::applySurfaceAttributes(vantile::AppDelegate::surfaceAttributes());
        engine::SdlBackend::Options options;
        options.title = vantile::AppDelegate::kWindowTitle;
        options.width = cl.width;
        options.height = cl.height;
        // The last window's size, place and fullscreen, unless the command line says
        // otherwise or it no longer fits a screen.
        const std::optional<vantile::WindowPlacement> saved =
            cl.width > 0 ? std::nullopt
                         : vantile::WindowPlacement::load(writable + "/" +
                                                          vantile::WindowPlacement::kFileName);
        if (saved) {
            engine::SdlBackend::Placement p{saved->x, saved->y, saved->width, saved->height,
                                            saved->fullscreen};
            if (engine::SdlBackend::fitsAScreen(p)) {
                options.width = p.width;
                options.height = p.height;
                options.hasPosition = true;
                options.x = p.x;
                options.y = p.y;
                options.fullscreen = p.fullscreen;
            } else {
                engine::log(engine::LogLevel::Info,
                            "WINDOW: the last window (%d x %d at %d, %d) does not fit a screen "
                            "now; it opens at its default size",
                            p.width, p.height, p.x, p.y);
            }
        }
        if (cl.fullscreen) options.fullscreen = true;
        window = std::make_unique<engine::SdlBackend>(options);
        if (!window->isValid() || !vantile::windowsAreVisible()) {
            std::fprintf(stderr,
                         "vantile: no window could be opened (no display?); "
                         "vantile --headless runs without one\n");
            return kExitNoWindow;
        }
    } else {
        headless->setVirtualClock(&clock);
        if (!headless->isValid()) return kExitFailed;
    }
    if (!someFontDraws()) {
        std::fprintf(stderr,
                     "vantile: no font can be opened (%s is damaged or missing and there is no "
                     "fallback font); reinstall the game\n",
                     vantile::Assets::kDisplayFont);
        return kExitFailed;
    }
    engine::Backend& backend = window ? static_cast<engine::Backend&>(*window) : *headless;
    if (window) {
        // The game's icon on the window, once the first frames are out: the piece from the
        // game's own sheet, already in memory (the splash shows it).
        static const char kIconTimer = 0;
        engine::SdlBackend* shown = window.get();
        engine::Director::getInstance()->getScheduler()->schedule(
            [shown](float) {
                std::vector<uint8_t> icon = windowIcon();
                if (!icon.empty()) shown->setIcon(icon, kWindowIconSide);
            },
            &kIconTimer, 0.f, 0, 0.2f, false, "window_icon");
    }
    backend.pollEvents(*engine::Director::getInstance());  // the frame size, for launching

    int rc = 0;
    if (script != nullptr) {
        const std::string folder =
            cl.screenshotDir.empty() ? writable + "/screenshots" : cl.screenshotDir;
        vantile::ScriptedBackend scripted(std::move(*script), window.get(), headless.get(), folder,
                                          kProcessStart);
        rc = app->run(scripted);
        std::printf("%s\n", scripted.resultJson().c_str());
        std::fflush(stdout);
        if (rc == 0 && scripted.failed()) rc = kExitFailed;
    } else {
        rc = app->run(backend);
    }
    if (window) {
        const engine::SdlBackend::Placement p = window->getPlacement();
        const vantile::WindowPlacement placement{p.x, p.y, p.width, p.height, p.fullscreen};
        (void)placement.save(writable + "/" + vantile::WindowPlacement::kFileName);
    }
    app.reset();
    window.reset();
    headless.reset();
    releaseCaches();
    vantile::releaseSurfaceAttributes();
    engine::setClock(nullptr);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    vantile::CommandLine cl;
    std::string error;
    if (!vantile::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), cl, error)) {
        return usageError(error);
    }
    if (cl.help) {
        std::printf("%s\n", vantile::CommandLine::kUsage);
        std::printf(
            "  the game in a window (F11 or Alt+Return: fullscreen and back; --fullscreen\n"
            "  starts in it); --headless: no display, no sound, on the virtual clock\n"
            "  (from --clock TIME, a UTC time such as 2025-06-01T08:00:00Z), playing\n"
            "  --script FILE (or the bundled journey); app/README.md tells the\n"
            "  script language; --headless --replay FILE plays a recorded play again and\n"
            "  checks its outcome; --level FILE plays that level file from its goals popup\n"
            "  on a scratch profile (headless: a screenshot of the popup and of the level,\n"
            "  unless --script says otherwise); the manual page vantile(6) (man 6 vantile)\n"
            "  tells the options, the keys, where the data lives and the exit statuses\n");
        return 0;
    }
    if (cl.version) {
        std::printf("vantile %s\n", VANTILE_VERSION);
        return 0;
    }

    if (!cl.replayFile.empty()) {
        // Never the player's data folder: the replay plays in a scratch folder of its own.
        const int rc = vantile::runReplayAtLaunch(
            cl.replayFile, cl.width > 0 ? cl.width : kHeadlessWidth,
            cl.height > 0 ? cl.height : kHeadlessHeight, std::cout, std::cerr);
        std::cout.flush();
        releaseCaches();
        return rc;
    }

    std::error_code assetsLooked;
    if (!cl.assetsDir.empty() && !std::filesystem::is_directory(cl.assetsDir, assetsLooked)) {
        return usageError("--assets " + cl.assetsDir.substr(0, 200) + " is not a folder");
    }

    // The data folder: the one named, or the user's data folder of the game.
    auto* files = engine::FileUtils::getInstance();
    std::string writable = cl.dataDir;
    if (writable.empty() && cl.levelFile.empty()) {
        files->setDataFolderName(vantile::AppDelegate::kDataFolderName);
        writable = files->getWritablePath();
    }
    if (!writable.empty() && writable.back() == '/') writable.pop_back();

    // --level: the one level file, on a scratch data folder removed at the end, so that the
    // player's profile is neither read nor written (as --replay does).
    std::unique_ptr<vantile::ScratchFolder> scratch;
    vantile::CommandLine run = cl;
    if (!cl.levelFile.empty()) {
        std::string why;
        if (!vantile::loadLevelFile(cl.levelFile, why)) {
            std::fprintf(stderr, "vantile: %s\n", why.c_str());
            return kExitUsage;
        }
        scratch = std::make_unique<vantile::ScratchFolder>("vantile-level");
        if (scratch->path().empty()) {
            std::fprintf(stderr, "vantile: cannot make a scratch folder for %s\n",
                         cl.levelFile.c_str());
            return kExitFailed;
        }
        writable = scratch->path();
        if (run.screenshotDir.empty() && (cl.headless || !cl.scriptFile.empty())) {
            // The scratch folder goes at the end; the pictures stay.
            std::error_code made;
            std::string shots =
                (std::filesystem::temp_directory_path(made) / "vantile-level-shots-XXXXXX")
                    .string();
            if (made || ::mkdtemp(shots.data()) == nullptr) {
                std::fprintf(stderr, "vantile: cannot make a folder for the screenshots\n");
                return kExitFailed;
            }
            run.screenshotDir = shots;
        }
    }

    vantile::Script script;
    const bool scripted = cl.headless || !cl.scriptFile.empty();
    if (scripted && !cl.levelFile.empty() && cl.scriptFile.empty()) {
        script = vantile::Script::parse(vantile::kLevelFileScript);
    } else if (scripted && !loadScript(cl.scriptFile, writable, script)) {
        return kExitUsage;
    }
    if (!prepareDataFolder(writable)) return kExitFailed;
    std::error_code ec;
    writable = std::filesystem::absolute(writable, ec).lexically_normal().string();
    if (!writable.empty() && writable.back() == '/') writable.pop_back();
    files->setWritablePath(writable);

    vantile::Assets::choose(cl.assetsDir);
    if (!cl.assetsDir.empty() && !vantile::Assets::hasManifest(cl.assetsDir)) {
        // Without its manifest nothing could be checked, and the game would open on a screen
        // without a single picture.
        std::fprintf(stderr, "vantile: --assets %s does not hold the game's files (no %s there)\n",
                     cl.assetsDir.substr(0, 200).c_str(), vantile::Assets::kManifestName);
        return kExitFailed;
    }
    const vantile::AssetDamage damage = vantile::Assets::check(files->getSearchPaths());
    if (damage.count > 0) {
        std::fprintf(stderr,
                     "vantile: %d of the game's pictures %s damaged or missing (first: %s, %s, "
                     "in %s); reinstall the game\n",
                     damage.count, damage.count == 1 ? "is" : "are", damage.first.c_str(),
                     damage.detail.c_str(), damage.folder.c_str());
        return kExitFailed;
    }
    std::string folders;
    for (const std::string& p : files->getSearchPaths())
        folders += (folders.empty() ? "" : ":") + p;
    engine::log(engine::LogLevel::Info, "ASSETS: reading the game's files from %s",
                folders.c_str());

    if (cl.seeded) engine::setRandomSeed(cl.seed);
    return play(run, scripted ? &script : nullptr, writable);
}
