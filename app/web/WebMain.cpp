// vantile in a web browser: the same game as the desktop program, started by the page
// (app/web/vantile-page.js) once the data package is loaded and the data folder has been read
// back from the browser's storage. The frames run from the browser's animation frames
// (engine/core/FrameLoop.h); main() returns at once and the game lives on.
//
// The page passes these arguments:
//   --seed N        seeds the engine's shared random generator (repeatable pictures)
//   --journey       plays the bundled journey (or its return, when a profile exists)
//   --script FILE   plays a script file of the virtual file system
//   --screenshot-dir DIR  where a script's screenshots go (default /shots)
//   --software      draws with the engine's rasteriser instead of WebGL
//   --virtual-clock the game's time moves one frame interval a frame, as headless: a script
//                   then plays exactly as the headless program plays it (the same pictures)
//   --level FILE    plays that level file from its goals popup, as `vantile --level FILE` does
//                   on the desktop, on a scratch data folder (/scratch, in memory only): the
//                   player's profile in the browser's storage is neither read nor written
//
// The data folder is /data (IndexedDB through IDBFS, kept by the page); every change the game
// makes there is flushed to the browser's storage before the next frame runs.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Assets.h"
#include "app/FirstScene.h"
#include "app/JourneyScript.h"
#include "app/Screen.h"
#include "app/Script.h"
#include "app/ScriptedBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Label.h"
#include "engine/render/SdlBackend.h"
#include "play/GameScene.h"
#include "play/PlayWiring.h"
#include "profile/Context.h"
#include "profile/Lang.h"

#ifndef VANTILE_VERSION
#define VANTILE_VERSION "0"
#endif

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();
constexpr const char* kDataFolder = "/data";
// The data folder of a --level run: the page does not keep it.
constexpr const char* kScratchFolder = "/scratch";

// The page's side (app/web/vantile-page.js): flushing the data folder, and the end.
// clang-format off
EM_JS(void, pageFlushData, (), { if (Module.vantileFlush) Module.vantileFlush(); });
EM_JS(int, pageFlushPending, (), { return Module.vantileFlushPending ? 1 : 0; });
EM_JS(int, pageWidth, (), { return Math.max(1, window.innerWidth | 0); });
EM_JS(int, pageHeight, (), { return Math.max(1, window.innerHeight | 0); });
EM_JS(void, pageEnded, (int rc, const char* result), {
  if (Module.vantileEnded) Module.vantileEnded(rc, result ? UTF8ToString(result) : "");
});
EM_JS(void, pageFailed, (const char* message), {
  if (Module.vantileFailed) Module.vantileFailed(UTF8ToString(message));
});
// clang-format on

// What the game is made of while it runs: it outlives main().
struct Session {
    std::unique_ptr<vantile::AppDelegate> app;
    std::unique_ptr<engine::SdlBackend> window;
    std::unique_ptr<vantile::ScriptedBackend> scripted;
};
Session* session = nullptr;

struct PageArguments {
    bool journey = false;
    bool software = false;
    bool virtualClock = false;
    bool seeded = false;
    unsigned seed = 0;
    std::string scriptFile;
    std::string levelFile;
    std::string screenshotDir = "/shots";
};

bool parseArguments(int argc, char** argv, PageArguments& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--journey") {
            out.journey = true;
        } else if (a == "--software") {
            out.software = true;
        } else if (a == "--virtual-clock") {
            out.virtualClock = true;
        } else if (a == "--seed" && hasValue) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0' || v > 0xffffffffUL) {
                error = "--seed takes a number from 0 to 4294967295";
                return false;
            }
            out.seeded = true;
            out.seed = static_cast<unsigned>(v);
        } else if (a == "--script" && hasValue) {
            out.scriptFile = argv[++i];
        } else if (a == "--level" && hasValue) {
            out.levelFile = argv[++i];
        } else if (a == "--screenshot-dir" && hasValue) {
            out.screenshotDir = argv[++i];
        } else {
            error = "unknown argument " + a.substr(0, 64);
            return false;
        }
    }
    return true;
}

bool loadScript(const PageArguments& args, vantile::Script& script) {
    std::string text;
    if (!args.scriptFile.empty()) {
        std::ifstream in(args.scriptFile, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "vantile: script %s cannot be read\n", args.scriptFile.c_str());
            return false;
        }
        text = all.str().substr(0, vantile::Script::kMaxBytes + 1);
    } else {
        text = vantile::bundledScriptFor(args.levelFile.empty() ? kDataFolder : kScratchFolder);
    }
    script = vantile::Script::parse(text);
    for (const vantile::ScriptError& e : script.errors)
        std::fprintf(stderr, "vantile: script line %d: %s\n", e.line, e.reason.c_str());
    return script.ok();
}

bool someFontDraws() {
    engine::Label* probe = engine::Label::createWithTTF("Ag", vantile::Assets::kDisplayFont, 24.f);
    return probe != nullptr && probe->getStringNumLines() > 0 && probe->getContentSize().width > 0;
}

int fail(const char* message) {
    std::fprintf(stderr, "vantile: %s\n", message);
    pageFailed(message);
    return 1;
}

}  // namespace

// Called by the page when the tab is shown or focused again: a frame loop paused in the
// background looks for the events that bring the game back.
extern "C" EMSCRIPTEN_KEEPALIVE void vantile_wake() {
    engine::wakeFrameLoop();
}

// Frames drawn so far, for the page's tests and figures.
extern "C" EMSCRIPTEN_KEEPALIVE double vantile_frames() {
    return static_cast<double>(engine::frameLoopFrames());
}

// Animation frames held back while a save was flushed to the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE double vantile_held_frames() {
    return static_cast<double>(engine::frameLoopHeldFrames());
}

// The state of the level being played, for the page's input tests: the design point of a
// board cell (column, row) in out[0..1], the moves made in out[2] and the score in out[3];
// false when no level is being played.
extern "C" EMSCRIPTEN_KEEPALIVE int vantile_play_state(int column, int row, float* out) {
    const vantile::GameScene* scene = vantile::runningGameScene();
    if (scene == nullptr) return 0;
    const engine::Vec2 p = scene->cellPoint(vantile::Coords{column, row});
    out[0] = p.x;
    out[1] = p.y;
    out[2] = static_cast<float>(scene->movesMade());
    out[3] = static_cast<float>(scene->score());
    return 1;
}

// Whether a visible node of that name is in the running scene, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int vantile_node_visible(const char* name) {
    return name != nullptr && vantile::ScriptedBackend::findVisibleNode(name) != nullptr ? 1 : 0;
}

// The browser's back button, caught by the page while the game is open: a press and a
// release of Escape, the game's back key (the home button), through SDL's event queue as the
// keyboard's own Escape goes.
extern "C" EMSCRIPTEN_KEEPALIVE void vantile_back() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    }
    engine::wakeFrameLoop();
}

// The "progress will not be kept" notice in the player's language, for the page to show when
// the browser refuses its storage; empty until the game has read its texts.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vantile_storage_notice() {
    static std::string text;
    text = vantile::Context::getInstance()->getLangItem(vantile::Lang::WebStorageRefused).text;
    return text.c_str();
}

int main(int argc, char** argv) {
    PageArguments args;
    std::string error;
    if (!parseArguments(argc, argv, args, error)) return fail(error.c_str());

    vantile::Script script;
    const bool scripted = args.journey || !args.scriptFile.empty();
    if (scripted && !loadScript(args, script)) return fail("the script was refused");

    auto* files = engine::FileUtils::getInstance();
    const bool levelRun = !args.levelFile.empty();
    const char* writable = levelRun ? kScratchFolder : kDataFolder;
    std::error_code ec;
    std::filesystem::create_directories(writable, ec);
    files->setWritablePath(writable);
    // Every change of the data folder goes to the browser's storage; the next frame waits
    // for it, so what was saved is kept whatever the player does with the tab. A level run's
    // scratch folder is never flushed.
    if (!levelRun) files->setChangeListener([] { pageFlushData(); });
    if (levelRun) {
        std::string why;
        if (!vantile::loadLevelFile(args.levelFile, why)) {
            std::fprintf(stderr, "vantile: %s\n", why.c_str());
            return fail("the level handed to the game cannot be read");
        }
    }

    vantile::Assets::choose("");
    const vantile::AssetDamage damage = vantile::Assets::check(files->getSearchPaths());
    if (damage.count > 0) {
        std::fprintf(stderr,
                     "vantile: %d of the game's pictures are damaged or missing (first: %s)\n",
                     damage.count, damage.first.c_str());
        return fail("the game's files are damaged: reload the page");
    }
    if (args.seeded) engine::setRandomSeed(args.seed);
    static engine::VirtualClock clock;
    if (args.virtualClock) engine::setClock(&clock);

    session = new Session();
    vantile::AppDelegate::Setup setup;
    setup.writablePath = writable;
    setup.levelFile = levelRun;
    session->app = std::make_unique<vantile::AppDelegate>(setup);
    vantile::applySurfaceAttributes(vantile::AppDelegate::surfaceAttributes());
    engine::SdlBackend::Options options;
    options.title = vantile::AppDelegate::kWindowTitle;
    options.width = pageWidth();
    options.height = pageHeight();
    options.software = args.software;
    options.rasterThreads = 1;  // no threads in the page
    session->window = std::make_unique<engine::SdlBackend>(options);
    if (!session->window->isValid()) return fail("no drawing surface could be made");
    engine::log(engine::LogLevel::Info, "WEB: drawing with %s%s",
                session->window->getRendererName().c_str(),
                session->window->isRasterDrawing() ? " (the engine's rasteriser)" : "");
    if (!someFontDraws()) return fail("no font can be opened: reload the page");
    session->window->pollEvents(*engine::Director::getInstance());

    engine::Backend* backend = session->window.get();
    if (scripted) {
        session->scripted = std::make_unique<vantile::ScriptedBackend>(
            std::move(script), session->window.get(), nullptr, args.screenshotDir, kProcessStart);
        backend = session->scripted.get();
    }
    engine::FrameLoopOptions loop;
    loop.holdFrame = [] { return pageFlushPending() != 0; };
    if (args.virtualClock)
        loop.frameDone = [] {
            clock.advance(engine::Director::getInstance()->getAnimationInterval());
        };
    loop.ended = [](int rc) {
        std::string result;
        if (session->scripted) {
            result = session->scripted->resultJson();
            std::printf("%s\n", result.c_str());
            std::fflush(stdout);
            if (rc == 0 && session->scripted->failed()) rc = 1;
        }
        pageEnded(rc, result.c_str());
    };
    engine::runFrameLoop(*session->app, *backend, std::move(loop));
    return 0;
}
