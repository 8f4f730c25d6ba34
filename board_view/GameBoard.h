#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Level.h"
#include "board_view/BoardScene.h"
#include "board_view/PieceLayer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class CallFunc;
class FiniteTimeAction;
class Node;
class SpriteFrame;
}  // namespace engine

namespace vantile {

class GameHidden;

// The board of a level being played: the board rules with animated pieces. It builds its
// cells from the level through Board::fill with the animated views (GameObject,
// GameBlocker, GameBottom, GameHidden) and lays a base sprite under every enabled cell and,
// when kind 51 is a goal, pulsing arrows under the enabled cells of the bottom row. It
// plays the explosion effects of the rule hooks, adds a sound to successful matches, and
// stages swaps with a magic piece: the rays first, the real swap one second later.
//
// Every picture is added to the scene's board node at the configured depths and tracked,
// so that destroying the board (the player leaves mid-cascade) removes every view and
// effect still running and no animation of it calls back afterwards. The scene and the
// level must outlive the board; X_OFF and Y_OFF are set before it is built.
class GameBoard : public Board {
public:
    // Depths and durations of the board's pictures, from config.plist ("items_indexes",
    // "vfx"); all 0 when no configuration is loaded.
    struct Depths {
        int base = 0;
        int collected = 0;
        int powerup = 0;
        int object = 0;
        int blocker = 0;
        int bottom = 0;
        int hidden = 0;
        int bombExplosion = 0;
        float bombDuration = 0;
        int lineExplosion = 0;
        float lineDuration = 0;
    };

    // Builds the board of `level` for `scene` (init()). Loads the board's atlases into
    // the frame cache when they are not there yet.
    GameBoard(BoardScene& scene, const Level& level);
    // Removes every item, then every picture and effect still in the scene.
    ~GameBoard() override;
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    // A swap with a magic piece stages its effect (explodeMagic, explodeMagics) and runs
    // the rules' swap one second later; any other swap is the rules' swap.
    bool swap(const Coords& a, const Coords& b) override;
    // The rules' match, with the "match" sound when something left the board.
    bool match() override;
    bool down() override;

    Object* randomObject(const Coords& c, PowerUp p) override;
    Object* withObject(const Coords& c, int kind, PowerUp p) override;
    Blocker* withBlocker(const Coords& c, int kind, int layers, bool growable,
                         bool destroysObjects) override;
    Bottom* withBottom(const Coords& c, int kind, int layers) override;
    Object* makeObject(const Coords& c, const ObjectDesc& desc) override;
    Blocker* makeBlocker(const Coords& c, const BlockerDesc& desc) override;
    Bottom* makeBottom(const Coords& c, const BottomDesc& desc) override;
    Hidden* makeHidden(int kind, int group, const std::vector<Coords>& cells) override;
    // Lays the cell's base sprite.
    void enableCell(const Coords& c, const Level::Field& field) override;

    // Effect hooks: "powerup_line" and two (or four) line sprites, or "bomb" and its eight
    // frames. None of them changes the board or holds the settle chain.
    void explodeLineVertical(const Coords& c) override;
    void explodeLineHorizontal(const Coords& c) override;
    void explodeLineCross(const Coords& c) override;
    void explodeBomb(const Coords& c) override;
    // The hook of the rules' magic sweep: the game board has played its effect already.
    void explodeMagic(const Coords& c, const std::vector<Coords>& targets) override;

    // Builds the board from the level: fill(), then the arrows under the bottom row.
    virtual void init();
    // One line sprite per angle (degrees) from the cell's centre, growing and fading.
    virtual void explodeLines(const Coords& c, const double* angles, int count);
    // The effect of a magic piece at `magic` swapped with the piece at `other`: a ray and
    // a glow to every piece of the other's kind without a blocker.
    virtual void explodeMagic(const Coords& magic, const Coords& other);
    // The effect of two magic pieces swapped: a central glow and rays, alternately from
    // b and a, to every other matchable piece without a blocker.
    virtual void explodeMagics(const Coords& a, const Coords& b);

    // --- For the views ----------------------------------------------------------------
    [[nodiscard]] BoardScene& scene() const { return scene_; }
    [[nodiscard]] const Level& level() const { return *level_; }
    [[nodiscard]] const Depths& depths() const { return depths_; }
    // Adds a picture to the scene's board node at depth z and tracks it.
    void addPicture(engine::Node* node, int z);
    // Adds a piece's picture to the pieces' layer, clipped to the board's area (PieceLayer).
    void addPiece(engine::Node* node);
    // The layer the pieces are drawn in (a picture of the board, at the pieces' depth).
    [[nodiscard]] PieceLayer* pieceLayer() const { return pieces_; }
    // Counts up on the scene and runs `action` on `target`; its end counts down and
    // resumes the settle chain as `from` says.
    void runCounted(engine::Node* target, engine::FiniteTimeAction* action,
                    BoardScene::Settle from);
    // The call that ends a collection or a crack: collect(kind, removed) on the scene,
    // then the count goes down and the chain resumes from down.
    [[nodiscard]] engine::CallFunc* reportEnd(int kind, bool removed);
    // The goal picture of an item leaving from `at`: its icon flies to the goal when the
    // scene still wants the kind (after the "alien" sound when `alien` is set), else the
    // kind's explosion entry plays, if the configuration has one.
    void playCollection(int kind, const engine::Vec2& at, bool alien);
    // The kind's explosion entry at `at`, if any (collections and cracks).
    void playObjectExplosion(int kind, const engine::Vec2& at);
    void playSound(const std::string& name) { scene_.playSound(name); }
    // The board is being destroyed: items leave without animations or reports.
    [[nodiscard]] bool tearingDown() const { return tearingDown_; }

    // --- For tests and tools --------------------------------------------------------------
    // The hidden items of the level, in creation order.
    [[nodiscard]] const std::vector<std::unique_ptr<GameHidden>>& hiddenItems() const {
        return hidden_;
    }
    // Pictures added and not yet collected by the tracker (some may have left the scene).
    [[nodiscard]] std::size_t trackedPictures() const { return pictures_.size(); }
    // Whether a magic swap is waiting for its second.
    [[nodiscard]] bool magicPending() const { return magicTimer_ != nullptr; }

private:
    // Runs the real swap of a staged magic swap one second from now.
    void stageSwap(const Coords& a, const Coords& b);
    // A ray from `from` to the centre of `target`.
    void magicRay(const engine::Vec2& from, const Coords& target);
    // The glow at a target (its fade eased in for the double magic, bounced for the single
    // one). The board adds every ray first and then every glow, so that a window's
    // renderer draws each kind in one batch.
    void magicGlow(const Coords& target, bool doubleMagic);
    // The frames of a printf pattern with one number, from `first` up to the first name
    // the frame cache lacks; remembered per pattern.
    const std::vector<engine::RefPtr<engine::SpriteFrame>>& framesOf(const std::string& pattern,
                                                                     int first);
    void prunePictures();

    BoardScene& scene_;
    PieceLayer* pieces_ = nullptr;  // one of pictures_
    const Level* level_ = nullptr;  // not owned
    Depths depths_;
    std::vector<std::unique_ptr<GameHidden>> hidden_;
    std::vector<engine::RefPtr<engine::Node>> pictures_;  // every picture added
    std::size_t pruneAt_ = 256;                           // pictures_ size that prunes next
    std::map<std::string, std::vector<engine::RefPtr<engine::SpriteFrame>>> frames_;
    engine::RefPtr<engine::Node> magicTimer_;  // runs a staged swap's second
    bool tearingDown_ = false;
};

}  // namespace vantile
