// The director: scene stack, show-all design resolution, frame loop on/off, the application
// shell driving a backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestScreen.h"

namespace {

// Drives the director through scene changes, window mappings, frame loops and whole application
// runs. TraceScene appends its enter, exit and delete steps to this shared list, which the fixture
// clears before each test, so a test can compare their exact order. Time is virtual and moves on
// when a test or the backend advances it, so expected positions follow from simple arithmetic.
// ScriptBackend feeds the application a fixed series of touches, background changes and a quit,
// counted in polls.
std::vector<std::string> events;

class TraceScene : public engine::Scene {
public:
    // Nothing here holds the scene after autorelease(), so callers hand it to the director at
    // once.
    static TraceScene* create(const std::string& name) {
        auto* s = new TraceScene();
        s->init();
        s->setName(name);
        s->autorelease();
        return s;
    }
    // The base part still exists while this body runs, so the name can be read.
    ~TraceScene() override { events.push_back("delete " + getName()); }
    // The entry is recorded after the base class has finished entering; onExit() keeps the same
    // order.
    void onEnter() override {
        engine::Scene::onEnter();
        events.push_back("enter " + getName());
    }
    void onExit() override {
        engine::Scene::onExit();
        events.push_back("exit " + getName());
    }
};

class DirectorTest : public ::testing::Test {
protected:
    engine::testing::Harness harness_{enginetest::kTestFrameSize, enginetest::kTestDesignSize};
    engine::Director* director_ = engine::Director::getInstance();
    // Runs after harness_ is built, so anything recorded while an earlier test was torn down is
    // dropped.
    void SetUp() override { events.clear(); }
};

TEST_F(DirectorTest, PushPopReplaceKeepTheStack) {
    director_->runWithScene(TraceScene::create("map"));
    director_->pushScene(TraceScene::create("lottery"));
    // The count and the running scene are expected to change at once, before the next step.
    EXPECT_EQ(director_->getSceneCount(), 2u);
    EXPECT_EQ(director_->getRunningScene()->getName(), "lottery");
    harness_.step();
    director_->popScene();
    EXPECT_EQ(director_->getRunningScene()->getName(), "map");
    harness_.step();
    director_->replaceScene(TraceScene::create("game"));
    EXPECT_EQ(director_->getSceneCount(), 1u);
    harness_.step();
    // The outgoing scene exits before the incoming one enters, and is deleted only after that. The
    // push makes map exit without deleting it, so the pop can enter it again.
    EXPECT_EQ(events, (std::vector<std::string>{"enter map", "exit map", "enter lottery",
                                                "exit lottery", "enter map", "delete lottery",
                                                "exit map", "enter game", "delete map"}));
}

TEST_F(DirectorTest, PushedOverSceneActionsPauseAndResume) {
    auto* map = TraceScene::create("map");
    director_->runWithScene(map);
    auto* n = engine::Node::create();
    map->addChild(n);
    n->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    harness_.advance(0.5);
    director_->pushScene(TraceScene::create("top"));
    harness_.advance(1.0);
    // The move covers 50 in its first 0.5 s and must not advance during the 1 s under the pushed
    // scene; the remaining 0.5 s after the pop brings it to 100.
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    director_->popScene();
    harness_.advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
}

TEST_F(DirectorTest, ReplacingFromInsideTheOldSceneIsSafe) {
    auto* first = TraceScene::create("first");
    director_->runWithScene(first);
    // The replacement happens inside an action of the scene being replaced, so that scene must
    // outlive the call, yet the next call in the same sequence must not run.
    first->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] { director_->replaceScene(TraceScene::create("second")); }),
        engine::CallFunc::create([] { events.push_back("should not run"); })));
    harness_.advance(0.5);
    EXPECT_EQ(director_->getRunningScene()->getName(), "second");
    EXPECT_EQ(std::count(events.begin(), events.end(), "should not run"), 0);
    // Exactly one: zero would mean the old scene was leaked, two that it was destroyed twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "delete first"), 1);
}

// A window size and the viewport expected for it, in window coordinates.
struct ShowAllCase {
    float frameW, frameH;
    float vpX, vpY, vpW, vpH;
};

class ShowAllTest : public DirectorTest, public ::testing::WithParamInterface<ShowAllCase> {};

// The expected scale is the smaller of frameW / 1592 and frameH / 2816, with the spare space split
// evenly. For 1000x1408 it is 0.5: the viewport is 796 wide and starts at (1000 - 796) / 2 = 102.
TEST_P(ShowAllTest, WholeDesignAreaScaledUniformlyAndCentred) {
    const ShowAllCase& c = GetParam();
    director_->setDesignResolutionSize(1592, 2816, engine::ResolutionPolicy::ShowAll);
    // Set after the policy, so the viewport must be worked out again when the frame size changes.
    director_->setFrameSize(c.frameW, c.frameH);
    engine::Rect vp = director_->getViewport();
    EXPECT_NEAR(vp.origin.x, c.vpX, 0.01);
    EXPECT_NEAR(vp.origin.y, c.vpY, 0.01);
    EXPECT_NEAR(vp.size.width, c.vpW, 0.01);
    EXPECT_NEAR(vp.size.height, c.vpH, 0.01);
    EXPECT_FLOAT_EQ(director_->getScaleX(), director_->getScaleY());
    EXPECT_EQ(director_->getVisibleSize(), engine::Size(1592, 2816));
    EXPECT_EQ(director_->getVisibleOrigin(), engine::Vec2(0, 0));
    EXPECT_EQ(director_->getWinSize(), engine::Size(1592, 2816));
    // Window corners of the viewport map to the design corners.
    engine::Vec2 topLeft = director_->convertToDesign({c.vpX, c.vpY});
    // Window y grows downwards and design y upwards, so the top left corner maps to (0, 2816) and
    // the bottom right to (1592, 0).
    EXPECT_NEAR(topLeft.x, 0, 0.05);
    EXPECT_NEAR(topLeft.y, 2816, 0.05);
    engine::Vec2 bottomRight = director_->convertToDesign({c.vpX + c.vpW, c.vpY + c.vpH});
    EXPECT_NEAR(bottomRight.x, 1592, 0.05);
    EXPECT_NEAR(bottomRight.y, 0, 0.05);
    // In the landscape case x = 123 lies in the left bar, outside the viewport, so the round trip
    // holds only if the conversions do not clamp.
    engine::Vec2 back = director_->convertToWindow(director_->convertToDesign({123, 456}));
    EXPECT_NEAR(back.x, 123, 0.01);
    EXPECT_NEAR(back.y, 456, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Frames, ShowAllTest,
                         ::testing::Values(ShowAllCase{796, 1408, 0, 0, 796, 1408},  // same aspect
                                           ShowAllCase{1000, 1408, 102, 0, 796, 1408},  // wider
                                           ShowAllCase{796, 2000, 0, 296, 796, 1408},   // taller
                                           ShowAllCase{1920, 1080, 654.7159f, 0, 610.5682f,
                                                       1080}));  // landscape window

TEST_F(DirectorTest, NoBorderCropsAndReportsVisibleArea) {
    director_->setDesignResolutionSize(1000, 2000, engine::ResolutionPolicy::NoBorder);
    director_->setFrameSize(1000, 1000);  // scale 1, design is cropped top and bottom
    // No border takes the larger scale, max(1000 / 1000, 1000 / 2000) = 1. Of the 2000 design
    // units of height 1000 stay visible, with (2000 - 1000) / 2 = 500 cut off below.
    EXPECT_EQ(director_->getVisibleSize(), engine::Size(1000, 1000));
    EXPECT_EQ(director_->getVisibleOrigin(), engine::Vec2(0, 500));
}

TEST_F(DirectorTest, StoppedLoopFreezesTimeAndRestartsWithoutCatchUp) {
    auto* scene = engine::Scene::create();
    director_->runWithScene(scene);
    auto* n = engine::Node::create();
    scene->addChild(n);
    n->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    director_->mainLoop();  // first frame: zero delta
    harness_.clock().advance(0.25);
    director_->mainLoop();
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    director_->stopAnimation();
    EXPECT_FALSE(director_->isAnimating());
    harness_.clock().advance(0.25);
    director_->mainLoop();
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    // With the 0.25 s above, 10.25 s pass while stopped. If the first frame after the restart
    // counted them, the 1 s move would finish at 100 instead of staying at 25.
    harness_.clock().advance(10.0);
    director_->startAnimation();
    director_->mainLoop();  // no catch-up for the time spent stopped
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    harness_.clock().advance(0.25);
    director_->mainLoop();
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
}

TEST_F(DirectorTest, SettingsRoundTrip) {
    director_->setContentScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(director_->getContentScaleFactor(), 2.0f);
    director_->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director_->getAnimationInterval(), 1.0 / 30);
    director_->setAnimationInterval(-1);  // refused
    EXPECT_DOUBLE_EQ(director_->getAnimationInterval(), 1.0 / 30);
}

// A backend that plays a script of frames: touches, background and quit.
class ScriptBackend : public engine::Backend {
public:
    int frame = 0;
    engine::NullRenderer renderer;
    // Not owned. It must be set before run(), because waitForNextFrame() uses it without a check.
    engine::VirtualClock* clock = nullptr;
    void pollEvents(engine::Director& d) override {
        // Counted before the script is read, so the first poll is frame 1. Polling has to go on in
        // the background, or frame 8 could never bring the application back.
        ++frame;
        if (frame == 3) d.handleTouch(engine::Director::TouchPhase::Began, 0, {398, 704});
        if (frame == 4) d.handleTouch(engine::Director::TouchPhase::Ended, 0, {398, 704});
        if (frame == 5) d.enterBackground();
        if (frame == 8) d.enterForeground();
        if (frame == 10) d.requestQuit();
    }
    // The same renderer serves each frame, so its frame count covers the whole run.
    engine::Renderer* beginFrame() override { return &renderer; }
    void endFrame() override {}
    // Advances virtual time by one interval instead of sleeping, so the run takes no real waiting.
    void waitForNextFrame(double interval, double) override { clock->advance(interval); }
    void setWindowTitle(const std::string& t) override { title = t; }
    std::string title;
};

// What a program tells the engine about itself; these are not the engine's defaults.
engine::ApplicationOptions testOptions() {
    engine::ApplicationOptions o;
    o.designSize = {1592.0f, 2816.0f};
    o.resolutionPolicy = engine::ResolutionPolicy::FixedWidth;
    o.windowTitle = "director test";
    o.dataFolderName = "engine-director-test";
    return o;
}

class TestApp : public engine::Application {
public:
    TestApp() : Application(testOptions()) {}
    std::vector<std::string> log;
    engine::Vec2 touchedAt;
    bool applicationDidFinishLaunching() override {
        log.push_back("launch");
        auto* scene = engine::Scene::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Logs only the beginning of a touch, so the script's Began and Ended pair leaves a single
        // "touch" entry.
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            touchedAt = t->getLocation();
            log.push_back("touch");
            return true;
        };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(listener, scene);
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
};

TEST_F(DirectorTest, ApplicationRunsFramesThroughTheBackend) {
    ScriptBackend backend;
    backend.clock = &harness_.clock();
    // The application's options change the data folder of the shared FileUtils, so the old name is
    // kept and put back after the run for later tests.
    const std::string folderBefore = engine::FileUtils::getInstance()->getDataFolderName();
    TestApp app;
    EXPECT_EQ(engine::Application::getInstance(), &app);
    // The program's options reach the director and the files at once, the backend at run.
    EXPECT_EQ(director_->getDesignResolutionSize(), engine::Size(1592.0f, 2816.0f));
    EXPECT_EQ(director_->getResolutionPolicy(), engine::ResolutionPolicy::FixedWidth);
    EXPECT_EQ(engine::FileUtils::getInstance()->getDataFolderName(), "engine-director-test");
    // The quit arrives in the poll of frame 10, before that frame is drawn. Frames 1 to 4, 8 and 9
    // are drawn, which makes the 6 expected below.
    EXPECT_EQ(app.run(backend), 0);
    EXPECT_EQ(backend.title, "director test");
    engine::FileUtils::getInstance()->setDataFolderName(folderBefore);
    EXPECT_EQ(app.log, (std::vector<std::string>{"launch", "touch", "background", "foreground"}));
    // Window centre of the harness's 796x1408 frame is the design centre.
    EXPECT_NEAR(app.touchedAt.x, 796, 0.01);
    EXPECT_NEAR(app.touchedAt.y, 1408, 0.01);
    // Frames 5..7 are in the background: nothing drawn.
    EXPECT_EQ(backend.renderer.getFrameCount(), 6);
}

class FailingApp : public engine::Application {
public:
    FailingApp() : Application(testOptions()) {}
    bool applicationDidFinishLaunching() override { return false; }
};

TEST_F(DirectorTest, FailedLaunchEndsRunWithAnError) {
    ScriptBackend backend;
    backend.clock = &harness_.clock();
    FailingApp app;
    EXPECT_EQ(app.run(backend), 1);
    // A failed launch must end run() before the backend is polled even once.
    EXPECT_EQ(backend.frame, 0);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheLoop) {
    director_->runWithScene(TraceScene::create("only"));
    EXPECT_FALSE(director_->isQuitRequested());
    director_->popScene();
    // No step comes between the pop and these checks: the quit request and the empty running scene
    // are immediate.
    EXPECT_TRUE(director_->isQuitRequested());
    EXPECT_EQ(director_->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, PopToRootLeavesTheBottomScene) {
    director_->runWithScene(TraceScene::create("root"));
    director_->pushScene(TraceScene::create("a"));
    director_->pushScene(TraceScene::create("b"));
    director_->popToRootScene();
    EXPECT_EQ(director_->getSceneCount(), 1u);
    EXPECT_EQ(director_->getRunningScene()->getName(), "root");
    // The root scene exited when "a" was pushed over it, so it must have been entered again, not
    // merely left on the stack.
    EXPECT_TRUE(director_->getRunningScene()->isRunning());
}

TEST_F(DirectorTest, TimeScaleAndNextFrameFunctions) {
    auto* scene = engine::Scene::create();
    harness_.runScene(scene);
    auto* n = engine::Node::create();
    scene->addChild(n);
    n->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    director_->getScheduler()->setTimeScale(0.5f);
    harness_.advance(1.0);
    // At half speed, 1 s of harness time moves the action by 0.5 s, half of its 100 units.
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    director_->getScheduler()->setTimeScale(1.0f);
    int ran = 0;
    // The function is queued, not called here. Two steps follow to show that it runs once and is
    // not repeated in the second frame.
    director_->getScheduler()->performInNextFrame([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    harness_.step();
    harness_.step();
    EXPECT_EQ(ran, 1);
}

}  // namespace
