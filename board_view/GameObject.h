#pragma once

#include "board/Coords.h"
#include "board/Items.h"
#include "board/PowerUp.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace vantile {

class GameBoard;

// A piece of the game board: the rules of a board object plus one picture in the scene
// (a sprite, or a skeleton for the animated kinds 13 to 19 and 51) and the animations
// the rules ask for: swap and refused swap, fall with its squash and landing, slide,
// shuffle, collection (the flight to the goal icon or the kind's explosion), hint shake.
// Every timed animation counts up on the scene when it starts and down when it ends.
//
// Owned by its board cell. collected() and removed() destroy the piece at once; the
// collection animation keeps only its node and what it reports.
class GameObject : public Object {
public:
    // A piece with a power-up. A magic piece (PowerUp::Type) becomes kind 10 and is
    // unbreakable; `alien` shows the kind's alien picture.
    GameObject(int kind, PowerUp p, GameBoard* board, const Coords& cell, bool alien);
    // A piece without a power-up that walks when `walkable` is set.
    GameObject(int kind, GameBoard* board, const Coords& cell, bool walkable);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Counts, flies to its goal icon or explodes, fades (into the new power-up when it
    // was part of one), tells the scene collect(kind, true) and destroys the piece.
    void collected() override;
    // Takes its picture off at once and destroys the piece; nothing counts.
    void removed() override;
    // Both pictures trade places in 0.1 s; the end resumes the settle chain from match.
    void swap(Object* other) override;
    // Both pictures go to each other's place and back in 0.1 s each; count only.
    void noSwap(Object* other) override;
    // Slides to the cell in 0.1 s.
    void down(const Coords& cell) override;
    // Moves to the cell in 0.75 s, eased in and out.
    void shuffle(const Coords& cell) override;
    // The first fall step: to the cell in 0.1 s, stretched by (0.8, 1.25).
    bool beginFall(const Coords& cell) override;
    // The next fall step: to the cell in 0.1 s.
    bool continueFall(const Coords& cell) override;
    // The landing squash and bounce (0.1 s) that brings the stretch back.
    bool endFall() override;
    // Remembers where the piece flies when it is collected into a new power-up.
    void matchToPowerUp(const Coords& from, const Coords& to) override;
    [[nodiscard]] bool isWalkable() const override { return walkable_; }
    [[nodiscard]] bool isShufflable() const override { return shufflable_; }
    [[nodiscard]] int afterWalkCreate() const override { return afterWalkCreate_; }
    [[nodiscard]] bool isUnbreakable() const override { return unbreakable_; }
    bool setUnbreakable(bool value) override;
    [[nodiscard]] int collectsBelowRow() const override { return collectsBelowRow_; }
    // Wiggles by 45 degrees and back over t seconds (hints); not counted.
    void shake(float t) override;

    // What a level cell adds to a piece (the board sets them after construction).
    void setAfterWalkCreate(int kind) { afterWalkCreate_ = kind; }
    void setCollectsBelowRow(int row) { collectsBelowRow_ = row; }
    void setShufflable(bool value) { shufflable_ = value; }

    // The picture in the scene (an empty sprite when the art is missing).
    [[nodiscard]] engine::Node* node() const { return node_; }
    [[nodiscard]] bool isAlien() const { return alien_; }
    // Whether the kind is drawn as a skeleton (13 to 19 and 51).
    [[nodiscard]] static bool isAnimatedKind(int kind);

private:
    void initAt(const Coords& cell);

    bool alien_ = false;
    engine::RefPtr<engine::Node> node_;  // in the scene while the piece is on the board
    GameBoard* board_ = nullptr;         // not owned
    Coords flyTo_{-1, -1};
    bool walkable_ = false;
    int afterWalkCreate_ = 0;
    bool unbreakable_ = false;
    int collectsBelowRow_ = 0;
    bool shufflable_ = true;
};

}  // namespace vantile
