/*
 * Turns a single tracked touch into a selection and, on release, a callback, and keeps each item's
 * look in step with its state. The menu's listener runs from onEnter to onExit and feeds onBegan,
 * onMoved, onEnded and onCancelled, which share tracking_ and selectedItem_. They hit-test the
 * children and call selected(), unselected() and activate() on the item found. Label items answer
 * by scaling and recolouring, sprite items by switching which child image is visible. Items hold
 * their label or images as raw pointers to children, so replacing one goes through removeChild and
 * addChild.
 */
#include "engine/render/Menu.h"

#include <cassert>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"

namespace engine {

// --- MenuItem ------------------------------------------------------------------------

MenuItem::MenuItem() {
    // The align methods of Menu place items by their centres and count on this anchor.
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

MenuItem* MenuItem::create(const Callback& callback) {
    auto* m = new MenuItem();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    m->callback_ = callback;
    m->autorelease();
    return m;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its whole menu): keep it alive until it returns.
    const RefPtr<MenuItem> alive = this;
    // Runs a copy, so a callback that calls setCallback on this item does not destroy the function
    // while it is executing.
    Callback cb = callback_;
    cb(this);
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// --- MenuItemLabel -------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Label* label, const Callback& callback) {
    auto* m = new MenuItemLabel();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    m->setCallback(callback);
    m->setLabel(label);
    m->autorelease();
    return m;
}

MenuItemLabel* MenuItemLabel::create(const std::string& text, const std::string& fontFile,
                                     float fontSize, const Callback& callback) {
    return create(Label::createWithTTF(text, fontFile, fontSize), callback);
}

void MenuItemLabel::fitToLabel() {
    if (!label_) return;
    Size s = label_->getContentSize();
    s.width *= label_->getScaleX();
    s.height *= label_->getScaleY();
    setContentSize(s);
    label_->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
}

void MenuItemLabel::setLabel(Label* label) {
    if (label_) removeChild(label_);
    label_ = label;
    if (!label_) return;
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(label_);
    // The label's colour at this moment is what setEnabled(true) later restores.
    enabledColor_ = label_->getColor();
    fitToLabel();
}

void MenuItemLabel::setString(const std::string& text) {
    if (!label_) return;
    label_->setString(text);
    fitToLabel();
}

std::string MenuItemLabel::getDisplayedText() const {
    return label_ ? label_->getString() : "";
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    // The scale is saved only on the first call. Saving it again while selected would compound the
    // growth, from 1.1 to 1.21, and unselected() would restore the wrong size.
    if (!isSelected()) baseScale_ = getScale();
    MenuItem::selected();
    setScale(baseScale_ * 1.1f);
}

void MenuItemLabel::unselected() {
    // Without a preceding selected(), baseScale_ may be out of date, and restoring it would
    // overwrite the item's current scale.
    if (!isSelected()) return;
    MenuItem::unselected();
    setScale(baseScale_);
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    if (label_) label_->setColor(enabled ? enabledColor_ : disabledColor_);
    MenuItem::setEnabled(enabled);
}

// --- MenuItemSprite ------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selectedImage, Node* disabled,
                                       const Callback& callback) {
    auto* m = new MenuItemSprite();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    m->setCallback(callback);
    m->setNormalImage(normal);
    m->setSelectedImage(selectedImage);
    m->setDisabledImage(disabled);
    m->autorelease();
    return m;
}

// Swaps the child held in one of the three image slots; slot is a reference, so the member itself
// is updated. Passing the image already in place does nothing, which avoids removing and re-adding
// the same node. A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (slot == image) return;
    if (slot) removeChild(slot);
    slot = image;
    if (!image) return;
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    addChild(image, z);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // Only the normal image sets the item's size, and so its touch area; the other two images may
    // differ in size without changing it.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image, 1);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 2);
    updateImages();
}

// Shows one image and hides the rest. Disabled wins over selected, and a state with no image of
// its own falls back to the normal one. Here selected_ is the image node; the state flag of the
// base class is read through isSelected(). Has to run after each change of state or image.
void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    if (!isEnabled()) {
        if (disabled_) shown = disabled_;
    } else if (isSelected() && selected_) {
        shown = selected_;
    }
    for (Node* n : {normal_, selected_, disabled_}) {
        if (n) n->setVisible(n == shown);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// --- Menu ----------------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (!m->init()) {
        delete m;
        return nullptr;
    }
    for (MenuItem* item : items) {
        // Null entries are skipped.
        if (item) m->addChild(item);
    }
    m->autorelease();
    return m;
}

bool Menu::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Menu::~Menu() = default;

void Menu::addChild(Node* child) {
    addChild(child, child ? child->getLocalZOrder() : 0);
}
void Menu::addChild(Node* child, int localZOrder) {
    // A null child passes the check and goes on to Node. The check exists only in builds with
    // asserts on.
    assert((!child || dynamic_cast<MenuItem*>(child)) && "Menu: only MenuItems can be added");
    Node::addChild(child, localZOrder);
}
void Menu::addChild(Node* child, int localZOrder, const std::string& name) {
    assert((!child || dynamic_cast<MenuItem*>(child)) && "Menu: only MenuItems can be added");
    Node::addChild(child, localZOrder, name);
}
void Menu::addChild(Node* child, int localZOrder, int tag) {
    assert((!child || dynamic_cast<MenuItem*>(child)) && "Menu: only MenuItems can be added");
    Node::addChild(child, localZOrder, tag);
}

void Menu::setAnchorPoint(const Vec2&) {
    // A menu's anchor never moves it: its node space stays its parent's.
    Node::setAnchorPoint(Vec2(0, 0));
}

// Stacks the items downwards in child order, using scaled heights. Two items 40 high with padding
// 5 give a total of 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
void Menu::alignItemsVertically(float padding) {
    // Starting one padding below zero cancels the extra gap the loop adds, as n items have n - 1
    // gaps.
    float total = -padding;
    for (Node* c : getChildren()) total += c->getContentSize().height * c->getScaleY() + padding;
    float y = total * 0.5f;
    for (Node* c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0, y - h * 0.5f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float total = -padding;
    for (Node* c : getChildren()) total += c->getContentSize().width * c->getScaleX() + padding;
    float x = -total * 0.5f;
    for (Node* c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w * 0.5f, 0));
        x += w + padding;
    }
}

MenuItem* Menu::getItemForTouch(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // Goes from the last child to the first, so where items overlap the later one in the list gets
    // the touch. Points exactly on an edge count as inside.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 p = item->convertToNodeSpace(worldPoint);
        const Size& s = item->getContentSize();
        if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) return item;
    }
    return nullptr;
}

bool Menu::insideScrollView() const {
    return ScrollView::isInsideOne(this);
}

bool Menu::onBegan(Touch* touch) {
    // A second finger is refused while one is tracked, since there is only one selectedItem_.
    if (tracking_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (!item) return false;
    selectedItem_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::onMoved(Touch* touch) {
    if (!tracking_) return;
    if (insideScrollView() && touch->getLocation().distance(touch->getStartLocation()) > kTapSlop) {
        // Clears tracking_, so later moves and the release of this touch are ignored and no item
        // is activated.
        onCancelled();
        return;
    }
    // This may be null when the finger is off every item. Tracking goes on, so sliding back onto
    // an item selects it again, while lifting outside activates nothing.
    MenuItem* item = getItemForTouch(touch->getLocation());
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onEnded(Touch*) {
    if (!tracking_) return;
    // The state is cleared before the callback runs, because the callback may remove the menu or
    // an item and so re-enter onExit and onCancelled. The item is also unselected first, as it may
    // be gone once activate() returns.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onCancelled() {
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    if (touch_.isActive()) return;
    // Inside a scroll view the view must see the drag too, so the menu does not swallow.
    EventListenerTouchOneByOne* l = touch_.start(this, !insideScrollView());
    l->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    l->onTouchEnded = [this](Touch* t, Event*) { onEnded(t); };
    l->onTouchCancelled = [this](Touch*, Event*) { onCancelled(); };
}

void Menu::onExit() {
    touch_.stop();
    // Returns a still selected item to its normal look and forgets the touch, so the menu can
    // track a new one after it enters a scene again.
    onCancelled();
    Node::onExit();
}

}  // namespace engine
