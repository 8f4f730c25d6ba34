/*
 * Builds a popup's window, close button and dimming layer in init, then animates the whole node
 * into and out of a scene. init leaves the dimming panel unattached in apla_; addToScene places it
 * beside the popup as a sibling one z below, and removeFromScene detaches it at once while the
 * popup slides out. Having a parent is what marks a popup as shown, so both calls test getParent
 * first.
 */
#include "ui/Popup.h"

#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/render/Panel.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/Audio.h"
#include "ui/UIButton.h"
#include "ui/UICaches.h"
#include "ui/UILabel.h"
#include "ui/detail/Window.h"

namespace vantile {

const std::string Popup::Window1of1Button = "button_1";
const std::string Popup::Window1of2Button = "button_2";
const std::string Popup::Window2of2Button = "button_3";
const std::string Popup::WindowBottomButton = "button_4";

void Popup::addToScene(engine::Node* scene) {
    if (getParent()) {
        engine::log(engine::LogLevel::Warn, "UI: popup already shown");
        return;
    }
    scene->addChild(this, kPopupZ);
    // Read before the stretch below, since it is the value the elastic scale returns to: with a
    // scale of 1 the popup starts at 1.25 vertically and settles at 1.
    const float scale = getScale();
    setPosition(engine::Vec2(0.0f, kDesignHeight));
    setScaleY(scale * 1.25f);
    runAction(engine::Spawn::create(
        engine::MoveTo::create(0.2f, engine::Vec2(0.0f, 0.0f)),
        engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, scale), 0.3f)));
    if (apla_) {
        if (apla_->getParent()) apla_->removeFromParent();
        scene->addChild(apla_, kDimmingZ);
    }
}

void Popup::removeFromScene() {
    if (!getParent()) return;
    // The parent stays set for the 0.2 s of the slide, so an addToScene during that time is
    // refused as already shown.
    runAction(
        engine::Sequence::create(engine::MoveBy::create(0.2f, engine::Vec2(0.0f, -kDesignHeight)),
                                 engine::RemoveSelf::create()));
    if (apla_ && apla_->getParent()) apla_->removeFromParent();
}

UIButton* Popup::initButton(const std::string& name, const Lang::Item& title,
                            std::function<void()> callback) {
    UIButton* button = createButton(name, title, std::move(callback));
    addChild(button, 3);
    return button;
}

bool Popup::init(const Lang::Item& title) {
    if (!engine::Node::init()) return false;
    initWindow(title);
    initBack();
    initApla();
    return true;
}

UILabel* Popup::initWindow(const Lang::Item& title) {
    UILabel* label =
        detail::addWindowWithTitle(*this, this, title.text, static_cast<float>(title.size));
    const float scale = label->getScale();
    // The title shrinks before its delayed pop and the saved scale is the target: a scale of 1
    // starts near 0.952 and ends at 1.
    label->setScale(scale / 1.05f);
    label->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f),
        engine::EaseElasticOut::create(engine::ScaleTo::create(3.0f, scale), 0.3f)));
    return label;
}

engine::Sprite* Popup::initLargeArea() {
    engine::Sprite* sprite = createSprite("window_large.png");
    sprite->setPosition(kDesignCentre);
    sprite->setScale(getContentScaleFactor());
    addChild(sprite, 2);
    return sprite;
}

UIButton* Popup::initBack() {
    std::optional<engine::Vec2>& slot = UICaches::get().popupBackButton;
    engine::Vec2 position;
    if (slot) {
        position = *slot;
    } else {
        position = getFrameOffset("button_x.png");
        (void)getFrameOffset("button_x_down.png");
        // The offset is cached only once the frame is really loaded, so a lookup made too early
        // does not fix a wrong place for later popups.
        if (engine::SpriteFrameCache::getInstance()->findSpriteFrame("button_x.png"))
            slot = position;
    }
    UIButton* button = UIButton::createWithFrameNames("button_x.png", "button_x_down.png");
    button->setScale(getContentScaleFactor());
    button->setPosition(position);
    button->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::Began) {
            Audio::playButtonDown();
        } else if (type == engine::Button::TouchEventType::Ended) {
            back();
        }
    });
    button->setName("button_x");
    addChild(button, 3);
    return button;
}

void Popup::initApla() {
    engine::Panel* panel = engine::Panel::create();
    panel->setPosition(engine::Vec2(0.0f, 0.0f));
    panel->setContentSize(engine::Size(kDesignWidth, kDesignHeight));
    panel->setTouchEnabled(true);
    panel->setBackgroundColor(engine::Color3B(0, 0, 0), 192);
    panel->setBackgroundEnabled(true);
    // The reference held here keeps the panel alive while it has no parent, before the popup is
    // shown and after it is hidden.
    apla_ = panel;
}

}  // namespace vantile
