// GameScene: the swap tutorial (the board darkened but for the step's cells, a hand showing
// the swap, a text), the booster tutorial of level 7 (a hand pressing the rocket button and
// then the board) and the hint every seven seconds.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "engine/core/Actions.h"
#include "engine/core/Random.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "play/GameScene.h"
#include "play/TutorialRules.h"
#include "profile/Config.h"
#include "profile/Context.h"

namespace vantile {

namespace {

const engine::Color4F kPanelColour{49 / 255.0f, 35 / 255.0f, 129 / 255.0f, 1.0f};
constexpr int kBoosterHandZ = 3000;
// Design points kept between the swap tutorial's hand and its text panel.
constexpr float kHandGap = 12.0f;

// Base z order of the tutorial's nodes: the text panel goes one above it and the hand two above,
// so the hand is drawn over the panel. Without a configuration the base is 0.
int blankIndex() {
    const Config* cfg = Config::get();
    return cfg != nullptr ? cfg->tutorialBlankIndex : 0;
}

// The hand of the tutorials, scaled, anchored at its middle; null when the picture is missing.
engine::Sprite* makeHand(float scale) {
    engine::Sprite* hand = engine::Sprite::create("items/hand.png");
    if (hand == nullptr) return nullptr;
    hand->setScale(scale);
    hand->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    return hand;
}

}  // namespace

void GameScene::placeTutorialDescr(int step) {
    if (step < 0 || step >= static_cast<int>(tutorialCells_.size()) ||
        step >= static_cast<int>(tutorialMoves_.size()))
        return;
    const Level::TutorialMove& move = tutorialMoves_[step];
    const float scale = getContentScaleFactor();

    // The hand goes from the first cell to the second and back, once.
    if (tutorialHand_ != nullptr) tutorialHand_->setVisible(false);
    tutorialHand_ = nullptr;
    float handBottom = kDesignHeight;  // the lowest the hand reaches on its way
    if (engine::Sprite* hand = makeHand(scale)) {
        const engine::Size size = hand->getContentSize();
        const engine::Vec2 offset{size.width * scale / 2, -size.height * scale / 2};
        const engine::Vec2 start = cellCentre(Coords{move.x1, move.y1}) + offset;
        const engine::Vec2 end = cellCentre(Coords{move.x2, move.y2}) + offset;
        handBottom = std::min(start.y, end.y) - size.height * scale / 2;
        hand->setPosition(start);
        addChild(hand, blankIndex() + 2);
        hand->runAction(engine::Sequence::create(engine::MoveTo::create(0.75f, end),
                                                 engine::MoveTo::create(0.75f, start),
                                                 engine::Hide::create()));
        tutorialHand_ = hand;
    }

    // The text panel below or above the highlighted cells. Below them, it keeps clear of the
    // hand, which hangs under the cells it moves between: the text is never under the hand.
    const int band = Y_SIZE * 3 / 4;
    int py = tutorialPanelY(tutorialCells_[step], level_.enableSize().second, Y_OFF, Y_SIZE);
    const float cellsY =
        std::min(cellCentre(Coords{move.x1, move.y1}).y, cellCentre(Coords{move.x2, move.y2}).y);
    if (static_cast<float>(py) < cellsY && static_cast<float>(py + band) > handBottom - kHandGap)
        py = static_cast<int>(std::floor(handBottom - kHandGap)) - band;
    if (tutorialPanel_ != nullptr) tutorialPanel_->removeFromParent();
    tutorialPanel_ = engine::DrawNode::create(2);
    tutorialPanel_->setOpacity(225);
    addChild(tutorialPanel_, blankIndex() + 1);
    tutorialPanel_->drawSolidRect({0, static_cast<float>(py - band)},
                                  {kDesignWidth, static_cast<float>(py + band)}, kPanelColour);
    tutorialPanel_->setOpacity(225);

    if (tutorialText_ != nullptr) {
        tutorialText_->setPosition(engine::Vec2{796.0f, static_cast<float>(py)});
        char key[256];
        std::snprintf(key, sizeof key, "tutorial_level_%d_step_%d", Level::current + 1, step + 1);
        const Context* context = Context::getInstance();
        const Lang::Item item = context->getLangItem(key);
        tutorialText_->setString(item.text);
        tutorialText_->setFontSize(item.size);
        tutorialText_->setFontFile(context->getFont());
    }
}

// Shows one step of the booster tutorial. Each row shows its own slot and hides the one before, so
// steps taken in order leave one of these boosters in view at a time. A step outside 0 to 3
// changes neither buttons nor text.
void GameScene::placeTutorialBoosterDescr(int step) {
    struct Row {
        int shown;   // booster slot made visible
        int hidden;  // booster slot hidden again (-1: none)
        const std::string* text;
    };
    static const Row kRows[4] = {{0, -1, &Lang::TutorialBoosterRocket},
                                 {1, 0, &Lang::TutorialBoosterGun},
                                 {2, 1, &Lang::TutorialBoosterBomb},
                                 {3, 2, &Lang::TutorialBoosterDynamite}};
    const float scale = getContentScaleFactor();
    if (boosterTutorialHand_ != nullptr) boosterTutorialHand_->setVisible(false);
    boosterTutorialHand_ = nullptr;
    engine::Sprite* hand = makeHand(scale);
    if (hand != nullptr) {
        addChild(hand, kBoosterHandZ);
        boosterTutorialHand_ = hand;
    }
    if (step >= 0 && step < 4) {
        const Row& row = kRows[step];
        showBooster(row.shown, true);
        if (row.hidden >= 0) showBooster(row.hidden, false);
        if (boosterTutorialText_ != nullptr) {
            const Lang::Item item = Context::getInstance()->getLangItem(*row.text);
            boosterTutorialText_->setString(item.text);
            boosterTutorialText_->setFontSize(item.size);
        }
        if (hand != nullptr && boosterButtons_[row.shown] != nullptr) {
            const engine::Size size = hand->getContentSize();
            hand->setPosition(boosterButtons_[row.shown]->getPosition() +
                              engine::Vec2{size.width * scale / 2, -size.height * scale / 2});
        }
    }
    // Tested only here, so that a missing picture costs the hand but not the button and the text.
    if (hand == nullptr) return;
    // The hand presses the booster button, then the board.
    hand->setOpacity(0);
    // Each press shrinks the hand to 0.8 and grows it by 1.25, which multiplies back to 1, so the
    // second press starts at the same size. The jump to the board happens while the hand is faded
    // out and is not seen.
    hand->runAction(engine::Sequence::create(
        engine::FadeIn::create(0.5f), engine::ScaleBy::create(0.75f, 0.8f),
        engine::ScaleBy::create(0.75f, 1.25f), engine::FadeOut::create(0.5f),
        engine::Place::create(cellCentre(Coords{4, 6})), engine::FadeIn::create(0.5f),
        engine::ScaleBy::create(0.75f, 0.8f), engine::ScaleBy::create(0.75f, 1.25f),
        engine::FadeOut::create(0.5f), engine::Hide::create()));
}

// Arms a single delayed check, not a repeating timer; hintCheck arms the next one. A further call
// while a check is waiting would start a second chain beside the first.
void GameScene::hint() {
    runAction(engine::Sequence::create(engine::DelayTime::create(kHintPeriod),
                                       engine::CallFunc::create([this] { hintCheck(); })));
}

void GameScene::hintCheck() {
    if (pendingActions_ == 0 && !candidates_.empty() && board_) {
        // The tutorial lasts while a move is left: with two moves, step 1 still belongs to it and
        // step 2 does not.
        const bool tutorial = tutorialStep_ < static_cast<int>(tutorialMoves_.size());
        // The shared generator is drawn only when a candidate is to be picked.
        const int32_t r = tutorial ? 0 : engine::random();
        if (std::optional<Candidate> swap =
                hintSwap(candidates_, tutorialStep_, tutorialMoves_, r)) {
            const HintNudge n = hintNudge(swap->first, swap->second);
            const float d = static_cast<float>(n.distance);
            // The distance applies to one axis only, and the two pieces get opposite shifts: a
            // horizontal distance of 10 moves the first by 10, 0 and the second by -10, 0.
            const engine::Vec2 by = n.vertical ? engine::Vec2{0, d} : engine::Vec2{d, 0};
            nudged_.clear();
            nudge(swap->first, by);
            nudge(swap->second, -by);
        }
    }
    // Reached whether or not a hint was shown, so a busy board puts the hint off by a full period
    // instead of ending the chain.
    hint();
}

}  // namespace vantile
