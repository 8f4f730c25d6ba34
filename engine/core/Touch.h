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
    [[nodiscard]] int getId() const { return id_; }
    [[nodiscard]] Vec2 getLocation() const { return location_; }
    [[nodiscard]] Vec2 getStartLocation() const { return start_; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previous_; }
    // Current minus previous location.
    [[nodiscard]] Vec2 getDelta() const { return location_ - previous_; }

    // Starts the touch at a location (start, previous and current all equal it).
    void begin(int id, const Vec2& location);
    // Moves the touch (previous becomes the old current).
    void moveTo(const Vec2& location);

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace engine
