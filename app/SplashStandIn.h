#pragma once

#include "engine/core/Scene.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace vantile {

// A stand-in for the splash until the screens layer has its own: the splash background, a
// loading line that waits (every 0.1 s) for the remote configuration and the
// consent answers like the splash does, then a play button named "splash_play_button".
// The button only says that play would start: the screens it leads to come later.
class SplashStandIn : public engine::Scene {
public:
    static constexpr const char* kPlayButtonName = "splash_play_button";
    static constexpr const char* kStatusName = "splash_status";

    static SplashStandIn* createScene();
    bool init() override;

private:
    void updateProgress();
    void showButton();
    void play();

    engine::Label* status_ = nullptr;
    bool buttonShown_ = false;
};

}  // namespace vantile
