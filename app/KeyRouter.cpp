/*
 * Two keyboard listeners at fixed priorities enclose the scenes' own handling. The early one
 * swallows key presses while something covers the screen and turns Escape into the popup's back();
 * the late one turns an Escape nobody stopped into a call of the scene's home or close callback.
 * Both ask the director for the running scene at the moment of the key, so nothing here has to
 * follow scene changes. The callbacks capture this, so the destructor takes the listeners out of
 * the dispatcher.
 */
#include "app/KeyRouter.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "ui/Popup.h"
#include "ui/UIWindowScene.h"

namespace vantile {

namespace {

// The last popup in drawing order whose dimming layer is in the scene (a popup sliding out
// has let its dimming layer go already).
void findShown(engine::Node* node, Popup*& found) {
    // A hidden node hides its whole subtree, so a popup below it does not count.
    if (!node->isVisible()) return;
    if (auto* popup = dynamic_cast<Popup*>(node)) {
        const engine::Panel* apla = popup->getApla();
        if (apla != nullptr && apla->getParent() != nullptr) found = popup;
    }
    // The walk goes on after a match: a later popup overwrites an earlier one.
    for (const auto& child : node->getChildren()) findShown(child.get(), found);
}

// The scene's own button of that name, when it shows.
bool shows(const engine::Scene* scene, const char* name) {
    const engine::Node* button = scene->getChildByName(name);
    return button != nullptr && button->isVisible();
}

}  // namespace

KeyRouter::KeyRouter(std::function<bool()> covered) : covered_(std::move(covered)) {}

KeyRouter::~KeyRouter() {
    stop();
}

void KeyRouter::start() {
    // A second start() without this would leave the old pair registered, and one Escape would act
    // twice.
    stop();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    first_ = engine::EventListenerKeyboard::create();
    first_->onKeyPressed = [this](engine::KeyCode key, engine::EventKeyboard* event) {
        first(key, event);
    };
    dispatcher->addEventListenerWithFixedPriority(first_, kFirstPriority);
    last_ = engine::EventListenerKeyboard::create();
    last_->onKeyPressed = [this](engine::KeyCode key, engine::EventKeyboard* event) {
        last(key, event);
    };
    dispatcher->addEventListenerWithFixedPriority(last_, kLastPriority);
}

void KeyRouter::stop() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (first_) dispatcher->removeEventListener(first_);
    if (last_) dispatcher->removeEventListener(last_);
    first_.reset();
    last_.reset();
}

Popup* KeyRouter::shownPopup(engine::Scene* scene) {
    Popup* found = nullptr;
    if (scene != nullptr) findShown(scene, found);
    return found;
}

void KeyRouter::first(engine::KeyCode key, engine::EventKeyboard* event) {
    if (covered_ && covered_()) {
        event->stopPropagation();
        return;
    }
    Popup* popup = shownPopup(engine::Director::getInstance()->getRunningScene());
    if (popup == nullptr) return;
    // Stopped before the key is looked at, so other keys and repeats do not reach the scene under
    // the popup either.
    event->stopPropagation();
    if (key != engine::KeyCode::Escape || event->isRepeat()) return;
    // Held while it closes: back() may take the popup, or its whole scene, away.
    const engine::RefPtr<Popup> alive = popup;
    popup->back();
}

void KeyRouter::last(engine::KeyCode key, engine::EventKeyboard* event) {
    if (key != engine::KeyCode::Escape || event->isRepeat()) return;
    auto* scene = dynamic_cast<UIWindowScene*>(engine::Director::getInstance()->getRunningScene());
    if (scene == nullptr) return;
    const engine::RefPtr<UIWindowScene> alive = scene;
    // The home button wins when both show.
    if (shows(scene, "button_home")) {
        scene->homeButtonCallback();
    } else if (shows(scene, "button_x")) {
        scene->backButtonCallback();
    }
}

}  // namespace vantile
