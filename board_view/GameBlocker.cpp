/*
 * Keeps the picture of a blocker in step with its layer count. The constructor picks the picture
 * through initAt and hands it to the board; crack then swaps it for the next stage, and collected
 * or removed ends it together with the object. Cracks and collections both count up on the scene
 * first and leave the matching count down to the board's reportEnd. Pictures are also tracked by
 * the board, so a fade can outlast the blocker that started it.
 */
#include "board_view/GameBlocker.h"

#include "board/Board.h"
#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/detail/Pictures.h"
#include "engine/core/Actions.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"

namespace vantile {

namespace {

// The blocker drawn as a skeleton with one looping animation per stage.
constexpr int kStagedSkeleton = 55;
constexpr float kCrackFade = 0.5f;
constexpr float kCollectFade = 0.3f;
constexpr float kStageMix = 0.5f;

}  // namespace

GameBlocker::GameBlocker(int kind_, int layers_, GameBoard* board, const Coords& cell, int stage)
    : Blocker(kind_, layers_), board_(board) {
    initAt(cell, stage);
}

GameBlocker::~GameBlocker() = default;

int GameBlocker::depthFor(const GameBoard& board, int layersLeft) {
    // The last layer sits exactly at the configured blocker depth and each further layer one step
    // above it: with depth 20 and 3 layers left the result is 22.
    return board.depths().blocker + layersLeft - 1;
}

int GameBlocker::crackStage(int kind, int layersLeft) {
    // A 5-layer blocker of kind 55 cracked down to 4 layers shows 6 - 4 = stage 2.
    const int top = kind == 25 || kind == kStagedSkeleton ? 6 : Blocker::Layers + 1;
    return top - layersLeft;
}

std::string GameBlocker::stageAnimation(int stage) {
    return detail::pictureName("%02d", stage < 1 ? 1 : stage);
}

void GameBlocker::initAt(const Coords& cell, int stage) {
    std::string frame;
    if (layers == 1) {
        frame = detail::pictureName("obj_%02d.png", kind);
    } else if (stage > 0) {
        layers = Board::stagedLayers(layers, stage);  // starts cracked, by the rules' own count
        frame = detail::pictureName("obj_%02d_%02d.png", kind, stage);
    } else {
        frame = detail::pictureName("obj_%02d_01.png", kind);
    }
    engine::Node* picture = nullptr;
    if (kind == kStagedSkeleton) {
        if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(detail::itemSkeleton(kind))) {
            // Only neighbouring stages in rising order get a mix, 1 to 2 up to 4 to 5, because a
            // crack moves one stage forward.
            for (int s = 1; s < 5; ++s)
                skeleton->setMix(stageAnimation(s), stageAnimation(s + 1), kStageMix);
            skeleton->setAnimation(0, stageAnimation(stage), true);
            picture = skeleton;
        } else {
            picture = engine::Sprite::create();  // the skeleton is missing: nothing shows
        }
    } else {
        picture = detail::frameSprite(frame);
    }
    picture->setPosition(cellCentre(cell));
    node_ = picture;
    board_->addPicture(picture, depthFor(*board_, layers));
}

bool GameBlocker::crack() {
    if (!Blocker::crack()) return false;  // the board collects it next
    GameBoard* board = board_;
    const int k = kind;
    const int stage = crackStage(k, layers);
    // The count goes up before any effect starts; reportEnd brings it down again on both paths
    // below.
    board->scene().countUp();
    board->playObjectExplosion(k, node_->getPosition());
    if (k == kStagedSkeleton) {
        if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node_.get()))
            skeleton->setAnimation(0, stageAnimation(stage), true);
        if (engine::Node* parent = node_->getParent())
            parent->reorderChild(node_, depthFor(*board, layers));
        // Reported on the next frame, not inside the rules' explosion that cracked it:
        // the count returning to zero there would start the settle chain mid-explosion.
        node_->runAction(board->reportEnd(k, false));
        return true;
    }
    engine::Node* old = node_;
    engine::Sprite* next = detail::frameSprite(detail::pictureName("obj_%02d_%02d.png", k, stage));
    next->setPosition(old->getPosition());
    next->setOpacity(0);
    board->addPicture(next, depthFor(*board, layers));
    next->runAction(engine::FadeIn::create(kCrackFade));
    node_ = next;
    // The outgoing picture carries the report, and its fade lasts as long as the new one's, so the
    // crack ends once the cross-fade is over.
    old->runAction(engine::Sequence::create(engine::FadeOut::create(kCrackFade),
                                            engine::RemoveSelf::create(),
                                            board->reportEnd(k, false)));
    return true;
}

void GameBlocker::collected() {
    GameBoard* board = board_;
    const int k = kind;
    board->scene().countUp();
    board->playCollection(k, node_->getPosition(), k == kStagedSkeleton);
    node_->runAction(engine::Sequence::create(engine::FadeOut::create(kCollectFade),
                                              engine::RemoveSelf::create(),
                                              board->reportEnd(k, true)));
    // The running actions hold the board and the kind but not this object, so it can go before the
    // fade ends.
    delete this;
}

void GameBlocker::removed() {
    if (node_->getParent() != nullptr) node_->removeFromParent();
    delete this;
}

}  // namespace vantile
