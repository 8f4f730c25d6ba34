/*
 * Shows a hidden item at the middle of its group's cells and takes the picture away once, either
 * with a counted fade or at once. The flag gone_ links the paths: collected and removed set it,
 * and the destructor reads it to tell whether the picture still needs taking off.
 */
#include "board_view/GameHidden.h"

#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/detail/Pictures.h"
#include "engine/core/Actions.h"
#include "engine/render/Sprite.h"

namespace vantile {

namespace {

constexpr float kFade = 0.3f;

}  // namespace

GameHidden::GameHidden(int kind_, GameBoard* board, const std::vector<Coords>& cells)
    : Hidden(kind_), board_(board), cells_(cells) {
    engine::Vec2 middle;
    for (const Coords& c : cells_) middle += cellCentre(c);
    // Cells (0,0) and (1,0) have centres at x 124 and 292 with X_OFF 40, so the middle is 208. An
    // empty group skips the division by zero.
    if (!cells_.empty()) middle = middle / static_cast<float>(cells_.size());
    engine::Sprite* picture = detail::frameSprite(detail::pictureName("obj_%02d.png", kind));
    picture->setPosition(middle);
    node_ = picture;
    board_->addPicture(picture, board_->depths().hidden);
}

GameHidden::~GameHidden() {
    // After collected the fade removes the picture itself, so it is left to finish.
    if (node_->getParent() != nullptr && !gone_) node_->removeFromParent();
}

void GameHidden::collected() {
    if (gone_) return;
    if (board_->tearingDown()) {
        removed();
        return;
    }
    gone_ = true;
    GameBoard* board = board_;
    board->scene().countUp();
    board->playCollection(kind, node_->getPosition(), false);
    node_->runAction(engine::Sequence::create(engine::FadeOut::create(kFade),
                                              engine::RemoveSelf::create(),
                                              board->reportEnd(kind, true)));
}

void GameHidden::removed() {
    gone_ = true;
    if (node_->getParent() != nullptr) node_->removeFromParent();
}

}  // namespace vantile
