#pragma once
// The keyboard outside the level's own keys: Escape is the back key of every screen.
//
// Keys reach, in order: this router's first listener, the scene's own key listeners (the game
// scene's keyboard play), then the router's last listener.
// - While the stand-in advertisement or a popup is shown, keys go no further than the first
//   listener: the ad and the popup's dimming layer cover the screen for keys as for touches.
//   Escape on a popup does what its close button does (Popup::back); on the ad, nothing.
// - Escape that no scene took does what the screen's home button does (the lottery and the
//   trophy room go back to the map) or, on a screen with a close button instead, that button;
//   on a screen with neither (the splash, the terms, the map) it does nothing. Escape never
//   ends the program: closing the window does.
// A key the keyboard repeats while it is held never counts as another Escape.

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace vantile {

class Popup;

class KeyRouter {
public:
    // Fixed priorities of the two listeners, around the scenes' own.
    static constexpr int kFirstPriority = -100;
    static constexpr int kLastPriority = 100;

    // covered: whether the stand-in advertisement covers the screen now (null: never).
    explicit KeyRouter(std::function<bool()> covered);
    ~KeyRouter();
    KeyRouter(const KeyRouter&) = delete;
    KeyRouter& operator=(const KeyRouter&) = delete;

    // Registers both listeners with the director's dispatcher (again after a reset of the
    // director, which drops every listener).
    void start();
    void stop();

    // The popup shown on top in a scene (its dimming layer is up), or null.
    [[nodiscard]] static Popup* shownPopup(engine::Scene* scene);

private:
    void first(engine::KeyCode key, engine::EventKeyboard* event);
    void last(engine::KeyCode key, engine::EventKeyboard* event);

    std::function<bool()> covered_;
    engine::RefPtr<engine::EventListenerKeyboard> first_;
    engine::RefPtr<engine::EventListenerKeyboard> last_;
};

}  // namespace vantile
