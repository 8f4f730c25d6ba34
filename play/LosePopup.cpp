/*
 * Builds the popup of a lost play and turns its buttons into ways on: more moves after a video, a
 * new play, or the map. Two flags keep those ways apart. waitingForVideo_ is set when a video is
 * asked for and cleared by its first answer, and while it holds the button handlers do nothing;
 * leaving_ is set once a way out is certain, and from then on they stay dead. The video answers
 * through a callback that may come late, so videoDone checks again where the popup stands before
 * it touches the play.
 */
#include "play/LosePopup.h"

#include <string>

#include "board/Level.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "play/detail/ButtonTitles.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/LivesPopup.h"
#include "ui/Pulsing.h"
#include "ui/ScreenRoutes.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UIScene.h"
#include "ui/ads/WatchAd.h"

namespace vantile {

namespace {

constexpr int kMascotZ = 5;
constexpr int kShadowZ = 6;
constexpr float kPulse = 1.05f;

}  // namespace

LosePopup* LosePopup::create(engine::Node* scene, const PlayRoutes& routes, int level,
                             GameScene* game) {
    return createAutoreleased<LosePopup>(scene, routes, level, game);
}

bool LosePopup::initWithScene(engine::Node* /*scene*/, const PlayRoutes& routes, int level,
                              GameScene* game) {
    // Only the address is kept, so the routes must outlive the popup.
    routes_ = &routes;
    Context* context = Context::getInstance();
    if (!Popup::init(context->getLangItemf(Lang::WindowLevelTitle, level + 1))) return false;
    setName("lose_popup");
    level_ = level;
    game_ = game;
    initLargeArea();
    initContent();

    // The offer: only on the first loss of the play, and not while its cool-down runs.
    const int losses = game_ != nullptr ? game_->losses() : 0;
    // A popup without a play never offers the video, since there would be nothing to give the
    // moves to.
    if (game_ != nullptr && losses <= 1 && context->waitForAdMovesAvailable() == 0) {
        watchAdButton_ =
            initButton(Popup::Window1of2Button, context->getLangItem(Lang::LoseWatchAdFor7Moves),
                       [this] { watchAd(); });
        watchAdButton_->setName("lose_watch_ad");
        detail::openTitleLines(watchAdButton_);
        pulsing(watchAdButton_, kPulse);
    }
    UIButton* second = nullptr;
    if (context->getLives() < 1) {
        second = initButton(Popup::Window2of2Button, context->getLangItem(Lang::LoseNoMoreLives),
                            [this] { noLives(); });
        second->setName("lose_no_lives");
        screenView("lose_no_more_lives");
    } else {
        second = initButton(Popup::Window2of2Button, context->getLangItem(Lang::LosePlayAgain),
                            [this] { playAgain(); });
        second->setName("lose_play_again");
        screenView("lose_play_again");
    }
    detail::openTitleLines(second);
    if (auto* close = getChildByName("button_x")) close->setName("lose_close");
    return true;
}

void LosePopup::initContent() {
    const int count = static_cast<int>(Level::list.size());
    if (count > 0) {
        // Wraps the index into the list, negative ones too: with 10 levels, 12 gives 2, and -1
        // gives -1, then 9, then 9.
        const Level& level =
            Level::list[static_cast<std::size_t>(((level_ % count) + count) % count)];
        const std::string base = "animations/space_" + level.space + "_export_small";
        auto* mascot =
            engine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
        if (mascot != nullptr) {
            mascot->setAnimation(0, "lose", true);
            mascot->setPosition(getFrameOffset("content_pixel.png"));
            mascot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            mascot->setName("lose_mascot");
            addChild(mascot, kMascotZ);
        }
    }
    addChild(createSpriteWithOffset("shadow.png"), kShadowZ);
}

void LosePopup::watchAd() {
    // The method is public, so the visibility check also stops a direct call once the offer has
    // been withdrawn.
    if (leaving_ || waitingForVideo_ || watchAdButton_ == nullptr || !watchAdButton_->isVisible())
        return;
    logEvent("lose_go_to_ad", level_ + 1);
    Audio::stopGameMusic();
    ++videoAttempts_;
    // Set before the flow starts, since videoDone ignores an answer that finds it false, even one
    // given during the call.
    waitingForVideo_ = true;
    const double startedAt = engine::now();
    // The popup stays alive until the flow has answered, whatever happens meanwhile; the
    // answer then decides from where the play stands.
    const engine::RefPtr<LosePopup> self = this;
    watchAdMoves([self, startedAt](bool watched) { self->videoDone(watched, startedAt); });
}

void LosePopup::videoDone(bool watched, double startedAt) {
    if (!waitingForVideo_) {
        engine::log(engine::LogLevel::Warn, "PLAY: a second answer of the moves video ignored");
        return;
    }
    waitingForVideo_ = false;
    // Comes before the checks below, so an unwatched video or one answered after the play was left
    // is reported too.
    Context::getInstance()->adMovesWatched();
    // The play is still there only while the popup is shown in it and nobody chose to leave.
    const bool playGoesOn = !leaving_ && game_ != nullptr && getParent() == game_;
    if (playGoesOn) Audio::playGameMusic();
    if (watched && playGoesOn) {
        logEventTime("ad_moves_watched", engine::now() - startedAt);
        leaving_ = true;
        game_->backInGame(kExtraMoves);
        removeFromScene();
        screenView("game");
        return;
    }
    if (watched) {
        engine::log(engine::LogLevel::Warn, "PLAY: the moves video came after the play was left");
        return;
    }
    // The first failure finds the count at 1 and keeps the button; the second finds 2, ends the
    // pulse and hides it.
    if (videoAttempts_ > 1 && watchAdButton_ != nullptr) {
        watchAdButton_->stopAllActions();
        watchAdButton_->setVisible(false);
    }
    logEventTime("ad_moves_not_watched", engine::now() - startedAt);
}

void LosePopup::playAgain() {
    if (leaving_ || waitingForVideo_) return;
    logEvent("lose_go_again", level_ + 1);
    // The lost play ends (its result and record) before the next one starts.
    if (game_ != nullptr) game_->endPlay();
    GameScene* again = GameScene::createScene(*routes_, level_);
    if (again == nullptr) {
        engine::log(engine::LogLevel::Warn, "PLAY: level %d cannot be started again", level_ + 1);
        return;
    }
    // Set only once the new scene exists, so after a failed build the buttons still respond.
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(again);
}

// The map is built first: when that fails, the play is not ended, the music is not touched and
// leaving_ stays false. The map is returned so that noLives can put a popup on it.
StartScene* LosePopup::leaveForMap() {
    StartScene* map = StartScene::createScene(routes_->screens, level_, -1);
    if (map == nullptr) {
        engine::log(engine::LogLevel::Warn, "PLAY: the map cannot be built; staying here");
        return nullptr;
    }
    leaving_ = true;
    if (game_ != nullptr) game_->endPlay();
    Audio::stopGameMusic();
    engine::Director::getInstance()->replaceScene(map);
    return map;
}

void LosePopup::noLives() {
    if (leaving_ || waitingForVideo_) return;
    logEvent("lose_no_lives", level_ + 1);
    // Without a life the next stop is the lives popup, over the map.
    if (StartScene* map = leaveForMap()) {
        // The map has already been sent to replace the play, so a lives popup that cannot be built
        // still leaves the player there.
        if (LivesPopup* lives = LivesPopup::create(map, routes_->screens)) lives->addToScene(map);
    }
}

void LosePopup::back() {
    if (leaving_ || waitingForVideo_) return;
    logEvent("lose_go_to_map", level_ + 1);
    leaveForMap();
}

}  // namespace vantile
