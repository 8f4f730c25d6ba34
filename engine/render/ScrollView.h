#pragma once
// ScrollView: a vertical scroll view. Its content size is the visible window; it holds an
// inner container (taller than the window) that the finger drags up and down, clamped to
// the container's ends, with inertia after release (the speed of the last moment of the
// drag decays smoothly). Children added to the view go into the inner container. The view
// clips its content to its rectangle. Percentages are measured from the top: 0 shows the
// container's top, 100 its bottom.

#include "engine/core/Node.h"
#include "engine/core/ScopedTouchListener.h"

namespace engine {

class Touch;

class ScrollView : public Node {
public:
    static ScrollView* create();
    ~ScrollView() override;

    // True when one of node's ancestors is a scroll view: touch widgets inside one let the
    // view see drags instead of swallowing them.
    [[nodiscard]] static bool isInsideOne(const Node* node);

    [[nodiscard]] Node* getInnerContainer() const { return inner_; }
    // Size of the scrolled content; never smaller than the view (it grows to the view).
    void setInnerContainerSize(const Size& size);
    [[nodiscard]] const Size& getInnerContainerSize() const;
    void setContentSize(const Size& size) override;

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void addChild(Node* child, int localZOrder, int tag) override;

    // Puts the container at once at a vertical percentage (0 top .. 100 bottom).
    void jumpToPercentVertical(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    // Glides there over time seconds (eased out when attenuated).
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    // Where the container stands now, as a percentage (0 top .. 100 bottom; 0 when the
    // content is no taller than the view).
    [[nodiscard]] float getScrolledPercentVertical() const;
    // The container's y for a percentage, and its lowest allowed y.
    [[nodiscard]] float containerYForPercent(float percent) const;
    [[nodiscard]] float getMinContainerY() const;

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    [[nodiscard]] bool isInertiaScrollEnabled() const { return inertia_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return clipping_; }

    // True while a finger drags or the content still glides.
    [[nodiscard]] bool isScrolling() const {
        return dragging_ || velocity_ != 0.f || autoTime_ > 0;
    }
    // Current glide speed in points per second (positive: content moving up).
    [[nodiscard]] float getVelocity() const { return velocity_; }
    // How far (points) the finger of the current or last touch travelled.
    [[nodiscard]] float getDragDistance() const { return dragDistance_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

    // Inertia decay per second (speed multiplies by exp(-kDecay x seconds)).
    static constexpr float kDecay = 3.5f;
    // Below this speed (points/s) gliding stops.
    static constexpr float kStopSpeed = 20.f;

protected:
    ScrollView() = default;
    bool init() override;

private:
    void setContainerY(float y);
    void registerListener();
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded();

    Node* inner_ = nullptr;  // child of the view
    bool touchEnabled_ = true;
    bool inertia_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    float velocity_ = 0.f;
    float dragDistance_ = 0.f;
    struct Sample {
        double time = 0;
        float y = 0;
    };
    Sample samples_[8];
    int sampleCount_ = 0;
    float autoFrom_ = 0, autoTo_ = 0, autoTime_ = 0, autoElapsed_ = 0;
    bool autoEase_ = false;
    ScopedTouchListener touch_;  // registered while touch-enabled and in the running scene
};

}  // namespace engine
