// The window backend on SDL's dummy video driver (no display needed): window sizing,
// mouse-as-finger, keys, quit, background and foreground; and the headless backend's clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/render/DrawNode.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SdlRenderer.h"

using namespace engine;

namespace {

// Feeds synthetic SDL events to an SdlBackend on the dummy video driver and checks what reaches
// the engine: touches, keys, the quit request and the application's background and foreground
// hooks. WindowBackendTest's helpers put events into SDL's queue, poll lets the backend translate
// them, and a touch listener records the outcome in log_. Separate tests cover window sizing, the
// detection of CPU renderers, a drawn frame read back from a screenshot, and the headless clock.
// FitCase pairs a screen size with the window size expected for it.
struct FitCase {
    int screenW, screenH;
    int wantW, wantH;
};

class FitWindowTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWindowTest, ShowsTheWholeDesignWithItsAspect) {
    const auto& c = GetParam();
    int w = 0, h = 0;
    // On a 1920 x 1080 screen, 90 % of the height is 972, and 972 x 1592 / 2816 is about 549.5,
    // giving 550. On 300 x 2000 the width limits: 270 wide, and 270 x 2816 / 1592 is about 477.6,
    // giving 478.
    SdlBackend::fitWindow(1592, 2816, c.screenW, c.screenH, w, h);
    EXPECT_EQ(w, c.wantW);
    EXPECT_EQ(h, c.wantH);
    EXPECT_LE(w, c.screenW);
    EXPECT_LE(h, c.screenH);
    // The sizes are whole pixels, so the aspect can match only approximately: 550 / 972 is 0.5658
    // against 0.5653.
    EXPECT_NEAR(float(w) / float(h), 1592.f / 2816.f, 0.005f);
}

// 90 % of the height, unless the width is the tighter limit.
INSTANTIATE_TEST_SUITE_P(Screens, FitWindowTest,
                         ::testing::Values(FitCase{1920, 1080, 550, 972},
                                           FitCase{1280, 800, 407, 720},
                                           FitCase{300, 2000, 270, 478},
                                           FitCase{3840, 2160, 1099, 1944}));

// The OpenGL renderers that draw on the CPU (a virtual display's, a machine without a graphics
// driver) take the engine's rasteriser, like SDL's software renderer; real graphics cards do not.
TEST(SdlBackendTest, TellsOpenGlOnTheCpuFromAGraphicsCard) {
    // Two of the strings contain LLVM, yet one is a CPU renderer and the other a graphics card, so
    // that word alone cannot decide.
    struct Case {
        const char* glRenderer;
        bool cpu;
    };
    for (const Case& c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Mesa X11 swrast", true}, Case{"Software Rasterizer", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
          Case{"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6)", false}, Case{"", false}}) {
        EXPECT_EQ(SdlBackend::isCpuOpenGlRenderer(c.glRenderer), c.cpu) << c.glRenderer;
    }
}

// Counts the background and foreground hooks, so that tests can tell one call from a repeated one.
class RecordingApp : public Application {
public:
    // The title given here is the one that must appear on the window once run has been called.
    RecordingApp() : Application({{1592, 2816}, ResolutionPolicy::ShowAll, "backend test", ""}) {}
    // Reports a successful launch, so that run goes on to its loop, where the pending quit request
    // ends it.
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0;
    int foreground = 0;
};

// Owns the backend and a running scene, and gives each test an empty event queue and an empty log.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Synthetic events need a window that gets no real ones: always the dummy driver.
        const char* old = SDL_getenv("SDL_VIDEODRIVER");
        // Copied into a string before the variable is changed, because the pointer from SDL_getenv
        // may not stay valid after SDL_setenv.
        oldDriver_ = old ? old : "";
        // Must come before the backend is created, since SDL chooses its video driver when the
        // video subsystem starts.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::getInstance()->reset();
        Director::getInstance()->setDesignResolutionSize(1592, 2816, ResolutionPolicy::ShowAll);
        SdlBackend::Options o;
        // A quarter of the design size in each direction: 1592 / 4 = 398 and 2816 / 4 = 704. One
        // window pixel is therefore 4 design units, which explains the tolerance of 5 in the
        // position checks.
        o.width = 398;
        o.height = 704;
        o.software = true;
        backend_ = std::make_unique<SdlBackend>(o);
        ASSERT_TRUE(backend_->isValid()) << "SDL's dummy video driver did not start";
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        // Runs one frame of zero length so that the scene is started before any event arrives,
        // without time passing.
        Director::getInstance()->mainLoop(0.f);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            log_.push_back({'b', t->getLocation()});
            // Claims the touch, so that its later moves and its end or cancellation reach this
            // listener too.
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) {
            log_.push_back({'m', t->getLocation()});
        };
        listener->onTouchEnded = [this](Touch* t, Event*) {
            log_.push_back({'e', t->getLocation()});
        };
        listener->onTouchCancelled = [this](Touch* t, Event*) {
            log_.push_back({'c', t->getLocation()});
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                         1);
        // Creating the window may queue events of its own, such as shown or focus events. They are
        // dropped so that tests see only what they push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The director is reset while the backend still exists, and the driver variable is
        // restored only after the backend has gone.
        Director::getInstance()->reset();
        backend_.reset();
        // An empty string stands for a variable that was not set, so it is removed again rather
        // than left at dummy.
        if (oldDriver_.empty()) {
            unsetenv("SDL_VIDEODRIVER");
        } else {
            SDL_setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
        }
    }
    std::string oldDriver_;
    // Takes the event by value, so the time stamp is written to a copy. SDL_PushEvent returns 1
    // only if the event was really queued; 0 means a filter dropped it.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events use different members of the SDL_Event union, so the position
        // must be written to the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // A finger at (x, y), each 0..1 of the window; touchMouse: a mouse event SDL made from it.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void touchMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // This id is how SDL marks a mouse event made from a touch. Events from mouse() leave
            // the field at 0 and so count as a real mouse.
            e.motion.which = SDL_TOUCH_MOUSEID;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = SDL_TOUCH_MOUSEID;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        // Names the backend's own window, as a real window event would.
        e.window.windowID = backend_->getWindowId();
        push(e);
    }
    // Pushed events wait in SDL's queue until this call, so a test can queue a whole gesture and
    // have it handled in order in one go.
    void poll() { backend_->pollEvents(*Director::getInstance()); }

    std::unique_ptr<SdlBackend> backend_;
    Scene* scene_ = nullptr;
    // One entry per touch callback: b for began, m for moved, e for ended, c for cancelled, each
    // with the position in design coordinates.
    std::vector<std::pair<char, Vec2>> log_;
};

TEST_F(WindowBackendTest, LeftButtonIsTheFinger) {
    int w = 0, h = 0;
    backend_->getWindowSize(w, h);
    mouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    mouse(SDL_MOUSEMOTION, w / 2, h / 4);
    mouse(SDL_MOUSEBUTTONUP, w / 2, h / 4);
    mouse(SDL_MOUSEMOTION, 5, 5);  // no button held: no touch
    poll();
    // Checked with ASSERT because the lines below index into the log; a fourth entry would mean
    // that the motion without a button had become a touch.
    ASSERT_EQ(log_.size(), 3u);
    EXPECT_EQ(log_[0].first, 'b');
    EXPECT_EQ(log_[1].first, 'm');
    EXPECT_EQ(log_[2].first, 'e');
    // The window shows the whole design area, so its centre is the design centre.
    EXPECT_NEAR(log_[0].second.x, 796, 5);
    EXPECT_NEAR(log_[0].second.y, 1408, 5);
    // Window y runs downwards and design y upwards: a quarter down from the top is three quarters
    // up, 2816 x 3 / 4 = 2112.
    EXPECT_NEAR(log_[1].second.y, 2112, 5);
}

// A touch screen (a phone's browser): the first finger down plays until it is lifted, a
// second finger meanwhile is ignored, and the mouse events SDL makes from the touches do not
// count again.
TEST_F(WindowBackendTest, TheFirstFingerPlaysAndTheMouseEventsMadeFromTouchesAreSkipped) {
    int w = 0, h = 0;
    backend_->getWindowSize(w, h);
    // Finger 7 becomes the playing finger. Finger positions are fractions of the window, so (0.5,
    // 0.5) is the same spot as the mouse event at (w / 2, h / 2) that follows.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    touchMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger
    finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    touchMouse(SDL_MOUSEMOTION, w / 2, h / 4);
    // Lifting the ignored finger must not end the touch, which still belongs to finger 7.
    finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    touchMouse(SDL_MOUSEBUTTONUP, w / 2, h / 4);
    // Then the next touch is a finger again, whichever id it has.
    finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    poll();
    // Ten of the queued events involve the first gesture or the finger ignored meanwhile, yet just
    // three entries come from them: began, moved and ended by finger 7. The second gesture adds
    // two.
    ASSERT_EQ(log_.size(), 5u);
    EXPECT_EQ(log_[0].first, 'b');
    EXPECT_EQ(log_[1].first, 'm');
    EXPECT_EQ(log_[2].first, 'e');
    EXPECT_EQ(log_[3].first, 'b');
    EXPECT_EQ(log_[4].first, 'e');
    EXPECT_NEAR(log_[0].second.x, 796, 5);
    EXPECT_NEAR(log_[0].second.y, 1408, 5);
    EXPECT_NEAR(log_[1].second.y, 2112, 5);
}

TEST_F(WindowBackendTest, KeysGoToTheListenersAndOnlyClosingTheWindowQuits) {
    // Each key event becomes one string: the key's name, with + added for a repeat and ^ for a
    // release, so that a case can be compared as plain text.
    std::vector<std::string> heard;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&heard](KeyCode key, EventKeyboard* e) {
        heard.push_back(std::string(keyName(key)) + (e->isRepeat() ? "+" : ""));
    };
    keys->onKeyReleased = [&heard](KeyCode key, EventKeyboard*) {
        heard.push_back(std::string(keyName(key)) + "^");
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 2);
    struct Case {
        SDL_Keycode sym;
        Uint32 type;
        bool repeat;
        const char* heard;  // "" when the key is not passed on
    };
    // The keypad's digits and Enter must arrive under the same names as the main keys. The last
    // three entries are keys the game gets no event for.
    const Case cases[] = {
        {SDLK_ESCAPE, SDL_KEYDOWN, false, "escape"},
        {SDLK_ESCAPE, SDL_KEYUP, false, "escape^"},
        {SDLK_LEFT, SDL_KEYDOWN, false, "left"},
        {SDLK_LEFT, SDL_KEYDOWN, true, "left+"},
        {SDLK_RIGHT, SDL_KEYDOWN, false, "right"},
        {SDLK_UP, SDL_KEYDOWN, false, "up"},
        {SDLK_DOWN, SDL_KEYDOWN, false, "down"},
        {SDLK_SPACE, SDL_KEYDOWN, false, "space"},
        {SDLK_RETURN, SDL_KEYDOWN, false, "return"},
        {SDLK_KP_ENTER, SDL_KEYDOWN, false, "return"},
        {SDLK_0, SDL_KEYDOWN, false, "0"},
        {SDLK_4, SDL_KEYDOWN, false, "4"},
        {SDLK_9, SDL_KEYDOWN, false, "9"},
        {SDLK_KP_1, SDL_KEYDOWN, false, "1"},
        {SDLK_KP_9, SDL_KEYDOWN, false, "9"},
        {SDLK_KP_0, SDL_KEYDOWN, false, "0"},
        {SDLK_a, SDL_KEYDOWN, false, ""},
        {SDLK_F1, SDL_KEYDOWN, false, ""},
        {SDLK_TAB, SDL_KEYUP, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + (c.type == SDL_KEYUP ? " up" : " down"));
        // Cleared and polled once per case, so that an entry can only come from the key just
        // pushed.
        heard.clear();
        SDL_Event key{};
        key.type = c.type;
        key.key.keysym.sym = c.sym;
        key.key.repeat = c.repeat ? 1 : 0;
        push(key);
        poll();
        if (*c.heard == '\0') {
            EXPECT_TRUE(heard.empty());
        } else {
            // Comparing the whole vector also catches a key that is delivered twice.
            EXPECT_EQ(heard, std::vector<std::string>{c.heard});
        }
        // Checked after every key, Escape included: a key press must leave it to the listeners
        // whether the program ends.
        EXPECT_FALSE(Director::getInstance()->isQuitRequested());
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    poll();
    EXPECT_TRUE(Director::getInstance()->isQuitRequested());
}

TEST_F(WindowBackendTest, FocusAndMinimiseDriveTheAppHooks) {
    // The backend is not given this object; constructing it is enough for the hooks to reach it.
    RecordingApp app;
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);  // already in the background: once only
    poll();
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 0);
    // The director must also stop animating in the background, beyond the hook being called.
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    // Restored and focus gained arrive as a pair, as on a real desktop, and must together call the
    // foreground hook once.
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    poll();
    EXPECT_EQ(app.foreground, 1);
    EXPECT_TRUE(Director::getInstance()->isAnimating());
}

TEST_F(WindowBackendTest, FingerDownWhenFocusGoesIsCancelled) {
    RecordingApp app;
    int w = 0, h = 0;
    backend_->getWindowSize(w, h);
    mouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
    // Losing focus ends the touch as cancelled, so a listener is not left waiting for a release
    // that may go to another window.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, w / 2, h / 2);  // released while away: nothing more
    poll();
    // Guards the two index accesses; the exact size is checked last and fails if the later button
    // release adds an entry.
    ASSERT_GE(log_.size(), 2u);
    EXPECT_EQ(log_[0].first, 'b');
    EXPECT_EQ(log_[1].first, 'c');
    EXPECT_EQ(log_.size(), 2u);
}

TEST_F(WindowBackendTest, DrawsAFrameAndTakesAScreenshot) {
    DrawNode* d = DrawNode::create();
    // Fills the whole design area with green, so any pixel well inside the picture shows whether
    // drawing worked.
    d->drawSolidRect(Vec2(0, 0), Vec2(1592, 2816), Color4F(0, 1, 0, 1));
    scene_->addChild(d);
    rendertest::TempDir dir;
    // Requested before the frame is drawn; the file is read right after endFrame, so it must be
    // complete by then.
    backend_->requestScreenshot(dir.file("window.png"));
    Director* director = Director::getInstance();
    director->setRenderer(backend_->beginFrame());
    director->mainLoop(1.f / 60.f);
    backend_->endFrame();
    // The renderer is lent to the director for this one frame and taken back before the test goes
    // on.
    director->setRenderer(nullptr);
    SDL_Surface* shot = IMG_Load(dir.file("window.png").c_str());
    ASSERT_NE(shot, nullptr);
    // Converted to a fixed layout, so that the bytes are red, green, blue and alpha in that order
    // whatever format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    // Rows are stepped by pitch, which may be larger than width x 4 because of padding. The result
    // points at the middle pixel.
    const auto* p =
        static_cast<const uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[0], 0);
    SDL_FreeSurface(rgba);
}

// The program names the window: Application::run hands its title to the backend.
TEST_F(WindowBackendTest, TheProgramTitlesTheWindow) {
    EXPECT_EQ(backend_->getWindowTitle(), "");  // the engine has no name of its own
    RecordingApp app;
    Director::getInstance()->requestQuit();  // run launches, then stops at once
    EXPECT_EQ(app.run(*backend_), 0);
    EXPECT_EQ(backend_->getWindowTitle(), "backend test");
    int w = 0, h = 0;
    backend_->getWindowSize(w, h);
    // Running an application with a 1592 x 2816 design must not resize a window that was opened at
    // 398 x 704.
    EXPECT_EQ(w, 398);
    EXPECT_EQ(h, 704);
}

TEST(HeadlessBackendTest, AdvancesItsVirtualClockInsteadOfSleeping) {
    HeadlessBackend backend(100, 100);
    ASSERT_TRUE(backend.isValid());
    VirtualClock clock(1000.0);
    backend.setVirtualClock(&clock);
    // Each call moves the clock on by one frame interval, so two calls take it from 1000 to 1000 +
    // 2 / 60 seconds without real waiting.
    backend.waitForNextFrame(1.0 / 60.0, 0.0);
    backend.waitForNextFrame(1.0 / 60.0, 0.0);
    EXPECT_DOUBLE_EQ(clock.now(), 1000.0 + 2.0 / 60.0);
}

}  // namespace

#if VANTILE_DISPLAY_TESTS
namespace {
// Needs a real display: the accelerated renderer, vsync, and a picture read back.
TEST(RealDisplayTest, OpensAnAcceleratedWindowAndDraws) {
    // Built only when VANTILE_DISPLAY_TESTS is on. It starts from a fresh director, since no
    // fixture prepares one here.
    Director::getInstance()->reset();
    SdlBackend backend;
    ASSERT_TRUE(backend.isValid());
    Scene* scene = Scene::create();
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(0, 0), Vec2(1592, 2816), Color4F(1, 0, 0, 1));
    scene->addChild(d);
    Director::getInstance()->runWithScene(scene);
    rendertest::TempDir dir;
    backend.requestScreenshot(dir.file("real.png"));
    Director::getInstance()->setRenderer(backend.beginFrame());
    Director::getInstance()->mainLoop(1.f / 60.f);
    backend.endFrame();
    Director::getInstance()->setRenderer(nullptr);
    SDL_Surface* shot = IMG_Load(dir.file("real.png").c_str());
    // Checks that a readable picture was written; unlike the dummy driver test, it does not
    // compare colours.
    ASSERT_NE(shot, nullptr);
    SDL_FreeSurface(shot);
    // The backend is a local object and is destroyed after this line, so the director lets go of
    // the scene first.
    Director::getInstance()->reset();
}
}  // namespace
#endif
