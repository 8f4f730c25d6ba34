/*
 * Gives the player a way on when the board has been reshuffled too often: resume the play, or,
 * depending on the lives left, replay the level or go to the map. The answers share the closing_
 * flag, which is set once an answer is sure to take effect and makes later presses do nothing.
 * Going back counts as resuming.
 */
#include "play/TooManyShufflePopup.h"

#include "engine/core/Director.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "play/detail/ExtraPopupParts.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/ScreenRoutes.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UIScene.h"

namespace vantile {

TooManyShufflePopup* TooManyShufflePopup::create(engine::Node* scene, const PlayRoutes& routes,
                                                 int level) {
    return createAutoreleased<TooManyShufflePopup>(scene, routes, level);
}

bool TooManyShufflePopup::initWithScene(engine::Node* /*scene*/, const PlayRoutes& routes,
                                        int level) {
    routes_ = &routes;
    Context* context = Context::getInstance();
    // The index is 0-based and the title 1-based, so index 0 shows level 1.
    if (!Popup::init(context->getLangItemf(Lang::WindowLevelTitle, level + 1))) return false;
    level_ = level;
    setName(kName);
    popupparts::finishButton(dynamic_cast<UIButton*>(getChildByName("button_x")), "shuffle_close");
    screenView("too_many_shuffle");
    popupparts::addMascot(*this, level, "lose");

    popupparts::finishButton(
        initButton(Popup::Window1of2Button, context->getLangItem(Lang::TooManyShuffleKeepTrying),
                   [this] { keepTrying(); }),
        "shuffle_keep_trying");
    // Lives are read once, while the popup is built; the second button's text, name and action are
    // chosen together and do not follow a later change.
    if (context->getLives() < 1) {
        popupparts::finishButton(initButton(Popup::Window2of2Button,
                                            context->getLangItem(Lang::TooManyShuffleNoMoreLives),
                                            [this] { noMoreLives(); }),
                                 "shuffle_no_more_lives");
    } else {
        popupparts::finishButton(
            initButton(Popup::Window2of2Button, context->getLangItem(Lang::TooManyShufflePlayAgain),
                       [this] { playAgain(); }),
            "shuffle_play_again");
    }
    return true;
}

void TooManyShufflePopup::keepTrying() {
    if (closing_) return;
    closing_ = true;
    // The flag is already set here, and no member is used after the removal.
    removeFromScene();
    screenView("game");
}

void TooManyShufflePopup::playAgain() {
    if (closing_) return;
    // The new scene is built before closing_ is set, so after a failure both buttons still answer.
    GameScene* again = GameScene::createScene(*routes_, level_);
    if (again == nullptr) return;  // the scene logged why; the popup stays
    closing_ = true;
    engine::Director::getInstance()->replaceScene(again);
}

void TooManyShufflePopup::noMoreLives() {
    if (closing_) return;
    Audio::stopGameMusic();
    StartScene* map = StartScene::createScene(routes_->screens, level_, -1);
    if (map == nullptr) return;  // the map logged why; the popup stays
    // Set only when the map exists, for the same reason as in playAgain.
    closing_ = true;
    engine::Director::getInstance()->replaceScene(map);
}

void TooManyShufflePopup::back() {
    keepTrying();
}

}  // namespace vantile
