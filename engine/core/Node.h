#pragma once
// The scene-graph node. A node owns its children (retained), has a transform relative to its
// parent, an opacity and colour that cascade to its children, runs actions and scheduled
// callbacks while it is part of the running scene, and draws itself through draw().
//
// Removing a node from its parent (with cleanup, the default) stops its actions, its
// scheduled callbacks and its touch listeners, and those of its whole subtree.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A new empty node (autoreleased), or nullptr if init() fails.
    static Node* create();
    // Second-phase set-up; subclasses call the parent's init first. False means failure.
    virtual bool init();
    ~Node() override;

    // --- Hierarchy -------------------------------------------------------------------
    // Adds a child (retained). Equal z keep their insertion order. Asserts the child has
    // no parent yet.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Removes a child; cleanup stops its actions, callbacks and listeners.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // First direct child with that name / tag, or nullptr.
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    template <typename T>
    [[nodiscard]] T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    [[nodiscard]] Node* getChildByTag(int tag) const;
    // Children in drawing order (z ascending, insertion order for equal z).
    [[nodiscard]] const std::vector<RefPtr<Node>>& getChildren() const;
    [[nodiscard]] std::size_t getChildrenCount() const { return children_.size(); }
    [[nodiscard]] Node* getParent() const { return parent_; }
    // The scene this node is in (walking up the parents), or nullptr.
    [[nodiscard]] Scene* getScene() const;
    // Changes a child's z; keeps order stable among equal z (moves it last among them).
    void reorderChild(Node* child, int localZOrder);

    // Moves the node among its siblings; the same z again leaves it where it is.
    virtual void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }

    // --- Geometry --------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    [[nodiscard]] const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    // Anchor as a fraction of the content size: (0,0) bottom-left, (0.5,0.5) centre.
    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return anchorPoint_; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    [[nodiscard]] const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // Uniform scale (scale x; asserts nothing, x and y may differ).
    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible);
    [[nodiscard]] bool isVisible() const { return visible_; }
    // True when this node and all its parents are visible.
    [[nodiscard]] bool isVisibleInTree() const;

    // --- Opacity and colour --------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    [[nodiscard]] uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the parents' displayed opacity (when cascading is on).
    [[nodiscard]] uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color);
    [[nodiscard]] const Color3B& getColor() const { return color_; }
    // Own colour modulated by the parents' displayed colour (when cascading is on).
    [[nodiscard]] Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- Transforms --------------------------------------------------------------------
    // Node space (origin at the bottom-left of the content) to parent space.
    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    // Node space to world (scene / design) space.
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Same, with the node point measured from the anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    [[nodiscard]] Rect getBoundingBox() const;
    // The content rectangle in world space.
    [[nodiscard]] Rect getWorldBoundingBox() const;

    // --- Actions -----------------------------------------------------------------------
    // Starts an action on this node (retained by the action manager); returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // --- Scheduled callbacks ---------------------------------------------------------------
    using Callback = std::function<void(float)>;
    // Calls once after delay seconds. A key already in use is replaced.
    void scheduleOnce(const Callback& callback, float delay, const std::string& key);
    // Calls every interval seconds (every frame for 0) until unscheduled.
    void schedule(const Callback& callback, float interval, const std::string& key);
    // Calls repeat + 1 times, the first after delay, then every interval.
    void schedule(const Callback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Calls every frame.
    void schedule(const Callback& callback, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    // Per-frame hook for scheduleUpdate(); seconds since the last frame.
    virtual void update(float dt);

    // Pauses / resumes this node's actions, callbacks and touch listeners.
    virtual void pause();
    virtual void resume();

    // --- Life cycle --------------------------------------------------------------------
    // Called when the node joins the running scene (after its parent's); resumes it.
    virtual void onEnter();
    // Called when the node leaves the running scene; pauses it.
    virtual void onExit();
    // Stops actions, callbacks and listeners of this node and its subtree.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return running_; }

    // --- Drawing -----------------------------------------------------------------------
    // Draws this node only; world maps node space to design space. Default: nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                      Color3B displayedColor);
    // Walks the subtree: children with z < 0, then this node, then the rest. Skips
    // invisible nodes. Subclasses that clip push a scissor around the base visit.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld,
                       uint8_t parentOpacity, Color3B parentColor);

    // The text this node shows, "" for nodes without text (labels answer; tests read it).
    [[nodiscard]] virtual std::string getDisplayedText() const { return {}; }

    // Monotonic insertion stamp used to keep z-order stable.
    [[nodiscard]] uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    Node();

    // Called after a child was added (running state already propagated).
    virtual void onChildAdded(Node* child);

private:
    void detachChild(Node* child, bool cleanup);
    void sortChildren() const;

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    std::string name_;
    int tag_ = kInvalidTag;

    Vec2 position_;
    Vec2 anchorPoint_;  // (0,0) for plain nodes
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;  // degrees, clockwise
    bool visible_ = true;

    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::kWhite;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    bool updateScheduled_ = false;
};

}  // namespace engine
