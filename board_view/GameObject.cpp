/*
 * Turns what the board rules decide for one piece into actions on a single scene node. Both
 * constructors go through initAt, which picks the art, places it at the cell and hands it to the
 * board's piece layer. Swaps, slides, shuffles and falls then run through the board's runCounted,
 * whose last argument says where the settle chain resumes, while collection counts up by hand and
 * ends with reportEnd. Two pieces of state link calls: the falling flag orders the fall steps, and
 * flyTo_ carries a target from matchToPowerUp to collected.
 */
#include "board_view/GameObject.h"

#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/detail/Pictures.h"
#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"

namespace vantile {

using engine::Vec2;
using Settle = BoardScene::Settle;

namespace {

// Seconds of the animations of a piece.
constexpr float kStep = 0.1f;      // swap, slide, fall step
constexpr float kShuffle = 0.75f;  // shuffle move
constexpr float kSquash = 0.05f;   // each half of the landing
constexpr float kCollect = 0.3f;   // collection fade

// The overlay frame of a line power-up, or null.
const char* overlayOf(PowerUp p) {
    switch (p) {
        case PowerUp::Veritical:
            return "obj_vertical.png";
        case PowerUp::Horizontal:
            return "obj_horizontal.png";
        case PowerUp::Cross:
            return "obj_cross.png";
        default:
            return nullptr;
    }
}

}  // namespace

GameObject::GameObject(int kind_, PowerUp p, GameBoard* board, const Coords& cell, bool alien)
    : Object(kind_, p), alien_(alien), board_(board), unbreakable_(p == PowerUp::Type) {
    initAt(cell);
}

GameObject::GameObject(int kind_, GameBoard* board, const Coords& cell, bool walkable)
    : Object(kind_, PowerUp::None), board_(board), walkable_(walkable) {
    initAt(cell);
}

GameObject::~GameObject() = default;

bool GameObject::isAnimatedKind(int kind) {
    return (kind >= 13 && kind <= 19) || kind == 51;
}

void GameObject::initAt(const Coords& cell) {
    // Must come first, since the skeleton test and the picture names below read kind: a
    // PowerUp::Type piece built with kind 3 is drawn from obj_10.png, not obj_03.png, unless it is
    // alien.
    if (powerUp == PowerUp::Type) kind = 10;
    const float cs = contentScale();
    engine::Node* picture = nullptr;
    if (isAnimatedKind(kind)) {
        picture = detail::itemSkeleton(kind);
        if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(picture))
            skeleton->setAnimation(0, "animation", true);
    }
    // Reached by the plain kinds and by an animated kind whose skeleton could not be made. The
    // latter gets an empty sprite, so later moves and counted actions still have a node to run on.
    if (picture == nullptr) {
        std::string name;
        if (isAnimatedKind(kind)) {
            name.clear();  // its skeleton is missing: nothing to show
        } else if (alien_) {
            // Tested before the bomb, so a piece that is both shows the alien picture.
            name = detail::pictureName("obj_%02d_alien.png", kind);
        } else if (powerUp == PowerUp::Bomb) {
            name = detail::pictureName("obj_%02d_b.png", kind);
        } else {
            name = detail::pictureName("obj_%02d.png", kind);
        }
        engine::Sprite* sprite =
            name.empty() ? engine::Sprite::create() : detail::frameSprite(name);
        sprite->setScale(cs);
        // Line power-ups wear their mark on top; skeletons and bombs do not.
        const char* overlay = isAnimatedKind(kind) ? nullptr : overlayOf(powerUp);
        if (overlay != nullptr) {
            if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(overlay)) {
                // The mark is a child placed in the sprite's own unscaled space, so it moves and
                // scales with the piece and needs no content scale of its own.
                const engine::Size size = sprite->getContentSize();
                mark->setPosition(size.width / 2, size.height / 2);
                sprite->addChild(mark, board_->depths().powerup);
            }
        }
        picture = sprite;
    }
    picture->setPosition(cellCentre(cell));
    node_ = picture;
    board_->addPiece(picture);
}

bool GameObject::setUnbreakable(bool value) {
    unbreakable_ = value;
    return true;
}

void GameObject::collected() {
    GameBoard* board = board_;
    const int k = kind;
    engine::Node* node = node_;
    // Counted before anything is started; reportEnd at the end of the sequence takes this count
    // back.
    board->scene().countUp();
    board->playCollection(k, node->getPosition(), isAnimatedKind(k));
    engine::FiniteTimeAction* leave = nullptr;
    auto* turn = engine::RotateBy::create(kCollect, 60.0f);
    auto* shrink = engine::ScaleBy::create(kCollect, 0.75f);
    auto* fade = engine::FadeOut::create(kCollect);
    // flyTo_ stays at (-1, -1) unless matchToPowerUp set it. With the first offsets, a target of
    // (5, 4) sends the picture to (964, 1141); without a target it turns, shrinks and fades in
    // place.
    if (flyTo_.inside()) {
        leave = engine::Spawn::create(engine::MoveTo::create(kCollect, cellCentre(flyTo_)), turn,
                                      shrink, fade);
    } else {
        leave = engine::Spawn::create(turn, shrink, fade);
    }
    node->runAction(
        engine::Sequence::create(leave, engine::RemoveSelf::create(), board->reportEnd(k, true)));
    // The running action and its node outlive the piece, so nothing queued above may refer to this
    // object, and the caller must drop its pointer.
    delete this;
}

void GameObject::removed() {
    if (node_->getParent() != nullptr) node_->removeFromParent();
    delete this;
}

void GameObject::swap(Object* other) {
    auto* view = dynamic_cast<GameObject*>(other);
    if (view == nullptr) return;
    const Vec2 here = node_->getPosition();
    const Vec2 there = view->node_->getPosition();
    // Each picture heads for where the other one is now, not for a cell centre. The two moves are
    // counted separately, so both have to end before the count is back where it was.
    board_->runCounted(node_, engine::MoveTo::create(kStep, there), Settle::FromMatch);
    board_->runCounted(view->node_, engine::MoveTo::create(kStep, here), Settle::FromMatch);
}

void GameObject::noSwap(Object* other) {
    auto* view = dynamic_cast<GameObject*>(other);
    if (view == nullptr) return;
    const Vec2 here = node_->getPosition();
    const Vec2 there = view->node_->getPosition();
    // Both pictures end where they began, 0.2 s later, so there is nothing for the chain to
    // resume.
    board_->runCounted(node_,
                       engine::Sequence::create(engine::MoveTo::create(kStep, there),
                                                engine::MoveTo::create(kStep, here)),
                       Settle::None);
    board_->runCounted(view->node_,
                       engine::Sequence::create(engine::MoveTo::create(kStep, here),
                                                engine::MoveTo::create(kStep, there)),
                       Settle::None);
}

void GameObject::down(const Coords& cell) {
    board_->runCounted(node_, engine::MoveTo::create(kStep, cellCentre(cell)), Settle::FromDown);
}

void GameObject::shuffle(const Coords& cell) {
    board_->runCounted(
        node_, engine::EaseInOut::create(engine::MoveTo::create(kShuffle, cellCentre(cell)), 1.0f),
        Settle::FromDown);
}

bool GameObject::beginFall(const Coords& cell) {
    // A second stretch would compound, giving a width of 0.64 instead of 0.8, which one landing
    // could not undo. False means that no action was started.
    if (falling) return false;
    falling = true;
    board_->runCounted(node_,
                       engine::Spawn::create(engine::MoveTo::create(kStep, cellCentre(cell)),
                                             engine::ScaleBy::create(kStep, 0.8f, 1.25f)),
                       Settle::FromDown);
    return true;
}

bool GameObject::continueFall(const Coords& cell) {
    if (!falling) return false;
    board_->runCounted(node_, engine::MoveTo::create(kStep, cellCentre(cell)), Settle::FromDown);
    return true;
}

// Across the landing the width goes 0.8 x 1.3125 = 1.05, then x 0.95238096 = 1; the height goes
// 1.25 x 0.7619048 = 0.952, then x 1.05 = 1. Changing one factor means changing its partners,
// beginFall's included, or pieces drift in size with every fall.
bool GameObject::endFall() {
    if (!falling) return false;
    falling = false;
    // The squash and its return exactly undo the stretch of the first fall step.
    auto* squash = engine::Sequence::create(
        engine::EaseOut::create(engine::ScaleBy::create(kSquash, 1.3125f, 0.7619048f), 5.0f),
        engine::EaseIn::create(engine::ScaleBy::create(kSquash, 0.95238096f, 1.05f), 5.0f));
    // Relative moves of 12 up and 12 down leave the picture at its cell, in step with the two
    // halves of the squash.
    auto* bounce = engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(kSquash, Vec2(0, 12)), 5.0f),
        engine::EaseIn::create(engine::MoveBy::create(kSquash, Vec2(0, -12)), 5.0f));
    board_->runCounted(node_, engine::Spawn::create(squash, bounce), Settle::FromDown);
    return true;
}

void GameObject::matchToPowerUp(const Coords& from, const Coords& to) {
    if (!from.inside() && !to.inside()) return;
    // A piece already at the target keeps flyTo_ as it was. A target outside the board may be
    // stored, but collected then treats it as no flight.
    if (!(from == to)) flyTo_ = to;
}

void GameObject::shake(float t) {
    // The two turns cancel out, each taking half of t: for t = 1, 0.5 s out and 0.5 s back.
    node_->runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::RotateBy::create(t / 2, 45.0f), 0.3f),
        engine::EaseElasticOut::create(engine::RotateBy::create(t / 2, -45.0f), 0.3f)));
}

}  // namespace vantile
