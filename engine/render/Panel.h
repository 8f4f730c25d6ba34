#pragma once
// Panel: a layout node with an optional solid background colour over its content size, that
// can take touches: with touch enabled, a touch that starts inside the panel is claimed and
// swallowed, so nothing below it reacts (the dimming layer behind popups). Optionally clips
// its children to its rectangle.

#include <functional>

#include "engine/core/Node.h"
#include "engine/core/ScopedTouchListener.h"

namespace engine {

class Touch;

class Panel : public Node {
public:
    static Panel* create();
    ~Panel() override;

    // Solid background: colour and its own opacity (the node's opacity multiplies).
    void setBackgroundColor(const Color3B& color);
    void setBackgroundColor(const Color3B& color, uint8_t opacity);
    void setBackgroundOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    void setBackgroundEnabled(bool enabled) { bgEnabled_ = enabled; }
    [[nodiscard]] const Color3B& getBackgroundColor() const { return bgColor_; }
    [[nodiscard]] uint8_t getBackgroundOpacity() const { return bgOpacity_; }
    [[nodiscard]] bool isBackgroundEnabled() const { return bgEnabled_; }

    // Claims and swallows touches that start inside the panel.
    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    // Called for a claimed touch that ends (a tap on the panel); optional.
    void setTapCallback(std::function<void(Panel*)> callback) { onTap_ = std::move(callback); }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return clipping_; }

    // True when a design-space point falls inside the panel's rectangle.
    [[nodiscard]] bool hitTest(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              Color3B displayedColor) override;
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    Panel() = default;

private:
    void registerListener();

    Color3B bgColor_ = Color3B::kWhite;
    uint8_t bgOpacity_ = 255;
    bool bgEnabled_ = false;
    bool touchEnabled_ = false;
    bool clipping_ = false;
    ScopedTouchListener touch_;  // registered while touch-enabled and in the running scene
    std::function<void(Panel*)> onTap_;
};

}  // namespace engine
