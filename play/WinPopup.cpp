/*
 * Shows the result of a won level and leads on from it. Building stores the scene, level and
 * score, then lays out the mascot, stars and score, whose entrances are staggered by delays. The
 * two ways out, next and back, share leaving_, which is set only when there is somewhere to go, so
 * a scene that cannot be built leaves the popup usable. Next may first hand over to the rate
 * prompt, depending on a count kept in the player's context.
 */
#include "play/WinPopup.h"

#include <string>
#include <utility>

#include "board/Level.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "play/PlayRoutes.h"
#include "play/detail/ButtonTitles.h"
#include "profile/Context.h"
#include "profile/Scores.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/Pulsing.h"
#include "ui/ScreenRoutes.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIScene.h"
#include "ui/ads/UIWindowInterstitialScene.h"

namespace vantile {

namespace {

// Child order within the popup, low to high: the shadow goes above the mascot, the stars above
// their frame and the score above them all.
constexpr int kMascotZ = 5;
constexpr int kShadowZ = 6;
constexpr int kStarsFrameZ = 7;
constexpr int kStarZ = 8;
constexpr int kScoreZ = 9;
constexpr float kPulse = 1.05f;
constexpr float kStarStep = 0.6f;  // seconds between two stars
const char* const kStarFrames[3] = {"window_star_1.png", "window_star_2.png", "window_star_3.png"};
const char* const kStarSounds[3] = {"star1", "star2", "star3"};

// The level of the list an index plays (an index past the list wraps round), or null.
const Level* levelOf(int index) {
    const int count = static_cast<int>(Level::list.size());
    if (count == 0) return nullptr;
    // The remainder of a negative index is negative in C++, hence the added count: with 100
    // levels, index 102 gives 2 and index -1 gives 99.
    return &Level::list[static_cast<std::size_t>(((index % count) + count) % count)];
}

}  // namespace

WinPopup* WinPopup::create(engine::Node* scene, const PlayRoutes& routes, int level, int score) {
    return createAutoreleased<WinPopup>(scene, routes, level, score);
}

bool WinPopup::initWithScene(engine::Node* scene, const PlayRoutes& routes, int level, int score) {
    routes_ = &routes;
    Context* context = Context::getInstance();
    if (!Popup::init(context->getLangItemf(Lang::WindowLevelTitle, level + 1))) return false;
    setName("win_popup");
    // These must be set before initContent, which reads the level and the score.
    scene_ = scene;
    level_ = level;
    score_ = score;
    // Counted after the base init has succeeded, so a popup that could not be built does not
    // count.
    context->incrementForInterstitial();
    initLargeArea();
    UIButton* next = initButton(Popup::Window1of1Button, context->getLangItem(Lang::WinPlayNext),
                                [this] { this->next(); });
    next->setName("win_next");
    detail::openTitleLines(next);
    pulsing(next, kPulse);
    if (auto* close = getChildByName("button_x")) close->setName("win_close");
    initContent();
    return true;
}

void WinPopup::initContent() {
    const engine::Vec2 centre = getFrameOffset("content_pixel.png");
    if (const Level* level = levelOf(level_)) {
        const std::string base = "animations/space_" + level->space + "_export_small";
        auto* mascot =
            engine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
        // A mascot that cannot be loaded is left out; the rest of the popup is still built.
        if (mascot != nullptr) {
            mascot->setMix("idle", "happy", 0.5f);
            mascot->setMix("happy", "idle", 0.5f);
            // Idle is queued on the same track behind happy, and the mixes above blend the change
            // over half a second.
            mascot->setAnimation(0, "happy", true);
            mascot->addAnimation(0, "idle", true);
            mascot->setPosition(centre);
            mascot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            mascot->setName("win_mascot");
            addChild(mascot, kMascotZ);
        }
    }
    addChild(createSpriteWithOffset("shadow.png"), kShadowZ);
    addChild(createSpriteWithOffset("stars_frame.png"), kStarsFrameZ);

    // getScoreStars is given the 1-based level number. The loop stops at three, the size of the
    // frame and sound tables; three stars start at 0, 0.6 and 1.2 seconds.
    const int stars = getScoreStars(level_ + 1, score_);
    for (int i = 0; i < stars && i < 3; ++i) addStar(i, kStarStep * static_cast<float>(i));

    UILabel* score = UILabel::create(score_, kScoreSize);
    score->setPosition(getFrameOffset("score_txt.png"));
    score->setOpacity(0);
    score->setName("win_score");
    // After 0.75 seconds the score fades in over 0.25 while it doubles in 0.13 and halves in 0.12.
    // The two steps together last as long as the fade, and 2.0 times 0.5 brings it back to its own
    // size.
    score->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.75f),
        engine::Spawn::create(engine::FadeIn::create(0.25f),
                              engine::Sequence::create(engine::ScaleBy::create(0.13f, 2.0f),
                                                       engine::ScaleBy::create(0.12f, 0.5f)))));
    addChild(score, kScoreZ);
}

void WinPopup::addStar(int i, float delay) {
    engine::Sprite* star = createSpriteWithOffset(kStarFrames[i]);
    // Starts at twice the final size; the ScaleBy of 0.5 below brings it down to the content scale
    // factor. A change to one factor needs the matching change to the other.
    star->setScale(2.0f * getContentScaleFactor());
    star->setOpacity(0);
    star->setName("win_star_" + std::to_string(i + 1));
    addChild(star, kStarZ);
    const std::string sound = kStarSounds[i];
    auto* comeIn = engine::Spawn::create(
        engine::FadeIn::create(0.6f),
        engine::EaseElasticOut::create(engine::ScaleBy::create(0.6f, 0.5f), 0.3f));
    // The first star needs no delay, so its sound plays during the build itself.
    if (delay <= 0.0f) {
        Audio::play(sound);
        star->runAction(comeIn);
        return;
    }
    // The sound name is captured by value because the callback runs after this method has
    // returned.
    star->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([sound] { Audio::play(sound); }),
        comeIn));
}

// Takes the 0-based index, so case 8 is level 9. A player whose rated count is 0 is asked there;
// the count is then 1, which is no longer below the threshold, and winning that level again does
// not ask.
int WinPopup::rateThreshold(int level) {
    switch (level) {
        case 8:
            return 1;
        case 16:
            return 2;
        case 30:
            return 3;
        case 56:
            return 4;
        default:
            return 0;
    }
}

void WinPopup::next() {
    if (leaving_) return;
    logEvent("win_play_next", level_ + 1);
    Context* context = Context::getInstance();
    const int threshold = rateThreshold(level_);
    // Without a rateApp route the count stays as it is and the player goes straight on to the next
    // scene.
    if (context->rated < threshold) {
        if (routes_->rateApp) {
            leaving_ = true;
            // The count is raised and the context updated before the prompt opens, so the prompt
            // counts as shown whatever the player answers.
            ++context->rated;
            context->update();
            removeFromScene();
            routes_->rateApp(scene_, level_);
            return;
        }
        engine::log(engine::LogLevel::Warn, "PLAY: no rate-app popup yet after level %d",
                    level_ + 1);
    }
    const int next = level_ + 1;
    // With 100 levels, winning index 98 leads to the scene before index 99, while winning index 99
    // leads to the map.
    engine::Scene* scene = next < static_cast<int>(Level::list.size())
                               ? UIWindowInterstitialScene::createScene(routes_->screens, next)
                               : StartScene::createScene(routes_->screens, next, level_);
    if (scene == nullptr) {
        engine::log(engine::LogLevel::Warn, "PLAY: the way to level %d cannot be built", next + 1);
        return;
    }
    leaving_ = true;
    // The music stops only after the scene has been built; when that fails, it plays on under the
    // popup.
    Audio::stopGameMusic();
    engine::Director::getInstance()->replaceScene(scene);
}

void WinPopup::back() {
    if (leaving_) return;
    logEvent("win_go_to_map", level_ + 1);
    // Goes to the map without touching the rate count, so a prompt that is due stays due.
    StartScene* map = StartScene::createScene(routes_->screens, level_ + 1, level_);
    if (map == nullptr) {
        engine::log(engine::LogLevel::Warn, "PLAY: the map cannot be built; staying here");
        return;
    }
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(map);
    Audio::stopGameMusic();
}

}  // namespace vantile
