#pragma once

#include "board/Coords.h"
#include "board/Items.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace vantile {

class GameBoard;

// A bottom tile of the game board: the tile rules plus a picture that changes as it
// cracks. Destroying a tile that covers a hidden item takes one cover off the item.
// Owned by its board cell.
class GameBottom : public Bottom {
public:
    // A tile of `layers` layers (its kind's full count); a stage s above 0 on a
    // multi-layer tile starts it cracked, as for blockers.
    GameBottom(int kind, int layers, GameBoard* board, const Coords& cell, int stage);
    ~GameBottom() override;
    GameBottom(const GameBottom&) = delete;
    GameBottom& operator=(const GameBottom&) = delete;

    // Counts, flies to its goal icon or explodes, fades in 0.3 s, tells the scene
    // collect(kind, true) and destroys the tile.
    void collected() override;
    // Takes the picture off at once and destroys the tile; nothing counts.
    void removed() override;
    // Loses a layer; when it survives, shows the next stage at once (the old picture
    // fades in 0.3 s) and tells the scene collect(kind, false).
    bool crack() override;

    [[nodiscard]] engine::Node* node() const { return node_; }
    // The depth of the picture for a tile with this many layers left.
    [[nodiscard]] static int depthFor(const GameBoard& board, int layersLeft);
    // The stage a crack leading to `layersLeft` shows: 5 - layers for kind 35, 4 - layers
    // (Bottom::Layers + 1) for the others.
    [[nodiscard]] static int crackStage(int kind, int layersLeft);

private:
    void initAt(const Coords& cell, int stage);

    engine::RefPtr<engine::Node> node_;
    GameBoard* board_ = nullptr;  // not owned
};

}  // namespace vantile
