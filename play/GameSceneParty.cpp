// GameScene: goals and score, and the celebration. The board views report every collected
// or cracked item to collect(): the goals count down (PlayRules), completed goals are
// checked, the mascot cheers, points are added, stars show at their thresholds and praise
// words appear in their windows. The item that meets the last goal starts the celebration
// (partyStart); once the board has settled and the celebration has shown for three seconds,
// partyEnd cashes in the moves left: points and bombs, then the result and the win popup.
#include <cstdio>
#include <string>

#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Ease.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "ui/Audio.h"
#include "ui/UILabel.h"

namespace vantile {

namespace {

// The praise words and the banner, written in the player's language (they were pictures of
// English words): the art's gold, with the game's shadow.
const std::string* const kPraiseWords[3] = {&Lang::PraiseCosmically, &Lang::PraiseGreat,
                                            &Lang::PraiseFuturistic};
constexpr float kPraiseSize = 190.0f;
constexpr float kBannerSize = 170.0f;
constexpr engine::Color4B kPraiseGold{255, 208, 60, 255};
constexpr engine::Color4B kPraiseShadow{70, 20, 0, 230};

// A praise text of the language at its own size (the default when the texts give none), at
// most `width` wide.
UILabel* praiseText(const std::string& key, float size, float width) {
    const Lang::Item item = Context::getInstance()->getLangItem(key);
    UILabel* label =
        UILabel::create(item.text, item.size > 0 ? static_cast<float>(item.size) : size);
    label->setTextColor(kPraiseGold);
    // A deep shadow stands in for the pictures' dark outline.
    const float drawn = label->getFontSize();
    label->enableShadow(kPraiseShadow, engine::Size(drawn / 14, -drawn / 14));
    const float w = label->getTextSize().width;
    if (w > width) label->setFontSize(label->getFontSize() * width / w);
    return label;
}
constexpr int kFrontZ = 1000;  // praise words, confetti, the celebration's bombs
constexpr int kPeekZ = 3100;   // the items peeking in during the celebration

// The seed of the shared generator when the celebration picks its cells: drawn from the
// play's own seed, so that how many hints and praise words the frame timing allowed before
// does not change where the bombs fall (a replay reaches the same score).
uint32_t celebrationSeed(uint32_t engineSeed) {
    // The exclusive or maps one engine seed to one celebration seed and different engine seeds to
    // different ones, so two plays with different seeds do not end up sharing a bomb draw.
    return engineSeed ^ 0x9e3779b9u;
}

}  // namespace

// --- Goals and score --------------------------------------------------------------------------

void GameScene::collect(int kind, bool removed) {
    // The remaining total is read before and after the item is booked, and the difference decides
    // what follows. Stars and score are refreshed outside the counted branch, so an item that
    // belongs to no goal can still move them.
    if (!rules_) return;
    const int before = rules_->toCollect();
    const PlayRules::Collected c = rules_->collect(kind, removed);
    bool goalEvent = false;
    if (c.counted) {
        const int left = rules_->goalLeft(kind);
        // level_.goals mirrors the count kept in rules_; both have to agree after an item is
        // counted.
        level_.goals[kind] = left;
        if (UILabel* label = goalLabel(kind)) label->setInt(left);
        praise_.count += 1;
        if (c.goalDone) {
            markGoalDone(kind);
            goalEvent = true;
        }
        // Comes before partyStart() can run below, so for the last item the win animation replaces
        // the cheer and not the other way round.
        cheerMascot();
    }
    revealStars(c.starsRevealed);
    if (scoreLabel_ != nullptr) scoreLabel_->setInt(score());

    const int after = rules_->toCollect();
    // Guards the start of the celebration: the last item takes the total from 1 to 0 and starts
    // it, while items that fall afterwards see 0 before and 0 after and cannot start it again. The
    // return also keeps a praise word from appearing over the banner.
    if (after != before) {
        if (after == 0) {
            partyStart();
            return;
        }
        if (crossesGoalShare(before, after, rules_->goalTotal())) goalEvent = true;
    }
    if (praiseOnCollect(praise_, engine::now(), goalEvent)) showPraiseWord();
}

// Gives the goal's icon while that kind is still wanted. The result is null without rules or once
// the goal is met, so callers have to check it.
engine::Node* GameScene::toCollect(int kind) {
    if (!rules_ || rules_->goalLeft(kind) <= 0) return nullptr;
    return goalIcon(kind);
}

// Adds points that come with no collected item, such as those for moves left. It can reveal stars
// but does not look at the goals, so it cannot start the celebration.
void GameScene::bumbScore(int points) {
    if (!rules_) return;
    revealStars(rules_->bumbScore(points));
    if (scoreLabel_ != nullptr) scoreLabel_->setInt(score());
}

// Bit i of the mask stands for stars_[i]: a mask of 5 reveals the first and third star. A star
// already visible is skipped, so passing its bit again does not replay the animation.
void GameScene::revealStars(int mask) {
    for (std::size_t i = 0; i < stars_.size(); ++i) {
        engine::Node* star = stars_[i];
        if ((mask & (1 << i)) == 0 || star == nullptr || star->isVisible()) continue;
        star->setVisible(true);
        star->setOpacity(0);
        // The two scalings multiply to 2.0 * 0.5 = 1, so the star ends at the size it had, just as
        // the half-second fade finishes.
        star->runAction(
            engine::Spawn::create(engine::FadeIn::create(0.5f),
                                  engine::Sequence::create(engine::ScaleBy::create(0.25f, 2.0f),
                                                           engine::ScaleBy::create(0.25f, 0.5f))));
    }
}

// Puts a check mark where the goal's number stood. Nothing here remembers an earlier call, so a
// second call for the same kind would stack another mark; collect() calls it only when goalDone is
// reported.
void GameScene::markGoalDone(int kind) {
    UILabel* label = goalLabel(kind);
    if (label == nullptr) return;
    engine::Vec2 unused;
    getFrameOffset("icon_checked.png");
    engine::Sprite* checked = createSprite("icon_checked.png", unused);
    checked->setPosition(label->getPosition());
    checked->setScale(getContentScaleFactor());
    const Config* cfg = Config::get();
    addChild(checked, cfg != nullptr ? cfg->countLabelsIndex : 0);
    label->setVisible(false);
}

// Leaves a cheer that is already playing alone, so a burst of items does not keep restarting it.
// Otherwise the queue is rebuilt: happy once, idle five times, then bored in a loop until
// something else is set.
void GameScene::cheerMascot() {
    if (mascot_ == nullptr || mascot_->getCurrentAnimationName(0) == kMascotHappy) return;
    mascot_->setAnimation(0, kMascotHappy, false);
    for (int i = 0; i < 5; ++i) mascot_->addAnimation(0, kMascotIdle, false);
    mascot_->addAnimation(0, kMascotBored, true);
}

void GameScene::showPraiseWord() {
    Audio::play("txt");
    const auto r = static_cast<uint32_t>(engine::random());
    UILabel* word = praiseText(*kPraiseWords[r % 3], kPraiseSize, kDesignWidth - 160.0f);
    word->setName("praise_word");
    word->setScale(0.001f);
    word->setPosition(kDesignCentre);
    word->setOpacity(0);
    addChild(word, kFrontZ);
    auto* in = engine::EaseBounceOut::create(
        engine::Spawn::create(engine::FadeIn::create(0.75f), engine::ScaleTo::create(0.75f, 1.0f)));
    auto* out = engine::EaseIn::create(
        engine::Spawn::create(engine::FadeOut::create(0.25f),
                              engine::MoveTo::create(0.25f, engine::Vec2{796.0f, 0.0f})),
        5.0f);
    word->runAction(engine::Sequence::create(in, out, engine::RemoveSelf::create()));
}

// --- The celebration
// ------------------------------------------------------------------------------

void GameScene::partyStart() {
    Audio::play("win");
    if (mascot_ != nullptr) mascot_->setAnimation(0, kMascotWin, true);
    celebrationStart_ = engine::now();

    if (engine::ParticleSystem* confetti =
            engine::ParticleSystem::create("vfx/vfx_confetti.plist")) {
        confetti->setPosition(kDesignCentre);
        confetti->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
        addChild(confetti, kFrontZ);
    }

    // The banner drops in, stays a second and leaves through the top, pulsing three times.
    // It grows by a quarter as it pulses: its width leaves room for that.
    UILabel* banner = praiseText(Lang::WinBanner, kBannerSize, (kDesignWidth - 120.0f) / 1.25f);
    banner->setName("win_banner");
    const float h = banner->getTextSize().height;
    banner->setPosition(engine::Vec2{796.0f, -h});
    addChild(banner, kFrontZ + 1);
    auto* path = engine::Sequence::create(
        engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, kDesignCentre), 2.0f),
        engine::DelayTime::create(1.0f),
        engine::EaseElasticOut::create(
            engine::MoveTo::create(1.0f, engine::Vec2{796.0f, h + kDesignHeight}), 2.0f));
    auto* pulse = engine::Repeat::create(
        engine::Sequence::create(
            engine::EaseBounceInOut::create(engine::ScaleTo::create(0.5f, 1.25f)),
            engine::EaseBounceInOut::create(engine::ScaleTo::create(0.5f, 1.0f))),
        3);
    // Gone once it has left through the top.
    banner->runAction(
        engine::Sequence::create(engine::Spawn::create(path, pulse), engine::RemoveSelf::create()));

    // Four items peek in from the edges.
    auto peek = [this](int kind, engine::Vec2 anchor, engine::Vec2 at,
                       engine::FiniteTimeAction* action) {
        char file[64];
        std::snprintf(file, sizeof file, "items/animations/obj_%02d", kind);
        const std::string base = file;
        engine::SkeletonAnimation* item =
            engine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 2.0f);
        if (item == nullptr) return;
        item->setAnimation(0, "animation", true);
        item->setAnchorPoint(anchor);
        item->setPosition(at);
        addChild(item, kPeekZ);
        item->runAction(action);
    };
    const float xs = X_SIZE;
    const float ys = Y_SIZE;
    peek(15, {1, 0}, {-xs, static_cast<float>(Y_SIZE / 2)},
         engine::Sequence::create(
             engine::DelayTime::create(1.7f),
             engine::Spawn::create(engine::RotateBy::create(0.5f, 45),
                                   engine::MoveBy::create(0.5f, {xs + 30, 0})),
             engine::DelayTime::create(1.0f),
             engine::Spawn::create(engine::RotateBy::create(0.5f, -45),
                                   engine::MoveBy::create(0.5f, {-xs - 30, 0}))));
    peek(18, {0.5f, 0.5f}, {1194, -ys},
         engine::Sequence::create(
             engine::DelayTime::create(1.0f),
             engine::MoveBy::create(0.5f, {0, static_cast<float>(Y_SIZE * 3 / 2 - 10)}),
             engine::DelayTime::create(1.0f), engine::MoveBy::create(0.5f, {0, -2 * ys})));
    const float in = static_cast<float>(X_SIZE * 9 / 8);
    peek(16, {0.5f, 0.5f}, {xs + kDesignWidth, 938},
         engine::Spawn::create(
             engine::Sequence::create(
                 engine::DelayTime::create(1.5f), engine::MoveBy::create(0.5f, {-in, 0}),
                 engine::DelayTime::create(1.0f), engine::MoveBy::create(0.5f, {in, 0})),
             engine::Sequence::create(
                 engine::DelayTime::create(1.5f), engine::RotateBy::create(0.5f, -45),
                 engine::DelayTime::create(1.0f), engine::RotateBy::create(0.5f, 45))));
    peek(51, {0.5f, 0.5f}, {-xs, 1877}, engine::JumpTo::create(1.0f, {796, -ys}, 500, 1));
}

void GameScene::partyEnd() {
    if (state_ != State::Celebrating) return;
    const int m = level_.moves;
    if (m <= 0) {
        enterState(State::Ended);
        reportResult("win");
        Context::getInstance()->setScore(Level::current, score());
        finishRecord(PlayEnd::Won, playTime_);
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this] {
                                               routes_->showWin(*this, Level::current, score());
                                           })));
        return;
    }

    // Every move left turns into points within about half a second.
    if (movesLabel_ != nullptr) {
        auto* step = engine::CallFunc::create([this] {
            --level_.moves;
            if (movesLabel_ != nullptr) movesLabel_->setInt(level_.moves);
            bumbScore(kPointsPerMoveLeft);
        });
        movesLabel_->runAction(engine::Repeat::create(
            engine::Sequence::create(step, engine::DelayTime::create(0.5f / m)),
            static_cast<unsigned>(m)));
    } else {
        level_.moves = 0;
        bumbScore(kPointsPerMoveLeft * m);
    }

    engine::setRandomSeed(celebrationSeed(engineSeed_));
    const BoosterList bombs =
        celebrationBombs(*board_, m, [] { return static_cast<uint32_t>(engine::random()); });
    if (bombs.empty()) {
        // No piece to bomb: the next step ends the level once the moves are cashed in.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                           engine::CallFunc::create([this] { partyEnd(); })));
        return;
    }
    dropCelebrationBombs(bombs);
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this, bombs] {
                                           board_->boosters(bombs);
                                           // Bombs that start nothing would leave the level without
                                           // its end.
                                           if (pendingActions_ == 0) partyEnd();
                                       })));
}

// Only the visible flight from the moves counter to the chosen cells; the board is not touched
// here. Without a configuration the bombs start from the centre of the design area.
void GameScene::dropCelebrationBombs(const BoosterList& bombs) {
    const Config* cfg = Config::get();
    const engine::Vec2 from = cfg != nullptr ? engine::Vec2{static_cast<float>(cfg->movesLeftX),
                                                            static_cast<float>(cfg->movesLeftY)}
                                             : kDesignCentre;
    const float scale = getContentScaleFactor();
    for (const auto& bomb : bombs) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("booster_bomb.png");
        sprite->setPosition(from);
        sprite->setScale(1.2f * scale);
        sprite->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
        sprite->setOpacity(160);
        addChild(sprite, kFrontZ);
        // Jump, shrink and fade all last one second, matching the delay in partyEnd(). The sprite
        // then removes itself, leaving the cell to the board's own effect.
        sprite->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::JumpTo::create(1.0f, cellCentre(bomb.first), 500, 1),
                                  engine::ScaleTo::create(1.0f, scale),
                                  engine::FadeIn::create(1.0f)),
            engine::Hide::create(), engine::RemoveSelf::create()));
    }
}

}  // namespace vantile
