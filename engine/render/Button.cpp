/*
 * Turns touches into button states and callbacks, and shows the one image that fits the state. The
 * listener registered in onEnter leads to began, moved, then ended or cancelled; tracking_ means a
 * touch is held, pressed_ that the button counts as held down. The handlers change state and
 * images before they call fire, so callbacks see the new state. The title label is made when first
 * needed.
 */
#include "engine/render/Button.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
Sprite* makeImage(const std::string& name, Button::ImageSource source) {
    if (name.empty()) return nullptr;
    return source == Button::ImageSource::Frame ? Sprite::createWithSpriteFrameName(name)
                                                : Sprite::create(name);
}
}  // namespace

Button::Button() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, ImageSource source) {
    // The normal image is made first, so a missing one ends the call before any button exists.
    Sprite* n = makeImage(normal, source);
    if (!n) return nullptr;
    auto* b = new Button();
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    b->normal_ = n;
    b->pressedImage_ = makeImage(pressed, source);
    b->disabledImage_ = makeImage(disabled, source);
    // The normal image alone sets the button's size; the others are centred in it and not scaled.
    b->setContentSize(n->getContentSize());
    const Size& s = b->getContentSize();
    int z = 0;
    for (Sprite* img : {b->normal_, b->pressedImage_, b->disabledImage_}) {
        if (!img) continue;
        img->setAnchorPoint(Vec2(0.5f, 0.5f));
        img->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
        // Only images that exist take a z value, so these run from 0 to 2 at most and stay below
        // the title at 10.
        b->addChild(img, z++);
    }
    b->updateImages();
    b->autorelease();
    return b;
}

Button::~Button() = default;

void Button::updateImages() {
    // The normal image stands in whenever the state has no image of its own.
    Sprite* shown = normal_;
    if (!enabled_ && disabledImage_) {
        shown = disabledImage_;
    } else if (enabled_ && pressed_ && pressedImage_) {
        shown = pressedImage_;
    }
    for (Sprite* s : {normal_, pressedImage_, disabledImage_}) {
        if (s) s->setVisible(s == shown);
    }
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) pressed_ = false;
    updateImages();
}

void Button::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (touch_.isActive()) touch_.get()->setSwallowTouches(swallow);
}

Label* Button::getTitleLabel() {
    if (!title_) {
        title_ = Label::createWithTTF("", titleFont_, titleSize_, Size::kZero,
                                      TextHAlignment::Center, TextVAlignment::Center);
        addChild(title_, 10);
        layoutTitle();
    }
    return title_;
}

void Button::layoutTitle() {
    if (!title_) return;
    const Size& s = getContentSize();
    title_->setAnchorPoint(Vec2(0.5f, 0.5f));
    title_->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
}

void Button::setTitleText(const std::string& text) {
    getTitleLabel()->setString(text);
}
std::string Button::getTitleText() const {
    return title_ ? title_->getString() : "";
}
std::string Button::getDisplayedText() const {
    return getTitleText();
}

void Button::setTitleFontName(const std::string& fontFile) {
    // Stored before the label is asked for, so that a label created by this call already starts
    // with the font. An existing label gets it from the setter.
    titleFont_ = fontFile;
    getTitleLabel()->setFontFile(fontFile);
}
std::string Button::getTitleFontName() const {
    return titleFont_;
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    getTitleLabel()->setFontSize(size);
}
float Button::getTitleFontSize() const {
    // The size may have been changed on the label itself, so an existing label is asked first.
    return title_ ? title_->getFontSize() : titleSize_;
}

void Button::setTitleColor(const Color3B& color) {
    getTitleLabel()->setColor(color);
}

void Button::setTitleAlignment(TextHAlignment h) {
    getTitleLabel()->setHorizontalAlignment(h);
}
void Button::setTitleAlignment(TextHAlignment h, TextVAlignment v) {
    getTitleLabel()->setAlignment(h, v);
}

bool Button::hitTest(const Vec2& worldPoint) const {
    // Testing in node space lets the node's own transform count. The edges are included: on a 100
    // x 40 button (100, 40) hits and (101, 20) misses.
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

void Button::fire(TouchEventType type) {
    // A callback may remove the button; keep it alive until the callbacks return.
    const RefPtr<Button> alive = this;
    if (touchCallback_) {
        // The copy keeps the function alive while it runs, even if the callback installs another
        // listener on this button.
        TouchCallback cb = touchCallback_;
        cb(this, type);
    }
    // Runs after the touch callback, so a click callback set there is already used for this tap.
    if (type == TouchEventType::Ended && click_) {
        auto cb = click_;
        cb(this);
    }
}

bool Button::onBegan(Touch* touch) {
    // While one touch is held, a second one is refused here and the state of the first stays as it
    // is.
    if (tracking_ || !enabled_ || !touchEnabled_ || !isVisibleInTree()) return false;
    if (!hitTest(touch->getLocation())) return false;
    tracking_ = true;
    pressed_ = true;
    updateImages();
    fire(TouchEventType::Began);
    return true;
}

void Button::onMoved(Touch* touch) {
    if (!tracking_) return;
    bool inside = hitTest(touch->getLocation());
    // Images change only when the touch crosses the edge, but Moved is reported for each move,
    // inside or outside.
    if (inside != pressed_) {
        pressed_ = inside;
        updateImages();
    }
    fire(TouchEventType::Moved);
}

void Button::onEnded(Touch* touch) {
    if (!tracking_) return;
    // Cleared before fire: if the callback removes the button, onExit calls onCancelled, which
    // then returns at once and sends no Canceled after the Ended.
    tracking_ = false;
    pressed_ = false;
    updateImages();
    bool inside = hitTest(touch->getLocation());
    fire(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Button::onCancelled() {
    if (!tracking_) return;
    tracking_ = false;
    pressed_ = false;
    updateImages();
    fire(TouchEventType::Canceled);
}

void Button::onEnter() {
    Node::onEnter();
    if (touch_.isActive()) return;
    // Inside a scroll view the view must see the drag too.
    EventListenerTouchOneByOne* l = touch_.start(this, swallow_ && !ScrollView::isInsideOne(this));
    l->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    l->onTouchEnded = [this](Touch* t, Event*) { onEnded(t); };
    l->onTouchCancelled = [this](Touch*, Event*) { onCancelled(); };
}

void Button::onExit() {
    touch_.stop();
    // A touch still held when the button leaves the scene is reported as Canceled, so listeners do
    // not wait for an end. Without a held touch this does nothing.
    onCancelled();
    Node::onExit();
}

}  // namespace engine
