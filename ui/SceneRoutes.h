#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace vantile {

// The scenes the splash and the terms screen lead to.
enum class SceneRoute {
    Terms,      // the privacy terms (TermsScene)
    DailyGift,  // the daily gift (UIWindowGiftScene)
    LevelPlay,  // level 1 (index 0) for a new player (GameScene)
    Map,        // the level map centred on the last unlocked level (StartScene (-1, -1))
};

// The table through which the start screens reach scenes that live elsewhere:
// each scene registers a factory for its route when the program starts (or a
// test does), and the start screens never name the scene itself. Main thread.
class SceneRoutes {
public:
    // Builds a new scene, autoreleased, or null when it cannot.
    using Factory = std::function<engine::Scene*()>;

    // Registers (or replaces) the factory of a route.
    static void set(SceneRoute route, Factory factory);
    // Forgets the factory of a route.
    static void clear(SceneRoute route);
    // Forgets every factory (tests).
    static void clearAll();
    [[nodiscard]] static bool has(SceneRoute route);

    // Builds the route's scene and replaces the running scene with it. A route
    // without a factory, or a factory that gives no scene, logs one line and
    // returns false: the running scene stays.
    static bool replaceWith(SceneRoute route);

    // The route's name for log lines ("terms", "daily gift", "level play", "map").
    [[nodiscard]] static const char* nameOf(SceneRoute route);
};

}  // namespace vantile
