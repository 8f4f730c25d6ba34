#pragma once

#include "ui/UIWindowScene.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace vantile {

struct ScreenRoutes;

// The splash: the first scene of the game. On the first splash of the process it
// reads every level file into Level::list and sets Level::current to the last
// unlocked level; it preloads the music, then loads the nineteen atlases of the
// preload list one per 0.1 s step behind a growing loading bar, waits (polling
// every 0.1 s, with no time limit of its own) until the remote configuration is
// ready and the consent process is done, reports consent, fades the bar out and
// shows the play button, which leads on (playFromSplash, PlayFlow.h).
//
// The preload index and the level list are process-wide: a second splash in the
// same process loads nothing again.
class IntroScene : public UIWindowScene {
public:
    // A new splash, autoreleased; null when it cannot be built.
    static IntroScene* createScene(const ScreenRoutes& routes);

    bool init(const ScreenRoutes& routes);
    using UIWindowScene::init;
    // One loading step: polls remote configuration and consent, loads the next
    // atlas, and either grows the bar and comes back in 0.1 s or, with everything
    // loaded and ready, reports consent and moves on to the play button.
    virtual void updateProgress();
    // The play button and its decoration.
    virtual void showButton();
    // Nothing.
    virtual void button1of2Callback();
    // The play flow without its first test (the terms).
    virtual void button2of2Callback();

    // The atlases the splash loads, in order.
    static const char* const kPreloadList[19];
    // How many of them are loaded (process-wide, never goes back).
    [[nodiscard]] static int preloadIndex();
    // Starts the process-wide loading over: preload index 0 and the level list
    // read again by the next splash (tests and tools).
    static void resetLoading();

    // The loading bar and its container (null once loading is over) and the bar's
    // full scale.
    [[nodiscard]] engine::Sprite* loadingBar() const { return bar_; }
    [[nodiscard]] engine::Node* loadingContainer() const { return loading_; }
    [[nodiscard]] float barFullScale() const { return barFullScale_; }

    // The text of the version label.
    static constexpr const char* kVersion = "v3.10.2-n38";
    // The name of the play button node.
    static constexpr const char* kPlayButtonName = "splash_play_button";

private:
    // Loading is over: the bar fills, the container fades and goes, the button shows.
    void finishLoading();

    const ScreenRoutes* routes_ = nullptr;  // the program's, for the play button
    engine::Sprite* bar_ = nullptr;         // child of the container
    engine::Node* loading_ = nullptr;       // the bar and its frame; a child of the scene
    float barFullScale_ = 1.0f;             // the bar's scale when created (the content scale)
};

}  // namespace vantile
