// The journey's opening in a real window, on a virtual X display (Xvfb), against the headless
// picture of the same moment: the privacy terms after the splash, at the same size. The window
// draws through SDL and the graphics driver, headless through our own rasteriser; they must
// show the same screen. The measure: the mean absolute difference per channel (0..255) and the
// share of pixels where some channel differs by more than 16.
//
// Without Xvfb, or when no display can start, the test says so and is skipped.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/render/SdlBackend.h"
#include "engine/testing/TempDir.h"
#include "tests/journey/Run.h"

extern char** environ;

namespace {

const char* const kScript = R"(wait-for splash_play_button 40
screenshot splash
tap-node splash_play_button
wait-for button_4 10
wait 2
screenshot terms
quit
)";

// A virtual X display of our own, on a free number (Xvfb picks it and writes it back).
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                         "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (pid_ > 0) {
            char buffer[32] = {};
            const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);  // ends when it is up
            size_t digits = 0;
            while (n > 0 && digits < static_cast<size_t>(n) && buffer[digits] >= '0' &&
                   buffer[digits] <= '9')
                ++digits;
            if (digits > 0) {
                display_.assign(1, ':');
                display_.append(buffer, digits);
            }
        }
        close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // ":N", or "" when none started.
    [[nodiscard]] const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Difference {
    bool sameSize = false;
    double meanPerChannel = 0;  // 0..255
    double shareOver16 = 0;     // 0..1
};

Difference compare(const std::string& a, const std::string& b) {
    Difference d;
    SDL_Surface* loadedA = IMG_Load(a.c_str());
    SDL_Surface* loadedB = IMG_Load(b.c_str());
    SDL_Surface* pa =
        loadedA ? SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* pb =
        loadedB ? SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (pa != nullptr && pb != nullptr && pa->w == pb->w && pa->h == pb->h) {
        d.sameSize = true;
        double sum = 0;
        long over = 0;
        for (int y = 0; y < pa->h; ++y) {
            const auto* ra = static_cast<const uint8_t*>(pa->pixels) + y * pa->pitch;
            const auto* rb = static_cast<const uint8_t*>(pb->pixels) + y * pb->pitch;
            for (int x = 0; x < pa->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    const int diff = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
                    sum += diff;
                    worst = std::max(worst, diff);
                }
                over += worst > 16 ? 1 : 0;
            }
        }
        const double pixels = static_cast<double>(pa->w) * pa->h;
        d.meanPerChannel = sum / (pixels * 3);
        d.shareOver16 = static_cast<double>(over) / pixels;
    }
    for (SDL_Surface* s : {loadedA, loadedB, pa, pb})
        if (s != nullptr) SDL_FreeSurface(s);
    return d;
}

TEST(WindowTest, TheWindowShowsTheSameScreenAsHeadless) {
    if (VirtualDisplay probe; probe.name().empty())
        GTEST_SKIP() << "SKIPPED: no virtual X display (Xvfb) could start";

    engine::testing::TempDir dir("vantile-window");
    dir.write("open.script", kScript);
    const std::string script = dir.file("open.script");
    // A busy machine has been seen to refuse the window now and then (status 3, SDL finding
    // no X display on a display that had just started), so that alone is tried again, each
    // time on a new display with another number: the ones tried stay up until the end.
    journey::Outcome window;
    std::vector<std::unique_ptr<VirtualDisplay>> displays;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const VirtualDisplay& display = *displays.emplace_back(std::make_unique<VirtualDisplay>());
        if (display.name().empty()) continue;
        std::string data = dir.file("window-data");
        data += std::to_string(attempt);
        window = journey::run(dir.path(), "window",
                              {"--size", "450x796", "--seed", "4", "--data-dir", data, "--script",
                               script, "--screenshot-dir", dir.file("window")},
                              {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", "x11"}});
        if (window.status != 3) break;
        std::printf("window run %d on %s: no window (%s), again\n", attempt + 1,
                    display.name().c_str(), window.err.c_str());
    }
    ASSERT_EQ(window.status, 0) << window.out << window.err;
    const journey::Outcome headless = journey::run(
        dir.path(), "headless",
        {"--headless", "--size", "450x796", "--seed", "4", "--data-dir", dir.file("headless-data"),
         "--script", script, "--screenshot-dir", dir.file("headless")});
    ASSERT_EQ(headless.status, 0) << headless.err;

    const Difference terms = compare(dir.file("window/terms.png"), dir.file("headless/terms.png"));
    ASSERT_TRUE(terms.sameSize) << "the window's picture and the headless one differ in size";
    std::printf(
        "window vs headless, terms at 450x796: mean %.2f per channel, %.2f %% of pixels "
        "off by more than 16 (window frames: median %s ms, p99 %s ms, peak %s kB)\n",
        terms.meanPerChannel, 100 * terms.shareOver16,
        journey::member(window.out, "drawnMsMedian").c_str(),
        journey::member(window.out, "drawnMsP99").c_str(),
        journey::member(window.out, "peakKbAtEnd").c_str());
    EXPECT_LT(terms.meanPerChannel, 6.0);
    EXPECT_LT(terms.shareOver16, 0.05);
    // The measure tells screens apart: the splash against the terms is far off.
    const Difference other = compare(dir.file("window/splash.png"), dir.file("headless/terms.png"));
    EXPECT_TRUE(other.meanPerChannel > 12.0 || other.shareOver16 > 0.2)
        << other.meanPerChannel << " " << other.shareOver16;
}

// A window manager on the display, when one is installed (openbox), as a desktop has.
class WindowManager {
public:
    explicit WindowManager(const std::string& display) {
        std::vector<std::string> args = {"openbox"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0) envText.emplace_back(*e);
        envText.push_back("DISPLAY=" + display);
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "openbox", &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pid_ > 0) usleep(500 * 1000);  // up and managing
    }
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    pid_t pid_ = -1;
};

// Pumps the window's events until `done` holds or two seconds pass.
template <typename Done>
bool pumpUntil(engine::SdlBackend& window, Done done) {
    for (int i = 0; i < 200; ++i) {
        window.pollEvents(*engine::Director::getInstance());
        if (done()) return true;
        SDL_Delay(10);
    }
    return false;
}

void press(engine::SdlBackend& window, SDL_Keycode key, Uint16 mod) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window.getWindowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
}

TEST(WindowTest, F11AndAltReturnTurnFullscreenOnAndOffInARealWindow) {
    if (VirtualDisplay probe; probe.name().empty())
        GTEST_SKIP() << "SKIPPED: no virtual X display (Xvfb) could start";
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setDesignResolutionSize(1592, 2816, engine::ResolutionPolicy::ShowAll);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // A display that refuses SDL now and then on a busy machine (as above) is left for
    // another, up to three.
    std::vector<std::unique_ptr<VirtualDisplay>> displays;
    std::unique_ptr<WindowManager> manager;
    std::unique_ptr<engine::SdlBackend> opened;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        const VirtualDisplay& display = *displays.emplace_back(std::make_unique<VirtualDisplay>());
        if (display.name().empty()) continue;
        manager = std::make_unique<WindowManager>(display.name());
        setenv("DISPLAY", display.name().c_str(), 1);
        engine::SdlBackend::Options o;
        o.width = 450;
        o.height = 796;
        opened = std::make_unique<engine::SdlBackend>(o);
        if (!opened->isValid()) opened.reset();
    }
    ASSERT_NE(opened, nullptr) << "no window on three virtual displays";
    {
        engine::SdlBackend& window = *opened;
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        int keys = 0;  // F11 and Alt+Return are the window's, not the game's
        auto* listener = engine::EventListenerKeyboard::create();
        listener->onKeyPressed = [&keys](engine::KeyCode, engine::EventKeyboard*) { ++keys; };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

        int w = 0, h = 0;
        pumpUntil(window, [&] {
            window.getWindowSize(w, h);
            return w == 450 && h == 796;
        });
        ASSERT_EQ(w, 450);
        ASSERT_EQ(h, 796);
        EXPECT_FALSE(window.isFullscreen());

        press(window, SDLK_F11, KMOD_NONE);
        EXPECT_TRUE(pumpUntil(window,
                              [&] {
                                  window.getWindowSize(w, h);
                                  return w == 1280 && h == 1024;
                              }))
            << w << " x " << h;
        EXPECT_TRUE(window.isFullscreen());
        // The game draws into the whole screen, its design area letterboxed in it.
        EXPECT_EQ(director->getFrameSize().width, 1280.f);
        EXPECT_EQ(director->getFrameSize().height, 1024.f);
        EXPECT_TRUE(window.getPlacement().fullscreen);
        EXPECT_EQ(window.getPlacement().width, 450);  // the size it goes back to

        press(window, SDLK_RETURN, KMOD_LALT);
        EXPECT_TRUE(pumpUntil(window,
                              [&] {
                                  window.getWindowSize(w, h);
                                  return w == 450 && h == 796;
                              }))
            << w << " x " << h;
        EXPECT_FALSE(window.isFullscreen());
        EXPECT_EQ(director->getFrameSize().width, 450.f);
        EXPECT_EQ(keys, 0);
        // Return without Alt is the game's key again.
        press(window, SDLK_RETURN, KMOD_NONE);
        pumpUntil(window, [&] { return keys > 0; });
        EXPECT_EQ(keys, 1);
        director->reset();
    }
    opened.reset();
    manager.reset();
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
