/*
 * Puts the advertising service's current ad on screen as one node tree laid over whichever scene
 * runs, and takes it down once the ad has closed. Everything hangs on step(), which runs once a
 * frame: it moves the service's clock, drops a closed ad, takes the next one, builds its nodes and
 * then refreshes them. The close button and the ad's own end take the same path, since step()
 * looks only at isOpen(). The shown ad, its root node and the countdown label are set and cleared
 * together, so refresh() can rely on all three once the root exists.
 */
#include "app/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/Panel.h"
#include "platform/Ads.h"

namespace vantile {
namespace {
constexpr const char* kFont = "fonts/dimbo.ttf";
}  // namespace

AdOverlay::AdOverlay(platform::AdService& service) : service_(service) {}

AdOverlay::~AdOverlay() {
    // The scheduled callback captures this, so it has to go before the object does.
    if (started_) engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    remove();
}

void AdOverlay::start() {
    if (started_) return;
    started_ = true;
    // The frame's delta is ignored, because step() reads the engine's clock itself.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate([this](float) { step(); }, this,
                                                                    0, false);
}

void AdOverlay::step() {
    // Time moves first, so an ad that this advance closes is taken down in the same frame.
    service_.advanceTo(engine::now());
    // Removal comes before the next ad is taken, so a waiting ad can follow without an empty frame
    // between them.
    if (shown_ && !shown_->isOpen()) {
        engine::log("APP: advertisement closed");
        remove();
    }
    if (!shown_) {
        shown_ = service_.takePresentation();
        if (!shown_) return;
        engine::log("APP: advertisement shown (%s, %.0f s)",
                    platform::adPurposeName(shown_->purpose()),
                    shown_->closesAt() - service_.now());
        build();
    }
    refresh();
}

void AdOverlay::build() {
    const engine::Size size = engine::Director::getInstance()->getDesignResolutionSize();
    auto* panel = engine::Panel::create();
    panel->setName(kNodeName);
    panel->setContentSize(size);
    panel->setBackgroundColor(engine::Color3B(24, 18, 48), 255);
    panel->setBackgroundEnabled(true);
    panel->setTouchEnabled(true);  // nothing below takes a touch while the ad shows
    // root_ holds a reference of its own: the panel has no parent until refresh() attaches it, and
    // again for a moment when it changes scenes.
    root_ = panel;

    // The "picture": a sun over hills, in the middle of the screen.
    auto* picture = engine::DrawNode::create();
    const float cx = size.width / 2, cy = size.height / 2;
    picture->drawSolidRect(engine::Vec2(cx - 600, cy - 700), engine::Vec2(cx + 600, cy + 500),
                           engine::Color4F(0.35f, 0.62f, 0.95f, 1));
    picture->drawDot(engine::Vec2(cx + 250, cy + 200), 170, engine::Color4F(1, 0.85f, 0.2f, 1));
    picture->drawDot(engine::Vec2(cx - 300, cy - 700), 520, engine::Color4F(0.3f, 0.7f, 0.3f, 1));
    picture->drawDot(engine::Vec2(cx + 350, cy - 750), 480, engine::Color4F(0.2f, 0.55f, 0.25f, 1));
    picture->drawSolidRect(engine::Vec2(cx - 600, cy - 1000), engine::Vec2(cx + 600, cy - 700),
                           engine::Color4F(0.24f, 0.18f, 0.48f, 1));
    panel->addChild(picture, 1);

    auto* title = engine::Label::createWithTTF("ADVERTISEMENT", kFont, 130);
    title->setPosition(engine::Vec2(cx, size.height - 420));
    panel->addChild(title, 2);
    std::string what = std::string("a stand-in ad: ") + platform::adPurposeName(shown_->purpose());
    auto* purpose = engine::Label::createWithTTF(what, kFont, 80);
    purpose->setPosition(engine::Vec2(cx, size.height - 580));
    panel->addChild(purpose, 2);
    countdown_ = engine::Label::createWithTTF("", kFont, 90);
    countdown_->setPosition(engine::Vec2(cx, 420));
    panel->addChild(countdown_, 2);
    // refresh() never computes a negative number, so -1 differs from any real countdown and forces
    // the first text to be written.
    secondsShown_ = -1;

    // The button only closes the ad. The nodes go in the next step(), so the menu is not torn down
    // from inside its own callback.
    auto* close = engine::MenuItemLabel::create("X", kFont, 160, [this](engine::Ref*) {
        if (shown_) shown_->close();
    });
    close->setName(kCloseName);
    close->setPosition(engine::Vec2(size.width - 150, size.height - 150));
    auto* menu = engine::Menu::create(close);
    menu->setPosition(engine::Vec2::kZero);
    panel->addChild(menu, 3);
}

void AdOverlay::refresh() {
    if (!root_) return;
    // The ad stays over whatever scene runs, also when the scene below changes.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene the panel stays detached and the next frame tries again. A node has
    // one parent, so it leaves the old scene before it joins the new one.
    if (scene != nullptr && root_->getParent() != scene) {
        if (root_->getParent() != nullptr) root_->removeFromParent();
        scene->addChild(root_, kDepth);
    }
    // Rounded up, so 4.2 s left reads 5 and 0 appears only when the time is up; a closing time
    // already past is held at 0.
    int seconds = static_cast<int>(std::ceil(std::max(0.0, shown_->closesAt() - service_.now())));
    if (seconds != secondsShown_) {
        secondsShown_ = seconds;
        char text[64];
        std::snprintf(text, sizeof text, "closes in %d s", seconds);
        countdown_->setString(text);
    }
}

// Also runs when nothing is shown, from the destructor. countdown_ is a plain pointer to a child
// of root_, so it must be cleared along with it. isShowing() turns false here, not at the moment
// the ad closes.
void AdOverlay::remove() {
    if (root_ && root_->getParent() != nullptr) root_->removeFromParent();
    root_ = nullptr;
    countdown_ = nullptr;
    shown_ = nullptr;
}

}  // namespace vantile
