/*
 * Asks a yes-or-no question after a won level and then leaves the play by one of three ways. Both
 * answers log their event and meet in goOn, which picks the next scene; yes first calls into the
 * platform's activity. Closing skips goOn and builds the map directly. All three share one flag,
 * which is set only when a new scene is ready to replace the running one.
 */
#include "play/RateAppPopup.h"

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "platform/Activity.h"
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
#include "ui/ads/UIWindowInterstitialScene.h"

namespace vantile {

namespace {

constexpr int kQuestionZ = 5;
constexpr int kShadowZ = 6;
constexpr float kQuestionRise = 350.0f;
// Design points between the question's last line and the content box under it.
constexpr float kQuestionGap = 70.0f;

}  // namespace

RateAppPopup* RateAppPopup::create(engine::Node* scene, const PlayRoutes& routes, int level,
                                   int unused) {
    return createAutoreleased<RateAppPopup>(scene, routes, level, unused);
}

// The routes are held by address and read again when the popup is answered, so they must stay
// alive until then.
bool RateAppPopup::initWithScene(engine::Node* /*scene*/, const PlayRoutes& routes, int level,
                                 int /*unused*/) {
    routes_ = &routes;
    Context* context = Context::getInstance();
    if (!Popup::init(context->getLangItemf(Lang::WindowLevelTitle, level + 1))) return false;
    level_ = level;
    setName(kName);
    popupparts::finishButton(dynamic_cast<UIButton*>(getChildByName("button_x")), "rate_app_close");
    screenView("rate_app");
    initLargeArea();

    const Lang::Item question = context->getLangItem(Lang::RateAppYesOrNo);
    // A language item without a positive size falls back to 60.
    UILabel* label = UILabel::create(question.text, question.size > 0 ? question.size : 60);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    // Its last line rests kQuestionGap above the content box, however many lines it has.
    engine::Vec2 at = getFrameOffset("content_pixel.png") + engine::Vec2(0, kQuestionRise);
    // The anchor moves to the label's bottom edge, so extra lines grow upwards, away from the box.
    // With the box's offset at y 100 and a height of 200, boxTop is 200 and the text's bottom edge
    // rests at 270. Without the frame, the label keeps its own anchor and the kQuestionRise
    // position.
    if (engine::SpriteFrame* box = getSpriteFrameByName("content_txt_large.png")) {
        const float boxTop =
            getFrameOffset("content_txt_large.png").y + box->getRectInPixels().size.height / 2;
        label->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        at.y = boxTop + kQuestionGap;
    }
    label->setPosition(at);
    label->setName("rate_app_question");
    addChild(label, kQuestionZ);
    addChild(createSpriteWithOffset("shadow.png"), kShadowZ);

    popupparts::finishButton(initButton(Popup::Window1of2Button,
                                        context->getLangItem(Lang::RateAppYes), [this] { yes(); }),
                             "rate_app_yes");
    popupparts::finishButton(initButton(Popup::Window2of2Button,
                                        context->getLangItem(Lang::RateAppNo), [this] { no(); }),
                             "rate_app_no");
    return true;
}

void RateAppPopup::yes() {
    if (closing_) return;
    logEvent("rate_app_yes");
    // A failed call is only logged, so the player moves on whether or not a store page opened.
    if (!platform::Activity::instance().callVoid(kRateMethod, platform::Activity::kVoidSig))
        engine::log(engine::LogLevel::Info, "PLAY: the activity has no rateApp; no store page");
    goOn();
}

void RateAppPopup::no() {
    if (closing_) return;
    logEvent("rate_app_no");
    goOn();
}

void RateAppPopup::goOn() {
    Audio::stopGameMusic();
    const int next = level_ + 1;
    // With 100 levels, winning index 98 gives next 99 and the interstitial scene; winning index 99
    // gives next 100, which is past the list, so the map is built instead.
    engine::Scene* scene = next < static_cast<int>(Level::list.size())
                               ? UIWindowInterstitialScene::createScene(routes_->screens, next)
                               : StartScene::createScene(routes_->screens, next, level_);
    if (scene == nullptr) return;  // logged by the scene; the popup stays
    // Until this point a null scene leaves the flag clear, so the buttons still answer and a later
    // press tries again.
    closing_ = true;
    engine::Director::getInstance()->replaceScene(scene);
}

void RateAppPopup::back() {
    if (closing_) return;
    Audio::stopGameMusic();
    // Goes to the map even when a next level exists, with the same arguments goOn uses after the
    // last level: for index 4, they are 5 and 4.
    StartScene* map = StartScene::createScene(routes_->screens, level_ + 1, level_);
    if (map == nullptr) return;
    closing_ = true;
    engine::Director::getInstance()->replaceScene(map);
}

}  // namespace vantile
