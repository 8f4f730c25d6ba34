#include "play/detail/ExtraPopupParts.h"

#include <cstdio>

#include "board/Level.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "ui/Popup.h"
#include "ui/Rewards.h"
#include "ui/UIButton.h"

namespace vantile::popupparts {

namespace {

// Design points between two lines of a button title, less than the font's own line height.
constexpr float kTitleLineSpacing = -10.f;

// The `space` word of a level index; an index past the list wraps, an empty list has none.
std::string spaceOf(int level) {
    if (Level::list.empty()) return "";
    const int count = static_cast<int>(Level::list.size());
    const int index = ((level % count) + count) % count;
    return Level::list[static_cast<size_t>(index)].space;
}

}  // namespace

void addMascot(Popup& popup, int level, const char* animation) {
    const std::string base = "animations/space_" + spaceOf(level) + "_export_small";
    auto* skeleton =
        engine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
    if (skeleton != nullptr) {
        skeleton->setAnimation(0, animation, true);
        skeleton->setPosition(popup.getFrameOffset("content_pixel.png"));
        skeleton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        skeleton->setName("mascot");
        popup.addChild(skeleton, kMascotZ);
    }
    popup.addChild(popup.createSpriteWithOffset("shadow.png"), kShadowZ);
}

UIButton* finishButton(UIButton* button, const std::string& name) {
    if (button == nullptr) return nullptr;
    button->setName(name);
    // In the title's own units: the button is scaled by the content scale factor.
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    if (!button->getTitleText().empty())  // the close button has no title to make
        button->getTitleLabel()->setLineSpacing(kTitleLineSpacing / scale);
    return button;
}

std::string countdown(int seconds) {
    return Rewards::countdown(seconds, false);
}

engine::Sprite* createRays(Popup& popup, const engine::Vec2& at, float s) {
    engine::Sprite* rays = popup.createSprite("trophy_rays.png");
    rays->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    rays->setPosition(at);
    rays->setScale(s);
    rays->setName("rays");
    rays->runAction(engine::RepeatForever::create(
        engine::Spawn::create(engine::RotateBy::create(1.0f, 90.0f),
                              engine::Sequence::create(engine::ScaleTo::create(0.5f, s * 1.25f),
                                                       engine::ScaleTo::create(0.5f, s)))));
    return rays;
}

engine::Sprite* createPrize(Popup& popup, const std::string& prize, const engine::Vec2& at) {
    engine::Sprite* image = popup.createSprite("daily_lottery_" + prize + ".png");
    image->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    image->setPosition(at);
    image->setScale(0.001f);
    image->setName("prize");
    return image;
}

}  // namespace vantile::popupparts
