#pragma once

namespace engine {
class Scene;
}

namespace vantile {

// The scene start-up runs first: the splash. Returns it autoreleased, or nullptr when it
// could not be built.
engine::Scene* createFirstScene();

}  // namespace vantile
