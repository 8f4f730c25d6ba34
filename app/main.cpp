// vantile: the game. In a window by default; with --headless on the virtual clock with no
// display and no sound device, driven by a script (the bundled journey when none is given).
// The command line is in app/CommandLine.h and app/README.md.
//
// Exit status: 0 normal end; 1 the game could not start (no data folder, launch failed) or
// the script failed while running; 2 a bad command line or a bad script; 3 no window could
// be opened (run it with --headless). With --replay FILE: 0 the replay's outcome matches its
// record, 1 it does not, 2 the file was refused.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Assets.h"
#include "app/CommandLine.h"
#include "app/CrashReporting.h"
#include "app/JourneyScript.h"
#include "app/ReplayLaunch.h"
#include "app/Screen.h"
#include "app/Script.h"
#include "app/ScriptedBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Label.h"
#include "engine/render/SdlBackend.h"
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
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            std::fprintf(stderr, "vantile: script %s: not a readable file\n", file.c_str());
            return false;
        }
        if (std::filesystem::file_size(file, ec) > vantile::Script::kMaxBytes) {
            std::fprintf(stderr, "vantile: script %s: longer than %zu bytes\n", file.c_str(),
                         vantile::Script::kMaxBytes);
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "vantile: script %s: cannot be read\n", file.c_str());
            return false;
        }
        text = all.str();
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
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder) || access(folder.c_str(), W_OK | X_OK) != 0) {
        std::fprintf(stderr, "vantile: cannot create or write the data folder %s%s%s\n",
                     folder.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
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
            "  the game in a window; --headless: no display, no sound, on the virtual\n"
            "  clock (from --clock TIME, a UTC time such as 2025-06-01T08:00:00Z),\n"
            "  playing --script FILE (or the bundled journey); app/README.md tells\n"
            "  the script language; --headless --replay FILE plays a recorded play\n"
            "  again and checks its outcome\n");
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

    if (!cl.assetsDir.empty() && !std::filesystem::is_directory(cl.assetsDir)) {
        return usageError("--assets " + cl.assetsDir.substr(0, 200) + " is not a folder");
    }

    // The data folder: the one named, or the user's data folder of the game.
    auto* files = engine::FileUtils::getInstance();
    std::string writable = cl.dataDir;
    if (writable.empty()) {
        files->setDataFolderName(vantile::AppDelegate::kDataFolderName);
        writable = files->getWritablePath();
    }
    if (!writable.empty() && writable.back() == '/') writable.pop_back();

    vantile::Script script;
    const bool scripted = cl.headless || !cl.scriptFile.empty();
    if (scripted && !loadScript(cl.scriptFile, writable, script)) return kExitUsage;
    if (!prepareDataFolder(writable)) return kExitFailed;
    std::error_code ec;
    writable = std::filesystem::absolute(writable, ec).lexically_normal().string();
    if (!writable.empty() && writable.back() == '/') writable.pop_back();
    files->setWritablePath(writable);

    vantile::Assets::choose(cl.assetsDir);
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
    return play(cl, scripted ? &script : nullptr, writable);
}
