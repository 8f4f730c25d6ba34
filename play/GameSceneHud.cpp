// GameScene: the heads-up display and the booster bar. initUI builds everything of the play
// screen but the board: background, score and moves counters, goal icons and counters, the
// decorations and hidden stars of the score bar, the mascot, the tutorial's nodes, the home
// button and the four boosters with their counts, plus buttons and (level 7, the first time)
// the booster tutorial. Tapping a booster button arms or disarms it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "board_view/Geometry.h"
#include "board_view/GoalIcon.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "play/Boosters.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

namespace vantile {

namespace {

// The three atlases of the play screen.
constexpr const char* kPlayAtlases[3] = {"ui/ui.plist", "items.plist", "vfx/vfx_atlas.plist"};
// The level on which boosters unlock, with their tutorial.
constexpr int kBoosterLevel = 7;
// The skip items' place (their middle), moved left as far as a long word needs to keep
// kSkipMargin from the screen's right edge.
const engine::Vec2 kSkipPosition{1442.0f, 350.0f};
constexpr float kSkipMargin = 40.0f;

// Where a skip item of that width goes.
engine::Vec2 skipPosition(float width) {
    return {std::min(kSkipPosition.x, 1592.0f - kSkipMargin - width / 2), kSkipPosition.y};
}
const engine::Color4F kPanelColour{49 / 255.0f, 35 / 255.0f, 129 / 255.0f, 1.0f};

const Config& config() {
    const Config* loaded = Config::get();
    if (loaded != nullptr) return *loaded;
    // Made only when nothing was loaded: making it reads (and logs) a file of no name.
    static const Config kEmpty("");
    return kEmpty;
}

}  // namespace

void GameScene::initUI(int levelNumber) {
    // The profile first, the views after: the booster unlock of level 7 writes the profile,
    // and the views only read what it decided.
    const BoosterAccess access = unlockBoosters(levelNumber);

    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : kPlayAtlases) cache->addSpriteFramesWithFile(atlas);
    // The praise words and the banner are shown centred on places of their own: their
    // frames must be fitted even when the play is the first screen after the splash.
    initSpriteFrames();

    initCounters();
    initGoals(levelNumber);
    initLevelBackground();
    initDecorations();
    initMascot();
    initSwapTutorial();
    initHomeButton();
    if (access.plusButtons) initPlusButtons();
    onBoosterApplied_ = [] {};
    initBoosterBar(access.wasActivated, access.boosterTutorial);
    initMenu();
}

GameScene::BoosterAccess GameScene::unlockBoosters(int levelNumber) {
    Context* context = Context::getInstance();
    BoosterAccess access;
    access.wasActivated = context->boostersActivated;
    if (levelNumber == kBoosterLevel && !access.wasActivated) {
        context->activateBoosters(true);
        access.boosterTutorial = true;
    } else if (access.wasActivated && context->waitForAdBoostersAvailable() <= 0) {
        access.plusButtons = true;
    }
    return access;
}

void GameScene::initCounters() {
    const Config& cfg = config();
    scoreLabel_ = UILabel::create(score(), 80);
    scoreLabel_->setPosition(getFrameOffset("score_ui_txt.png"));
    addChild(scoreLabel_, cfg.movesLeftIndex);

    movesLabel_ = UILabel::create(level_.moves, static_cast<float>(cfg.movesLeftFontSize));
    movesLabel_->setPosition(
        engine::Vec2{static_cast<float>(cfg.movesLeftX), static_cast<float>(cfg.movesLeftY)});
    movesLabel_->setContentSize(engine::Size{200, 200});
    addChild(movesLabel_, cfg.movesLeftIndex);
}

std::size_t GameScene::goalPlace(std::size_t index, std::size_t goals, std::size_t places) {
    // The goals panel has two rows of kGoalsPerRow places, the top row first. The bottom
    // row's first place lies at the score bar's end, where a count runs over the bar's
    // outline: a bottom row that is not full leaves that place empty and fills the others.
    if (places < 2 * kGoalsPerRow || index < kGoalsPerRow || goals >= 2 * kGoalsPerRow)
        return index;
    return index + 1;
}

void GameScene::initGoals(int levelNumber) {
    const Config& cfg = config();
    const float scale = getContentScaleFactor();
    const std::size_t places = std::min(cfg.countIconsCoords.size(), cfg.countLabelsOffsets.size());
    // In ascending kind order, one configured place each.
    std::size_t index = 0;
    for (const auto& [kind, count] : level_.goals) {
        const std::size_t slot = goalPlace(index++, level_.goals.size(), places);
        if (slot >= cfg.countIconsCoords.size() || slot >= cfg.countLabelsOffsets.size()) {
            engine::log(engine::LogLevel::Warn,
                        "PLAY: config.plist has %zu goal places; the goal of kind %d of level %d "
                        "is not shown",
                        cfg.countIconsCoords.size(), kind, levelNumber);
            continue;
        }
        const auto [x, y] = cfg.countIconsCoords[slot];
        const auto [dx, dy] = cfg.countLabelsOffsets[slot];
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(goalIconName(kind));
        icon->setPosition(engine::Vec2{static_cast<float>(x), static_cast<float>(y)});
        icon->setScale(scale);
        addChild(icon, cfg.countIconsIndex);
        UILabel* label =
            UILabel::create(count > 0 ? count : 0, static_cast<float>(cfg.countLabelsFontSize));
        label->setPosition(engine::Vec2{static_cast<float>(x + dx), static_cast<float>(y + dy)});
        label->setContentSize(engine::Size{100, 100});
        addChild(label, cfg.countLabelsIndex);
        goalLabels_[kind] = label;
        goalIcons_[kind] = icon;
    }
}

void GameScene::initLevelBackground() {
    // The background of the level's planet, at full opacity.
    const Config& cfg = config();
    auto background = cfg.backgrounds.find(level_.background);
    initBackgroundByPath(
        "backgrounds/" + (background != cfg.backgrounds.end() ? background->second : std::string()),
        255);
}

void GameScene::initDecorations() {
    // Three of them are the hidden score stars, four the booster badges.
    const Config& cfg = config();
    for (const auto& [frame, z] : cfg.elementsIndexes) {
        engine::Sprite* sprite = createSpriteWithOffset(frame);
        addChild(sprite, z);
        for (std::size_t i = 0; i < cfg.starNames.size() && i < stars_.size(); ++i)
            if (frame == cfg.starNames[i]) {
                sprite->setVisible(false);
                stars_[i] = sprite;
            }
        for (std::size_t i = 0; i < kBoosters.size(); ++i)
            if (frame == kBoosters[i].badgeFrame) boosterBadges_[i] = sprite;
    }
}

void GameScene::initMascot() {
    // The mascot of the level, idling fifteen times before it gets bored.
    const std::string skeleton = "animations/space_" + level_.space + "_export_small";
    mascot_ = engine::SkeletonAnimation::createWithFile(skeleton + ".json", skeleton + ".atlas");
    if (mascot_ == nullptr) return;
    const std::pair<const char*, const char*> mixes[] = {
        {kMascotIdle, kMascotBored}, {kMascotIdle, kMascotHappy}, {kMascotBored, kMascotHappy},
        {kMascotHappy, kMascotIdle}, {kMascotIdle, kMascotWin},   {kMascotHappy, kMascotWin},
        {kMascotBored, kMascotWin}};
    for (const auto& [from, to] : mixes) mascot_->setMix(from, to, 0.5f);
    mascot_->setAnimation(0, kMascotIdle, false);
    for (int i = 1; i < 15; ++i) mascot_->addAnimation(0, kMascotIdle, false);
    mascot_->addAnimation(0, kMascotBored, true);
    // The frame's offset is read as it stands (it is not fitted).
    engine::Vec2 at = kDesignCentre;
    if (engine::SpriteFrame* place = getSpriteFrameByName("UI_character.png"))
        at = place->getOffsetInPixels() + kDesignCentre;
    mascot_->setPosition(at);
    mascot_->setAnchorPoint(engine::Vec2{0.5f, 0.0f});
    addChild(mascot_, config().characterIndex);
}

void GameScene::initSwapTutorial() {
    // The swap tutorial's skip item (it joins the menu), panel and text.
    if (level_.tutorialMoves.empty()) return;
    const Config& cfg = config();
    const Lang::Item skip = Context::getInstance()->getLangItem(Lang::TutorialSkip);
    tutorialSkip_ = engine::MenuItemLabel::create(UILabel::create(skip.text, skip.size));
    tutorialSkip_->setPosition(skipPosition(tutorialSkip_->getContentSize().width));
    tutorialSkip_->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    tutorialSkip_->setCallback([this](engine::Ref*) { skipTutorial(); });
    tutorialPanel_ = engine::DrawNode::create(2);
    addChild(tutorialPanel_, cfg.tutorialBlankIndex + 1);
    tutorialText_ = UILabel::create("", 150);
    tutorialText_->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    addChild(tutorialText_, cfg.tutorialBlankIndex + 2);
}

void GameScene::initPlusButtons() {
    const Config& cfg = config();
    const float scale = getContentScaleFactor();
    for (std::size_t i = 0; i < kBoosters.size(); ++i) {
        // Both frames are fitted once per process (the caches keep the places); the pressed
        // one is drawn at the released one's place.
        const engine::Vec2 at = getFrameOffset(kBoosters[i].plusFrame);
        ensureFitted(kBoosters[i].plusDownFrame);
        UIButton* plus =
            UIButton::createWithFrameNames(kBoosters[i].plusFrame, kBoosters[i].plusDownFrame);
        plus->setPosition(at);
        plus->setScale(scale);
        const int index = static_cast<int>(i);
        plus->addTouchEventListener(
            [this, index](engine::Ref*, engine::Button::TouchEventType type) {
                if (type == engine::Button::TouchEventType::Ended) openBoostersPopup(index);
            });
        addChild(plus, cfg.menuIndex + 1);
        plusButtons_[i] = plus;
    }
}

void GameScene::initMenu() {
    // The booster buttons and the skip items, in one menu.
    std::vector<engine::MenuItem*> items;
    if (tutorialSkip_ != nullptr) items.push_back(tutorialSkip_);
    for (engine::MenuItemSprite* button : boosterButtons_) items.push_back(button);
    if (boosterTutorialSkip_ != nullptr) items.push_back(boosterTutorialSkip_);
    menu_ = engine::Menu::createWithArray(items);
    menu_->setPosition(engine::Vec2{0, 0});
    menu_->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    addChild(menu_, config().menuIndex);
}

void GameScene::initBoosterBar(bool activated, bool boosterTutorial) {
    const Config& cfg = config();
    const float scale = getContentScaleFactor();
    const engine::Vec2 places[4] = {getFrameRocketBooster(), getFrameGunBooster(),
                                    getFrameBombBooster(), getFrameDynamiteBooster()};
    Context* context = Context::getInstance();
    for (std::size_t i = 0; i < kBoosters.size(); ++i) {
        const char* frame = kBoosters[i].buttonFrame;
        engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(frame);
        engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName(frame);
        selected->setColor(engine::Color3B{255, 255, 0});
        engine::Sprite* disabled = engine::Sprite::createWithSpriteFrameName(frame);
        disabled->setColor(engine::Color3B{0, 0, 0});
        const int index = static_cast<int>(i);
        engine::MenuItemSprite* button = engine::MenuItemSprite::create(
            normal, selected, disabled, [this, index](engine::Ref*) { tapBooster(index); });
        button->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
        button->setScale(scale);
        button->setPosition(places[i]);
        boosterButtons_[i] = button;

        UILabel* count = UILabel::create(context->getBooster(kBoosters[i].name), 100);
        count->setPosition(engine::Vec2{places[i].x, places[0].y - 100});
        addChild(count, cfg.menuIndex + 1);
        boosterCounts_[i] = count;
    }
    if (activated) return;
    for (std::size_t i = 0; i < kBoosters.size(); ++i) showBooster(static_cast<int>(i), false);
    if (boosterTutorial) initBoosterTutorial();
}

void GameScene::initBoosterTutorial() {
    const Config& cfg = config();
    const Context* context = Context::getInstance();
    boosterTutorialSteps_ = 1;
    boosterTutorialStep_ = 0;
    const Lang::Item skip = context->getLangItem(Lang::TutorialSkip);
    boosterTutorialSkip_ = engine::MenuItemLabel::create(UILabel::create(skip.text, skip.size));
    boosterTutorialSkip_->setPosition(skipPosition(boosterTutorialSkip_->getContentSize().width));
    boosterTutorialSkip_->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    boosterTutorialSkip_->setCallback([this](engine::Ref*) { skipBoosterTutorial(); });

    // A band over the bottom row, and its text in the middle of it.
    boosterTutorialPanel_ = engine::DrawNode::create(2);
    const float low = static_cast<float>(Y_OFF + Y_SIZE / 2 - Y_SIZE / 4);
    const float high = static_cast<float>(Y_OFF + Y_SIZE / 2 + Y_SIZE + Y_SIZE / 4);
    boosterTutorialPanel_->drawSolidRect({0, low}, {kDesignWidth, high}, kPanelColour);
    boosterTutorialPanel_->setOpacity(225);
    addChild(boosterTutorialPanel_, cfg.tutorialBlankIndex + 1);
    boosterTutorialText_ = UILabel::create("", 100);
    boosterTutorialText_->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    boosterTutorialText_->setPosition(
        engine::Vec2{796.0f, static_cast<float>(Y_OFF + Y_SIZE / 2 + Y_SIZE / 2)});
    addChild(boosterTutorialText_, cfg.tutorialBlankIndex + 2);
    placeTutorialBoosterDescr(0);
}

void GameScene::showBooster(int slot, bool visible) {
    if (slot < 0 || slot >= static_cast<int>(kBoosters.size())) return;
    if (boosterButtons_[slot] != nullptr) boosterButtons_[slot]->setVisible(visible);
    if (boosterCounts_[slot] != nullptr) boosterCounts_[slot]->setVisible(visible);
    if (boosterBadges_[slot] != nullptr) boosterBadges_[slot]->setVisible(visible);
}

bool GameScene::tapBooster(int slot) {
    if (slot < 0 || slot >= static_cast<int>(kBoosters.size())) return false;
    if (pendingActions_ != 0) return false;
    const BoosterInfo& booster = kBoosters[slot];
    record(ReplayInput{0, ReplayInputKind::Booster, {}, {}, booster.name});
    callBoosterApplied();
    if (armedBooster_ == booster.powerUp) {
        armedBooster_ = PowerUp::None;  // a second tap disarms
        return true;
    }
    if (Context::getInstance()->getBooster(booster.name) == 0) {
        // Nothing to arm: whatever was armed lost its effect above, so it is put down too
        // (it would otherwise stay armed without anything showing it).
        armedBooster_ = PowerUp::None;
        return true;
    }
    armedBooster_ = booster.powerUp;
    ++boostersUsed_[booster.name];
    logEvent(booster.event, Level::current + 1);
    armBoosterEffect(slot);
    return true;
}

void GameScene::armBoosterEffect(int slot) {
    const BoosterInfo& booster = kBoosters[slot];
    engine::ParticleSystem* effect = engine::ParticleSystem::create(booster.particle);
    if (effect == nullptr) return;  // the particle file logged its absence
    const engine::Vec2 at =
        boosterButtons_[slot] != nullptr ? boosterButtons_[slot]->getPosition() : kDesignCentre;
    effect->setPosition(at + engine::Vec2{booster.offsetX, booster.offsetY});
    effect->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    if (booster.rotation != 0) effect->setRotation(booster.rotation);
    if (booster.scale != 1) effect->setScale(booster.scale);
    addChild(effect, config().menuIndex);
    boosterEffect_ = effect;
    engine::RefPtr<engine::Node> held = effect;
    onBoosterApplied_ = [this, held] {
        held->removeFromParent();
        if (boosterEffect_ == held.get()) boosterEffect_ = nullptr;
    };
}

void GameScene::callBoosterApplied() {
    // The callable is replaced before it runs: it may not outlive its own call.
    std::function<void()> applied = std::move(onBoosterApplied_);
    onBoosterApplied_ = [] {};
    if (applied) applied();
}

void GameScene::openBoostersPopup(int slot) {
    routes_->showBoosters(*this, slot, [this, slot] { grantBooster(slot); });
}

bool GameScene::grantBooster(int slot) {
    if (slot < 0 || slot >= static_cast<int>(kBoosters.size())) return false;
    const BoosterInfo& booster = kBoosters[slot];
    record(ReplayInput{0, ReplayInputKind::Reward, {}, {}, booster.name});
    const int count = Context::getInstance()->addBooster(booster.name);
    if (boosterCounts_[slot] != nullptr) boosterCounts_[slot]->setInt(count);
    if (plusButtons_[slot] != nullptr) {
        plusButtons_[slot]->removeFromParent();
        plusButtons_[slot] = nullptr;
    }
    return true;
}

engine::MenuItemSprite* GameScene::boosterButton(int slot) const {
    return slot >= 0 && slot < 4 ? boosterButtons_[slot] : nullptr;
}

UILabel* GameScene::boosterCount(int slot) const {
    return slot >= 0 && slot < 4 ? boosterCounts_[slot] : nullptr;
}

engine::Node* GameScene::boosterBadge(int slot) const {
    return slot >= 0 && slot < 4 ? boosterBadges_[slot] : nullptr;
}

UIButton* GameScene::plusButton(int slot) const {
    return slot >= 0 && slot < 4 ? plusButtons_[slot] : nullptr;
}

}  // namespace vantile
