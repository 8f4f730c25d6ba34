// GameScene: touches, keys and every input the player gives. A stroke on the board becomes
// its start cell and the neighbour in the dominant direction (StrokeRules.h); the swap is
// accepted when it is the tutorial's swap or a valid one, and only while nothing is
// animating and no celebration runs. A touch that does not move is a tap: the first selects
// a piece (the keyboard cursor's frame, holding it), a tap on its neighbour asks for that swap
// under the same rules, a tap elsewhere selects anew. With a booster armed, a touch applies it
// to the cell where the finger was lifted. Every accepted input is recorded with its time.
#include <cstdlib>

#include "board_view/GameBoard.h"
#include "board_view/GameObject.h"
#include "board_view/Geometry.h"
#include "engine/core/Actions.h"
#include "engine/core/Event.h"
#include "engine/core/Touch.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "play/Boosters.h"
#include "play/GameScene.h"
#include "play/PlayWiring.h"
#include "play/TutorialRules.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "ui/Audio.h"
#include "ui/UILabel.h"

namespace vantile {

namespace {

constexpr int kHintTag = 0x4e75;  // the hint's nudges, stopped when a move starts
constexpr float kMaskFade = 0.5f;

// Takes a node out of the scene and forgets it.
template <typename T>
void removeAndForget(T*& node) {
    if (node == nullptr) return;
    node->removeFromParent();
    node = nullptr;
}

}  // namespace

// --- Touches ---------------------------------------------------------------------------------

bool GameScene::onTouchBegan(engine::Touch* touch) {
    if (touch == nullptr) return false;
    if (activeTouch_ != -1) {
        // A second finger: the stroke under way does nothing, and neither does this one.
        multiTouch_ = true;
        return false;
    }
    activeTouch_ = touch->getId();
    multiTouch_ = false;
    return true;
}

void GameScene::onTouchEnded(engine::Touch* touch) {
    if (touch == nullptr || touch->getId() != activeTouch_) return;
    activeTouch_ = -1;
    if (multiTouch_) {
        multiTouch_ = false;
        return;
    }
    handleStroke(touch->getStartLocation(), touch->getLocation());
}

void GameScene::handleStroke(const engine::Vec2& start, const engine::Vec2& end) {
    if (celebrating()) return;
    if (armedBooster_ == PowerUp::None || pendingActions_ != 0) {
        if (start == end) {
            // A touch that did not move: tap-then-tap play.
            tapCell(cellAtPoint(end.x, end.y, geometry_));
            return;
        }
        std::optional<StrokeCells> cells = strokeToCells(start.x, start.y, end.x, end.y, geometry_);
        if (cells) trySwap(cells->from, cells->to);
        return;
    }
    applyBooster(cellAtPoint(end.x, end.y, geometry_));
}

void GameScene::tapCell(const std::optional<Coords>& cell) {
    if (!board_) return;
    // Beside the board, with nothing selected, a tap does nothing (and shows no cursor).
    if (!cursorFor(cell)) return;
    const KeyAction action = keyboard_->tap(cell);
    if (action.kind == KeyAction::Kind::Swap) trySwap(action.from, action.to);
    showCursor();
}

bool GameScene::cursorFor(const std::optional<Coords>& cell) {
    if (!keyboard_) {
        if (!cell || !cell->inside() || !board_->at(*cell).enabled) return false;
        keyboard_ = std::make_unique<KeyboardCursor>(
            [this](const Coords& c) { return board_->at(c).enabled; }, *cell);
    }
    return true;
}

// --- Swaps -----------------------------------------------------------------------------------

bool GameScene::trySwap(const Coords& from, const Coords& to) {
    if (celebrating() || !board_) return false;
    if (!from.inside() || !to.inside() || std::abs(from.x - to.x) + std::abs(from.y - to.y) != 1)
        return false;
    SwapGate gate;
    gate.tutorialStep = tutorialStep_;
    gate.tutorialMoves = &tutorialMoves_;
    gate.boosterTutorialStep = boosterTutorialStep_;
    gate.boosterTutorialSteps = boosterTutorialSteps_;
    gate.candidates = &candidates_;
    if (!isSwapAllowed(from, to, gate)) {
        refuseSwap(from, to);
        return false;
    }
    if (pendingActions_ != 0) return false;

    if (keyboard_) keyboard_->drop();
    stopHintNudges();
    Audio::play("move");
    ++movesMade_;
    --level_.moves;
    if (movesLabel_ != nullptr) movesLabel_->setInt(level_.moves);
    record(ReplayInput{0, ReplayInputKind::Swap, from, to});
    board_->swap(from, to);
    if (tutorialStep_ < static_cast<int>(tutorialMoves_.size())) advanceTutorial();
    showCursor();
    return true;
}

void GameScene::refuseSwap(const Coords& from, const Coords& to) {
    if (pendingActions_ != 0) return;
    const Board::Cell& a = board_->at(from);
    const Board::Cell& b = board_->at(to);
    if (!a.enabled || !b.enabled || a.blocker != nullptr || b.blocker != nullptr ||
        a.object == nullptr || b.object == nullptr)
        return;
    a.object->noSwap(b.object);
    Audio::play("no_match");
}

void GameScene::advanceTutorial() {
    const int s = tutorialStep_;
    const int steps = static_cast<int>(tutorialMoves_.size());
    auto fade = [this](const Coords& cell, uint8_t opacity) {
        if (engine::DrawNode* mask = tutorialMask(cell))
            mask->runAction(engine::FadeTo::create(kMaskFade, opacity));
    };
    if (s + 1 < steps) {
        const std::set<std::pair<int, int>> none;
        const auto& now = s < static_cast<int>(tutorialCells_.size()) ? tutorialCells_[s] : none;
        const auto& next =
            s + 1 < static_cast<int>(tutorialCells_.size()) ? tutorialCells_[s + 1] : none;
        const MaskChange change = tutorialMaskChange(now, next);
        for (const Coords& cell : change.darken) fade(cell, 200);
        for (const Coords& cell : change.open) fade(cell, 0);
        placeTutorialDescr(s + 1);
    } else {
        endSwapTutorial();
    }
    ++tutorialStep_;
}

void GameScene::endSwapTutorial() {
    for (auto& [cell, mask] : tutorialMasks_)
        mask->runAction(engine::Sequence::create(engine::FadeTo::create(kMaskFade, 0),
                                                 engine::RemoveSelf::create()));
    tutorialMasks_.clear();
    removeAndForget(tutorialSkip_);
    removeAndForget(tutorialText_);
    removeAndForget(tutorialPanel_);
    if (tutorialHand_ != nullptr) tutorialHand_->setVisible(false);
}

bool GameScene::skipTutorial() {
    if (tutorialStep_ >= static_cast<int>(tutorialMoves_.size())) return false;
    record(ReplayInput{0, ReplayInputKind::SkipTutorial});
    endSwapTutorial();
    tutorialStep_ = static_cast<int>(tutorialMoves_.size());
    return true;
}

// --- Boosters on the board ---------------------------------------------------------------------

bool GameScene::applyBooster(std::optional<Coords> cell) {
    if (celebrating() || !board_) return false;
    if (armedBooster_ == PowerUp::None || pendingActions_ != 0) return false;
    if (!cell || !cell->inside()) {
        // Touched beside the board: the booster is put down, unused.
        record(ReplayInput{0, ReplayInputKind::Disarm});
        callBoosterApplied();
        armedBooster_ = PowerUp::None;
        return true;
    }
    if (keyboard_) keyboard_->drop();
    stopHintNudges();
    record(ReplayInput{0, ReplayInputKind::Apply, *cell});
    boosterApplied_ = true;
    const PowerUp applied = armedBooster_;
    board_->booster(*cell, applied);
    const int slot = boosterSlot(applied);
    if (slot >= 0) {
        const int count = Context::getInstance()->delBooster(kBoosters[slot].name);
        if (count >= 0 && boosterCounts_[slot] != nullptr) boosterCounts_[slot]->setInt(count);
    }
    if (boosterTutorialStep_ < boosterTutorialSteps_) {
        ++boosterTutorialStep_;
        if (boosterTutorialStep_ < boosterTutorialSteps_)
            placeTutorialBoosterDescr(boosterTutorialStep_);
        else
            endBoosterTutorial();
    }
    callBoosterApplied();
    armedBooster_ = PowerUp::None;
    return true;
}

void GameScene::endBoosterTutorial() {
    removeAndForget(boosterTutorialText_);
    removeAndForget(boosterTutorialPanel_);
    removeAndForget(boosterTutorialSkip_);
    if (boosterTutorialHand_ != nullptr) boosterTutorialHand_->setVisible(false);
    boosterTutorialStep_ = kBoosterTutorialOver;
    for (std::size_t i = 0; i < kBoosters.size(); ++i) showBooster(static_cast<int>(i), true);
}

bool GameScene::skipBoosterTutorial() {
    if (boosterTutorialStep_ >= boosterTutorialSteps_) return false;
    record(ReplayInput{0, ReplayInputKind::SkipBoosterTutorial});
    endBoosterTutorial();
    return true;
}

// --- Keys ------------------------------------------------------------------------------------

void GameScene::initKeyListener() {
    keys_.start(this)->onKeyPressed = [this](engine::KeyCode code, engine::EventKeyboard* event) {
        onKeyPressed(code, event);
    };
}

void GameScene::onKeyPressed(engine::KeyCode code, engine::EventKeyboard* event) {
    const std::optional<PlayKey> key = playKeyNamed(engine::keyName(code));
    if (!key) return;  // not a key of the game: left to whoever listens after the scene
    event->stopPropagation();
    if (event->isRepeat()) {
        // Holding an arrow runs the cursor along; nothing else repeats (a held piece is swapped
        // once, a booster is not armed and put down again and again).
        const bool arrow = *key == PlayKey::Left || *key == PlayKey::Right || *key == PlayKey::Up ||
                           *key == PlayKey::Down;
        if (!arrow || (keyboard_ && keyboard_->holding())) return;
    }
    onKey(*key);
}

void GameScene::onKey(PlayKey key) {
    if (!board_) return;
    if (!keyboard_) {
        keyboard_ = std::make_unique<KeyboardCursor>(
            [this](const Coords& c) { return board_->at(c).enabled; });
    }
    const KeyAction action = keyboard_->press(key);
    switch (action.kind) {
        case KeyAction::Kind::Swap:
            // With a booster armed, the pieces stay; the booster is applied with its key.
            if (armedBooster_ == PowerUp::None && !celebrating()) trySwap(action.from, action.to);
            break;
        case KeyAction::Kind::Apply:
            applyBooster(action.from);
            break;
        case KeyAction::Kind::Home:
            homeButtonCallback();
            break;
        case KeyAction::Kind::Booster:
            // As a finger: a hidden button cannot be tapped.
            if (boosterButtons_[action.booster] != nullptr &&
                boosterButtons_[action.booster]->isVisible())
                tapBooster(action.booster);
            break;
        default:
            break;
    }
    showCursor();
}

void GameScene::showCursor() {
    if (!keyboard_) return;
    if (cursorNode_ == nullptr) {
        cursorNode_ = engine::DrawNode::create(8);
        const Config* cfg = Config::get();
        addChild(cursorNode_, cfg != nullptr ? cfg->tutorialPointerIndex : 0);
    }
    cursorNode_->clear();
    const float half = X_SIZE / 2.0f - 6.0f;
    const engine::Color4F colour = keyboard_->holding() ? engine::Color4F(1.0f, 0.85f, 0.2f, 1.0f)
                                                        : engine::Color4F(1.0f, 1.0f, 1.0f, 0.9f);
    cursorNode_->drawRect({-half, -half}, {half, half}, colour);
    cursorNode_->setPosition(cellCentre(keyboard_->cell()));
}

// --- The hint's nudges ------------------------------------------------------------------------

void GameScene::nudge(const Coords& cell, const engine::Vec2& by) {
    auto* piece = dynamic_cast<GameObject*>(board_->at(cell).object);
    if (piece == nullptr || piece->node() == nullptr) return;
    auto* action = engine::Sequence::create(engine::MoveBy::create(0.25f, by),
                                            engine::MoveBy::create(0.25f, -by));
    action->setTag(kHintTag);
    piece->node()->runAction(action);
    nudged_.push_back(cell);
}

void GameScene::stopHintNudges() {
    // A move that starts while two pieces nudge puts them back where they rest first.
    for (const Coords& cell : nudged_) {
        auto* piece = dynamic_cast<GameObject*>(board_->at(cell).object);
        if (piece == nullptr || piece->node() == nullptr) continue;
        if (piece->node()->getActionByTag(kHintTag) == nullptr) continue;
        piece->node()->stopAllActionsByTag(kHintTag);
        piece->node()->setPosition(cellCentre(cell));
    }
    nudged_.clear();
}

}  // namespace vantile
