/*
 * Shows the collected badges, the current challenge and the booster counters, and plays the claim
 * of a badge. init() loads model_ and builds the sprites from it. claim() changes the model first
 * and then only animates towards the new state, so the data is ahead of the picture while the
 * actions run. The badge sprite of the claimed challenge is not replaced by a copy: it moves from
 * currentBadge_ into stripBadges_, and a new sprite takes its place. When there is no current
 * challenge, the challenge's sprites, labels and button stay null.
 */
#include "ui/UIWindowTrophyScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Ease.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/detail/ScreenParts.h"

namespace vantile {

namespace {

using engine::Vec2;

constexpr float kProgressSize = 75;
constexpr float kBoosterCountSize = 80;
// One fade step, shared by all parts of the claim. Old parts fade out during the first step; new
// ones wait one step and fade in during the second, so the two don't overlap.
constexpr float kFade = 1.0f;

// A count as the room shows it: never below 0 (an edited profile).
int shown(int count) {
    return std::max(count, 0);
}

}  // namespace

UIWindowTrophyScene* UIWindowTrophyScene::createScene() {
    return createAutoreleased<UIWindowTrophyScene>();
}

bool UIWindowTrophyScene::init() {
    if (!UIWindowScene::init()) return false;
    initSpriteFrames();
    screenView("trophy");
    initBackground();
    initCupAndScore();
    initAchievements();
    initHomeButton();
    initBoosters();
    return true;
}

void UIWindowTrophyScene::initCupAndScore() {
    Context* context = Context::getInstance();
    engine::Sprite* cup = createSpriteWithOffset("trophy_head_cup.png");
    addChild(cup, 2);
    engine::Sprite* rays = createSpriteWithOffset("trophy_rays.png");
    // Moved from their own place to the cup's, so that they turn around its position.
    rays->setPosition(cup->getPosition());
    // The growth and the shrinking take 0.5 s each, as long together as the 30 degree turn. As
    // 1.25 * 0.8 = 1, each round ends at the size it began with and the rays don't grow over time.
    rays->runAction(engine::RepeatForever::create(
        engine::Spawn::create(engine::RotateBy::create(1.0f, 30.f),
                              engine::Sequence::create(engine::ScaleBy::create(0.5f, 1.25f),
                                                       engine::ScaleBy::create(0.5f, 0.8f)))));
    addChild(rays, 1);
    addChild(createSpriteWithOffset("trophy_ribbon.png"), 3);

    const Lang::Item total = context->getLangItem(Lang::TrophyTotalScore);
    UILabel* totalLabel = UILabel::create(total.text, screens::textSize(total));
    totalLabel->setPosition(getFrameOffset("trophy_total_score_txt.png"));
    totalLabel->setName("total_score_title");
    addChild(totalLabel, 4);
    const Lang::Item score =
        context->getLangItemf(Lang::TrophyScoreCount, context->getTotalScore());
    UILabel* scoreLabel = UILabel::create(score.text, screens::textSize(score));
    scoreLabel->setPosition(getFrameOffset("trophy_score_count_txt.png"));
    scoreLabel->setName("total_score");
    addChild(scoreLabel, 4);
}

// Anchoring at the left keeps the start of the text in place when showChallengeTexts() later puts
// in a longer or shorter one.
UILabel* UIWindowTrophyScene::leftLabel(const std::string& frame, const std::string& text,
                                        float size, int z) {
    UILabel* label = UILabel::create(text, size);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setHorizontalAlignment(engine::TextHAlignment::Left);
    label->setVerticalAlignment(engine::TextVAlignment::Center);
    engine::SpriteFrame* box = getSpriteFrameByName(frame);
    // The frame's place is its centre, so half the width leads to the left edge: a box 200 wide at
    // x 500 puts the text at x 400. If the frame is missing, the width counts as 0 and the text
    // starts at the centre.
    const float width = box ? box->getRectInPixels().size.width : 0;
    const Vec2 at = getFrameOffset(frame);
    label->setPosition(at.x - width / 2, at.y);
    addChild(label, z);
    return label;
}

// The badge is not yet a child of the scene. The caller adds it, which lets claim() make it
// transparent first.
engine::Sprite* UIWindowTrophyScene::createBadge(const TrophyModel::Challenge& challenge) {
    engine::Sprite* badge = createSprite(TrophyModel::badgeFrame(challenge.id, challenge.grade));
    badge->setPosition(getFrameOffset("trophy_badge_position.png"));
    badge->setScale(getContentScaleFactor());
    badge->setAnchorPoint(Vec2(0.5f, 0.5f));
    badge->setName("current_badge");
    return badge;
}

void UIWindowTrophyScene::initAchievements() {
    // Must come first: the strip, the current challenge and the button's visibility below are all
    // read from the model.
    model_.load(*Context::getInstance());
    const float scale = getContentScaleFactor();

    strip_ = createSpriteWithOffset("trophy_challenge_badges_display.png");
    strip_->setName("strip");
    addChild(strip_, 3);
    const auto& collected = model_.strip();
    const int count = static_cast<int>(collected.size());
    for (int i = 0; i < count; ++i) {
        const auto& badge = collected[static_cast<size_t>(i)];
        engine::Sprite* sprite = createSprite(TrophyModel::badgeFrame(badge.id, badge.grade));
        // The badges are children of the scene, not of the strip, so they need scene positions,
        // and hiding the strip does not hide them.
        sprite->setPosition(TrophyModel::stripPosition(strip_->getPosition(), count, i));
        sprite->setScale(scale);
        sprite->setName("strip_badge");
        addChild(sprite, 4);
        // Kept in the order of the model's strip, because flyBadgeToStrip() uses an index from the
        // model to find the sprite.
        stripBadges_.push_back(sprite);
    }
    strip_->setVisible(count > 0);

    const auto& current = model_.current();
    // With nothing left to claim or work on, the room ends at the strip. claimButton_ then stays
    // null, which claim() tests.
    if (!current) return;
    area_ = createSpriteWithOffset("trophy_challenge_area.png");
    addChild(area_, 4);
    icon_ = createSpriteWithOffset(TrophyModel::iconFrame(current->id));
    icon_->setName("icon");
    addChild(icon_, 5);

    progress_ = leftLabel("trophy_challenge_progress_txt.png", TrophyModel::progressText(*current),
                          kProgressSize, 5);
    progress_->setName("progress");
    const Lang::Item title =
        Context::getInstance()->getLangItem(TrophyModel::titleKey(current->id));
    title_ = leftLabel("trophy_challenge_title_txt.png", title.text, screens::textSize(title), 5);
    title_->setName("challenge_title");
    const Lang::Item description =
        Context::getInstance()->getLangItem(TrophyModel::descriptionKey(current->id));
    description_ = leftLabel("trophy_challenge_description_txt.png", description.text,
                             screens::textSize(description), 5);
    description_->setName("challenge_description");

    currentBadge_ = createBadge(*current);
    addChild(currentBadge_, 5);
    pack_ = createSpriteWithOffset("trophy_booster_pack.png");
    pack_->setName("booster_pack");
    addChild(pack_, 5);

    const Vec2 buttonAt = getFrameOffset("trophy_button.png");
    (void)getFrameOffset("trophy_button_down.png");
    claimButton_ = UIButton::createWithFrameNames("trophy_button.png", "trophy_button_down.png");
    claimButton_->setTitle(Context::getInstance()->getLangItem(Lang::TrophyChallengeClaim), scale);
    claimButton_->setPosition(buttonAt);
    claimButton_->setName("claim");
    // Visibility is more than looks here: claim() takes a visible button as the sign that the
    // challenge can be claimed.
    claimButton_->setVisible(current->claimable);
    claimButton_->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        if (type != engine::Button::TouchEventType::Ended) return;
        logEvent("trophy_claim");
        Audio::play("prize");
        claim();
    });
    addChild(claimButton_, 5);
}

void UIWindowTrophyScene::initBoosters() {
    // These frames, boosterAt_, boosterLabels_ and TrophyModel::kRewardBoosters are all read with
    // the same index, so their orders must agree, here and in flyBoosters().
    static const char* const kFrames[4] = {"booster_rocket.png", "booster_gun.png",
                                           "booster_bomb.png", "booster_dynamite.png"};
    boosterAt_ = {getFrameRocketBooster(), getFrameGunBooster(), getFrameBombBooster(),
                  getFrameDynamiteBooster()};
    const float scale = getContentScaleFactor();
    Context* context = Context::getInstance();
    for (size_t i = 0; i < 4; ++i) {
        engine::Sprite* icon = createSprite(kFrames[i]);
        icon->setPosition(boosterAt_[i]);
        icon->setScale(scale);
        addChild(icon, 2);
        UILabel* count = UILabel::create(
            shown(context->getBooster(TrophyModel::kRewardBoosters[i])), kBoosterCountSize);
        // The height comes from the first booster for all four, so the numbers stand on one line
        // even if the icons don't.
        count->setPosition(boosterAt_[i].x, boosterAt_[0].y - 100);
        count->setName(std::string("count_") + TrophyModel::kRewardBoosters[i]);
        addChild(count, 3);
        boosterLabels_[i] = count;
    }
    char name[40];
    for (int n = 1; n <= 4; ++n) {
        // Gives booster_display_01.png to booster_display_04.png, at z 1 behind the icons.
        std::snprintf(name, sizeof name, "booster_display_%02d.png", n);
        addChild(createSpriteWithOffset(name), 1);
    }
}

// Each of the three labels calls this at the end of its own fade-out, so it runs three times per
// claim. The repeats set the same texts again and do no harm.
void UIWindowTrophyScene::showChallengeTexts(const TrophyModel::Challenge& challenge) {
    Context* context = Context::getInstance();
    progress_->setString(TrophyModel::progressText(challenge));
    title_->setString(context->getLangItem(TrophyModel::titleKey(challenge.id)).text);
    description_->setString(context->getLangItem(TrophyModel::descriptionKey(challenge.id)).text);
}

void UIWindowTrophyScene::claim() {
    // Covers a room without a challenge, a challenge not yet done and a second tap, since the
    // button is hidden in the next step.
    if (!claimButton_ || !claimButton_->isVisible()) return;
    claimButton_->setVisible(false);
    // The model is changed before any action starts. If it has nothing to claim, the room stays as
    // it is, with the button hidden.
    const auto claimed = model_.claim(*Context::getInstance());
    if (!claimed) return;
    if (claimed->rewarded) flyBoosters();
    if (!claimed->next) return;  // nothing left to show: the badge is recorded
    // A copy, because the callbacks below run after this method has returned and claimed is gone.
    const TrophyModel::Challenge next = *claimed->next;

    pack_->runAction(
        engine::Sequence::create(engine::FadeOut::create(kFade), engine::FadeIn::create(kFade)));
    // The texts change between the two fades, while the labels are fully transparent.
    for (UILabel* label : {progress_, title_, description_}) {
        label->runAction(engine::Sequence::create(
            engine::FadeOut::create(kFade),
            engine::CallFunc::create([this, next] { showChallengeTexts(next); }),
            engine::FadeIn::create(kFade)));
    }
    // icon_ is about to point to the new icon. The old one removes itself when its fade-out is
    // done, and nothing refers to it after that.
    engine::Sprite* oldIcon = icon_;
    oldIcon->runAction(
        engine::Sequence::create(engine::FadeOut::create(kFade), engine::RemoveSelf::create()));
    icon_ = createSpriteWithOffset(TrophyModel::iconFrame(next.id));
    icon_->setName("icon");
    icon_->setOpacity(0);
    icon_->runAction(
        engine::Sequence::create(engine::DelayTime::create(kFade), engine::FadeIn::create(kFade)));
    addChild(icon_, 5);

    // Has to run before currentBadge_ is replaced, as it takes the sprite to fly from there.
    flyBadgeToStrip(*claimed);

    currentBadge_ = createBadge(next);
    currentBadge_->setOpacity(0);
    currentBadge_->runAction(
        engine::Sequence::create(engine::DelayTime::create(kFade), engine::FadeIn::create(kFade)));
    addChild(currentBadge_, 5);

    // If the next challenge isn't done yet, the button simply stays hidden.
    if (next.claimable) {
        claimButton_->setScale(getContentScaleFactor());
        claimButton_->setOpacity(0);
        UIButton* button = claimButton_;
        // The button is still hidden for the first second, so claim() refuses until Show has run.
        // Then it fades in for 0.5 s, and only after that does it start to pulse.
        claimButton_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kFade), engine::Show::create(), engine::FadeIn::create(0.5f),
            engine::CallFunc::create([button] {
                // The pointer is good here, as the callback belongs to an action of the button
                // itself. 1.25 * 0.8 = 1 brings each beat back to the size it started from.
                button->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::ScaleBy::create(0.25f, 1.25f), engine::ScaleBy::create(0.25f, 0.8f),
                    engine::DelayTime::create(0.5f))));
            })));
    }
}

// Finds the place for the claimed badge, updates stripBadges_ at once and then starts the flight.
// The sprite stays a child at z 5, so it passes over the strip's badges at z 4.
void UIWindowTrophyScene::flyBadgeToStrip(const TrophyModel::Claim& claimed) {
    engine::Sprite* badge = currentBadge_;
    badge->setName("flying_badge");
    const Vec2 centre = strip_->getPosition();
    // Counted before the new badge goes in: it tells a replacement (index below it) from an
    // addition.
    const int before = static_cast<int>(stripBadges_.size());
    Vec2 target = centre;
    if (claimed.stripIndex < 0 || before == 0) {
        // The first badge ever: the strip appears under it.
        strip_->setVisible(true);
        strip_->setOpacity(0);
        strip_->runAction(engine::FadeIn::create(kFade));
        stripBadges_.push_back(badge);
    } else if (claimed.stripIndex < before) {
        // A higher grade of a badge already shown takes its place.
        engine::Sprite* old = stripBadges_[static_cast<size_t>(claimed.stripIndex)];
        // Read from the sprite that is shown, so the new grade lands exactly on the old one.
        target = old->getPosition();
        old->runAction(
            engine::Sequence::create(engine::FadeOut::create(kFade), engine::RemoveSelf::create()));
        // The slot changes hands now, although the old sprite is still fading. Its pointer must
        // not stay here, since it removes itself at the end.
        stripBadges_[static_cast<size_t>(claimed.stripIndex)] = badge;
    } else {
        // A new badge: the others make room on the left.
        for (engine::Sprite* other : stripBadges_) {
            // The row grows by one at the right and stays centred, so the badges already there
            // move left by half a step.
            other->runAction(engine::EaseBackOut::create(
                engine::MoveBy::create(kFade, Vec2(-TrophyModel::kStripHalfStep, 0))));
        }
        // The place of the last badge in the longer row: with three shown, index 3 of 4.
        target = TrophyModel::stripPosition(centre, before + 1, before);
        stripBadges_.push_back(badge);
    }
    // The badge grows to double size and back (2.0 * 0.5 = 1) in 1.0 + 0.5 s, the same 1.5 s as
    // the move, so it lands at its normal size. The move overshoots a little and settles.
    badge->runAction(engine::Spawn::create(
        engine::EaseOut::create(engine::Sequence::create(engine::ScaleBy::create(1.0f, 2.0f),
                                                         engine::ScaleBy::create(0.5f, 0.5f)),
                                5.0f),
        engine::EaseBackOut::create(engine::MoveTo::create(1.5f, target))));
}

void UIWindowTrophyScene::flyBoosters() {
    static const char* const kFrames[4] = {"booster_rocket.png", "booster_gun.png",
                                           "booster_bomb.png", "booster_dynamite.png"};
    const Vec2 from = pack_ ? pack_->getPosition() : kDesignCentre;
    for (size_t i = 0; i < 4; ++i) {
        engine::Sprite* flying = createSpriteWithOffset(kFrames[i]);
        // Replaces the place that createSpriteWithOffset() gave it; the booster starts at the pack
        // and flies to its icon.
        flying->setPosition(from);
        flying->setOpacity(0);
        flying->setName("flying_booster");
        // z 100 keeps the flying boosters above everything else in the room.
        addChild(flying, 100);
        UILabel* label = boosterLabels_[i];
        const char* booster = TrophyModel::kRewardBoosters[i];
        // The booster is already in the inventory (TrophyModel::claim); its
        // counter catches up as it lands.
        flying->runAction(engine::Sequence::create(
            engine::EaseOut::create(
                engine::Spawn::create(engine::MoveTo::create(0.5f, boosterAt_[i]),
                                      engine::FadeTo::create(0.5f, 192)),
                5.0f),
            engine::CallFunc::create([label, booster] {
                // Reads the count at the landing instead of adding one, so the label shows what
                // the inventory really holds.
                if (label) label->setInt(shown(Context::getInstance()->getBooster(booster)));
            }),
            engine::RemoveSelf::create()));
    }
}

void UIWindowTrophyScene::homeButtonCallback() {
    auto* director = engine::Director::getInstance();
    // One pop per visit, and only while this room is the running scene; a second pop would remove
    // the scene below it.
    if (leaving_ || director->getRunningScene() != this) return;
    leaving_ = true;
    director->popScene();
    screenView("map");
}

}  // namespace vantile
