#pragma once

#include <vector>

#include "board/Coords.h"
#include "board/Items.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace vantile {

class GameBoard;

// A hidden item of the game board: a picture buried under the bottom tiles of its group
// (drawn below them, at the middle of the group's cells), revealed and collected when the
// last tile over it goes.
//
// Owned by its board, not by a cell: a group none of whose cells has a tile is never
// uncovered, and the board frees it at the end. collected() plays the collection once;
// removed() takes the picture off; neither frees the item.
class GameHidden : public Hidden {
public:
    GameHidden(int kind, GameBoard* board, const std::vector<Coords>& cells);
    ~GameHidden() override;
    GameHidden(const GameHidden&) = delete;
    GameHidden& operator=(const GameHidden&) = delete;

    // Counts, flies to its goal icon, fades in 0.3 s and tells the scene collect(kind,
    // true); once only. While the board is torn down it only takes the picture off.
    void collected() override;
    // Takes the picture off at once; nothing counts.
    void removed() override;

    [[nodiscard]] engine::Node* node() const { return node_; }
    // Collected or removed: the picture is gone or going.
    [[nodiscard]] bool isGone() const { return gone_; }
    // The cells of the item's group, as the level gives them.
    [[nodiscard]] const std::vector<Coords>& cells() const { return cells_; }

private:
    engine::RefPtr<engine::Node> node_;
    GameBoard* board_ = nullptr;  // not owned
    std::vector<Coords> cells_;
    bool gone_ = false;
};

}  // namespace vantile
