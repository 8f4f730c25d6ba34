/*
 * Gives a bottom tile its picture and keeps that picture in step with the layer count of the
 * rules. The constructor goes through initAt, which settles the layers first and then takes the
 * depth from them; crack swaps in a new picture, and collected or removed ends the tile. Both
 * animated paths count up on the scene before they start an action whose last step reports the
 * end.
 */
#include "board_view/GameBottom.h"

#include "board/Board.h"
#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/detail/Pictures.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"

namespace vantile {

namespace {

constexpr float kFade = 0.3f;  // the old stage and a collected tile fade this long

}  // namespace

GameBottom::GameBottom(int kind_, int layers_, GameBoard* board, const Coords& cell, int stage)
    : Bottom(kind_, layers_), board_(board) {
    initAt(cell, stage);
}

GameBottom::~GameBottom() = default;

// Fewer layers give a higher depth: 3 left sit at bottom - 2, 1 left at bottom. In crack the new
// picture therefore lies one above the old one.
int GameBottom::depthFor(const GameBoard& board, int layersLeft) {
    return board.depths().bottom - layersLeft + 1;
}

// Stage 2 means 3 layers left for kind 35 (5 - 3) but 2 left for another kind (4 - 2).
int GameBottom::crackStage(int kind, int layersLeft) {
    const int top = kind == 35 ? 5 : Bottom::Layers + 1;
    return top - layersLeft;
}

void GameBottom::initAt(const Coords& cell, int stage) {
    std::string frame;
    if (layers == 1) {
        frame = detail::pictureName("obj_%02d.png", kind);
    } else if (stage > 0) {
        layers = Board::stagedLayers(layers, stage);  // starts cracked, by the rules' own count
        frame = detail::pictureName("obj_%02d_%02d.png", kind, stage);
    } else {
        frame = detail::pictureName("obj_%02d_01.png", kind);
    }
    engine::Sprite* picture = detail::frameSprite(frame);
    picture->setPosition(cellCentre(cell));
    node_ = picture;
    board_->addPicture(picture, depthFor(*board_, layers));
}

bool GameBottom::crack() {
    if (!Bottom::crack()) return false;  // the board collects it next
    GameBoard* board = board_;
    const int k = kind;
    board->scene().countUp();
    board->playObjectExplosion(k, node_->getPosition());
    engine::Node* old = node_;
    engine::Sprite* next =
        detail::frameSprite(detail::pictureName("obj_%02d_%02d.png", k, crackStage(k, layers)));
    next->setPosition(old->getPosition());
    board->addPicture(next, depthFor(*board, layers));
    node_ = next;
    old->runAction(engine::Sequence::create(
        engine::FadeOut::create(kFade), engine::RemoveSelf::create(), board->reportEnd(k, false)));
    return true;
}

void GameBottom::collected() {
    GameBoard* board = board_;
    const int k = kind;
    board->scene().countUp();
    board->playCollection(k, node_->getPosition(), false);
    // The action runs on the node and is given plain values, because the tile itself is destroyed
    // before the fade ends.
    node_->runAction(engine::Sequence::create(
        engine::FadeOut::create(kFade), engine::RemoveSelf::create(), board->reportEnd(k, true)));
    // Destroying the tile uncovers its hidden item by one (Bottom's destructor).
    delete this;
}

void GameBottom::removed() {
    if (node_->getParent() != nullptr) node_->removeFromParent();
    delete this;
}

}  // namespace vantile
