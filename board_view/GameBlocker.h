#pragma once

#include <string>

#include "board/Coords.h"
#include "board/Items.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace vantile {

class GameBoard;

// A blocker of the game board: the blocker rules plus a picture that changes as it
// cracks. A multi-layer blocker shows its crack stage ("obj_%02d_%02d.png"); kind 55 is a
// skeleton whose looping animation is named by the stage ("01" to "05", cross-faded).
// Owned by its board cell.
class GameBlocker : public Blocker {
public:
    // A blocker of `layers` layers (its kind's full count). A stage s above 0 on a
    // multi-layer blocker starts it cracked: layers - s + 1 layers left, stage s shown.
    GameBlocker(int kind, int layers, GameBoard* board, const Coords& cell, int stage);
    ~GameBlocker() override;
    GameBlocker(const GameBlocker&) = delete;
    GameBlocker& operator=(const GameBlocker&) = delete;

    // Counts, flies to its goal icon or explodes, fades in 0.3 s, tells the scene
    // collect(kind, true) and destroys the blocker.
    void collected() override;
    // Takes the picture off at once and destroys the blocker; nothing counts.
    void removed() override;
    // Loses a layer; when it survives, shows the next stage (a 0.5 s cross-fade, or the
    // skeleton's next animation) and tells the scene collect(kind, false).
    bool crack() override;
    [[nodiscard]] bool isGrowable() const override { return growable_; }
    [[nodiscard]] bool destroysObjects() const override { return destroysObjects_; }
    [[nodiscard]] bool isUnbreakable() const override { return unbreakable_; }

    void setGrowable(bool value) { growable_ = value; }
    void setDestroysObjects(bool value) { destroysObjects_ = value; }
    void setUnbreakable(bool value) { unbreakable_ = value; }

    // The picture in the scene (an empty sprite when the art is missing).
    [[nodiscard]] engine::Node* node() const { return node_; }
    // The depth of the picture for a blocker with this many layers left.
    [[nodiscard]] static int depthFor(const GameBoard& board, int layersLeft);
    // The stage a crack leading to `layersLeft` shows: 6 - layers for kinds 25 and 55,
    // 4 - layers (Blocker::Layers + 1) for the others.
    [[nodiscard]] static int crackStage(int kind, int layersLeft);
    // The skeleton animation of a kind-55 blocker at a stage ("%02d"; stage 0, an intact
    // blocker, shows "01" like the other multi-layer items).
    [[nodiscard]] static std::string stageAnimation(int stage);

private:
    void initAt(const Coords& cell, int stage);

    engine::RefPtr<engine::Node> node_;
    GameBoard* board_ = nullptr;  // not owned
    bool growable_ = false;
    bool destroysObjects_ = false;
    bool unbreakable_ = false;
};

}  // namespace vantile
