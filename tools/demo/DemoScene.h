#pragma once
// The demo scene: atlas sprites moving with eased actions, a frame-animated star, a title
// label, a button that reacts to the mouse and counts taps, a particle effect and a
// skeleton playing an animation.

#include <string>

#include "engine/core/Scene.h"

namespace demo {

// Builds the scene over the art in artFolder; nullptr when the art is unusable.
engine::Scene* createDemoScene(const std::string& artFolder);

}  // namespace demo
