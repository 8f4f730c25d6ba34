#pragma once
// One finger on the screen. Locations are in design points (y up); the director converts
// window coordinates before dispatching.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    // Backend-side id of the finger (the mouse is 0).
    [[nodiscard]] int getId() const { return _id; }
    [[nodiscard]] Vec2 getLocation() const { return _location; }
    [[nodiscard]] Vec2 getStartLocation() const { return _start; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return _previous; }
    // Current minus previous location.
    [[nodiscard]] Vec2 getDelta() const { return _location - _previous; }

    // Starts the touch at a location (start, previous and current all equal it).
    void begin(int id, const Vec2& location);
    // Moves the touch (previous becomes the old current).
    void moveTo(const Vec2& location);

private:
    int _id = 0;
    Vec2 _location;
    Vec2 _start;
    Vec2 _previous;
};

}  // namespace engine
