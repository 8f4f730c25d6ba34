#pragma once

namespace engine {
class Scene;
}

namespace vantile::screens {

// A windowed scene built from every toolkit part (background, window and title, home
// button, middle and bottom buttons, the booster places) with a popup of two buttons
// shown over it: how the parts of every later screen look together.
engine::Scene* createToolkitSample();

}  // namespace vantile::screens
