/*
 * Builds a popup over a running play and carries out one of two answers: leave for the map or
 * carry on with the level. Setup stores the routes and the level index, which the answers read
 * later. Both answers test and set one shared flag, so once one has taken effect the other does
 * nothing.
 */
#include "play/QuitPopup.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "play/PlayRoutes.h"
#include "play/detail/ExtraPopupParts.h"
#include "profile/Context.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/ScreenRoutes.h"
#include "ui/StartScene.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIScene.h"

namespace vantile {

namespace {

constexpr int kLifeZ = 7;
constexpr int kMinusOneZ = 8;
constexpr float kLifeScale = 0.33f;

}  // namespace

QuitPopup* QuitPopup::create(engine::Node* scene, const PlayRoutes& routes, int level) {
    return createAutoreleased<QuitPopup>(scene, routes, level);
}

// Keeps the address of the routes, not a copy, so they must outlive the popup. Level index 6 gives
// the title number 7.
bool QuitPopup::initWithScene(engine::Node* /*scene*/, const PlayRoutes& routes, int level) {
    routes_ = &routes;
    Context* context = Context::getInstance();
    if (!Popup::init(context->getLangItemf(Lang::WindowLevelTitle, level + 1))) return false;
    level_ = level;
    setName(kName);
    popupparts::finishButton(dynamic_cast<UIButton*>(getChildByName("button_x")), "quit_close");

    popupparts::addMascot(*this, level, "bored");
    // The life the play costs, and "-1" beside it, on the score line.
    const engine::Vec2 p = getFrameOffset("score_txt.png");
    // With p.x at 300, the life sits at x 375 and the "-1" at x 225, both 50 above p.y.
    engine::Sprite* life = createSprite("daily_lottery_live.png");
    life->setScale(kLifeScale * getContentScaleFactor());
    life->setPosition(engine::Vec2(p.x + 75, p.y + 50));
    life->setName("life");
    addChild(life, kLifeZ);
    UILabel* minusOne = UILabel::create(-1, 100);
    minusOne->setPosition(engine::Vec2(p.x - 75, p.y + 50));
    minusOne->setName("life_lost");
    addChild(minusOne, kMinusOneZ);

    toMapButton_ = popupparts::finishButton(
        initButton(Popup::Window1of1Button, context->getLangItem(Lang::QuitGoToMap),
                   [this] { toMap(); }),
        "quit_to_map");
    return true;
}

void QuitPopup::toMap() {
    if (closing_) return;
    logEvent("quit_confirmed", level_ + 1);
    Audio::stopGameMusic();
    StartScene* map = StartScene::createScene(routes_->screens, level_, -1);
    if (map == nullptr) return;  // the map logged why; the popup stays
    // Set only once the map exists: set earlier, a failed build would leave toMap and back
    // refusing every press.
    closing_ = true;
    engine::Director::getInstance()->replaceScene(map);
}

void QuitPopup::back() {
    if (closing_) return;
    closing_ = true;
    logEvent("quit_dont", level_ + 1);
    // level_ is read before the removal, which may drop the last reference to the popup; nothing
    // after it touches a member.
    removeFromScene();
    screenView("game");
}

}  // namespace vantile
