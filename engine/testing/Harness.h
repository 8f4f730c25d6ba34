#pragma once
// Runs scenes with no window for tests: a virtual clock, a recording renderer, frame steps
// of the director's animation interval, injected touches and keys, and lookups in the running
// scene.
//
//   engine::testing::Harness h({540, 960}, {1080, 1920});  // frame and design sizes
//   h.runScene(MyScene::createScene());
//   h.advance(0.5);                      // 30 frames at 60 fps
//   h.tap({540, 960});
//   auto* label = h.findByName("score");
//   EXPECT_EQ(h.textOf(label), "120");

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Renderer.h"

namespace engine {
class Scene;
}

namespace engine::testing {

class Harness {
public:
    // Resets the director, installs the clock and the renderer, and sets a frame size in
    // pixels over a design size in points (show-all); the test chooses both.
    Harness(Size frameSize, Size designSize);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    [[nodiscard]] VirtualClock& clock() { return clock_; }
    [[nodiscard]] NullRenderer& renderer() { return renderer_; }

    // Runs (or replaces with) a scene and steps one frame so it is on screen.
    void runScene(Scene* scene);
    [[nodiscard]] Scene* runningScene() const;

    // One frame of the animation interval (clock advanced first).
    void step();
    // Advances by exactly `seconds` in frame steps (the last one shorter if needed).
    void advance(double seconds);
    void advanceFrames(int frames);

    // Touches in design points. A single event steps no frame: call step() or advance()
    // to let the game react over time.
    void touchBegin(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchEnd(const Vec2& point, int id = 0);
    void touchCancel(const Vec2& point, int id = 0);
    // Down, one frame, up, one more frame.
    void tap(const Vec2& point, int id = 0);
    // Taps the centre of a node's world bounding box. False if the node is null.
    bool tapNode(const Node* node, int id = 0);
    // Down at from, moves to `to` over duration seconds in frame steps, up at `to`, one frame.
    void stroke(const Vec2& from, const Vec2& to, double duration = 0.2, int id = 0);

    // Keys, as a keyboard gives them. A single event steps no frame.
    void keyDown(KeyCode key, bool repeat = false);
    void keyUp(KeyCode key);
    // Down and up, then one frame.
    void pressKey(KeyCode key);

    // Depth-first search of the running scene (or root) by name.
    [[nodiscard]] Node* findByName(const std::string& name, Node* root = nullptr) const;
    [[nodiscard]] std::vector<Node*> findAllByName(const std::string& name,
                                                   Node* root = nullptr) const;
    template <typename T>
    [[nodiscard]] T* findByType(Node* root = nullptr) const {
        for (Node* node : allNodes(root))
            if (auto* typed = dynamic_cast<T*>(node)) return typed;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> findAllByType(Node* root = nullptr) const {
        std::vector<T*> found;
        for (Node* node : allNodes(root))
            if (auto* typed = dynamic_cast<T*>(node)) found.push_back(typed);
        return found;
    }
    // Every node of the running scene (or root) in depth-first drawing order.
    [[nodiscard]] std::vector<Node*> allNodes(Node* root = nullptr) const;
    // The text a node shows (labels), "" for null or text-less nodes.
    [[nodiscard]] static std::string textOf(const Node* node);
    // The first node whose displayed text equals text, or nullptr.
    [[nodiscard]] Node* findByText(const std::string& text, Node* root = nullptr) const;

private:
    VirtualClock clock_;
    NullRenderer renderer_;
};

}  // namespace engine::testing
