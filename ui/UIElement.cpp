/*
 * Turns atlas frames into placed sprites and buttons, working out a frame's place from the offset
 * stored in it. Reading the place wipes that offset, so getFrameOffset keeps the result in the
 * process-wide caches, and the helpers that place a sprite or a button go through it before they
 * build anything. The atlases have to be loaded first: a frame that is absent gives the design
 * centre, and that answer is not stored, so a later request can still find the real place.
 */
#include "ui/UIElement.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/Audio.h"
#include "ui/UIButton.h"
#include "ui/UICaches.h"

namespace vantile {

const std::string UIElement::BottomButton = "daily_lottery_button";
const std::string UIElement::MiddleButton = "button_4";

// The length is fixed in the header as well, so adding or removing an atlas means changing both. A
// list shorter than the declared length would leave null entries, which initSpriteFrames would
// hand to the frame cache.
const char* const UIElement::kAtlases[19] = {"ui/window_1-0.plist",
                                             "ui/window_1-1.plist",
                                             "ui/window_1-2.plist",
                                             "ui/window_3.plist",
                                             "items/items.plist",
                                             "map/map_atlas-0.plist",
                                             "map/map_atlas-1.plist",
                                             "map/map_atlas-2.plist",
                                             "map/map_atlas-3.plist",
                                             "map/map_atlas-4.plist",
                                             "map/map_atlas-5.plist",
                                             "map/map_atlas-6.plist",
                                             "ui/trophy-0.plist",
                                             "ui/trophy-1.plist",
                                             "ui/daily_lottery-0.plist",
                                             "ui/daily_lottery-1.plist",
                                             "vfx/vfx_magic.plist",
                                             "ui/ui.plist",
                                             "ui/txt.plist"};

// The lottery prizes and the praise words: shown centred on places the code picks.
const char* const UIElement::kCentredFrames[10] = {
    "daily_lottery_gun.png",  "daily_lottery_rocket.png", "daily_lottery_dynamite.png",
    "daily_lottery_bomb.png", "daily_lottery_live.png",   "daily_lottery_three_lives.png",
    "txt__futuristic.png",    "txt_cosmically.png",       "txt_great.png",
    "txt_you_won.png"};

void UIElement::initSpriteFrames() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The atlases are added on every call, ahead of the test below, because fitting needs the
    // frames to be present. Only the fitting is limited to once per process.
    for (const char* atlas : kAtlases) cache->addSpriteFramesWithFile(atlas);
    UICaches& caches = UICaches::get();
    if (caches.spriteFramesFitted) return;
    caches.spriteFramesFitted = true;
    // Through the frame cache, so that a later getFrameOffset of one of them still
    // gives its place rather than the centre.
    for (const char* name : kCentredFrames) (void)getFrameOffset(name);
}

engine::Vec2 UIElement::fitFrame(const std::string& name) {
    // This goes round the position cache. If it is the first to fit a frame, a later
    // getFrameOffset finds the offset already cleared and stores the design centre as the frame's
    // place.
    return fitFrame(getSpriteFrameByName(name));
}

// A frame with the offset (-200, 300) gives (596, 1708) on the first call and (796, 1408) on the
// second, so the caller has to keep the first result.
engine::Vec2 UIElement::fitFrame(engine::SpriteFrame* frame) {
    if (!frame) return kDesignCentre;
    // Read the offset first, then clear it: the order is what makes a second fit
    // give the centre.
    const engine::Vec2 position = frame->getOffsetInPixels() + kDesignCentre;
    frame->setOffset(engine::Vec2());
    frame->setOffsetInPixels(engine::Vec2());
    // With the offset gone, the untrimmed size must match the rectangle too, or the frame would
    // still describe a larger picture with the image in its middle.
    frame->setOriginalSize(frame->getRect().size);
    frame->setOriginalSizeInPixels(frame->getRectInPixels().size);
    return position;
}

engine::SpriteFrame* UIElement::getSpriteFrameByName(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

float UIElement::getContentScaleFactor() {
    return engine::Director::getInstance()->getContentScaleFactor();
}

engine::Vec2 UIElement::getFrameOffset(const std::string& name) {
    auto& offsets = UICaches::get().frameOffsets;
    if (auto it = offsets.find(name); it != offsets.end()) return it->second;
    engine::SpriteFrame* frame = getSpriteFrameByName(name);
    // A frame that is not loaded (yet) is not remembered: its atlas may come later.
    if (!frame) return kDesignCentre;
    // Fitting and storing belong together: once fitFrame returns, this value is the only record of
    // the frame's place.
    const engine::Vec2 position = fitFrame(frame);
    offsets.emplace(name, position);
    return position;
}

void UIElement::ensureFitted(const std::string& name) {
    static_cast<void>(getFrameOffset(name));
}

engine::Sprite* UIElement::createSprite(const std::string& name, engine::Vec2& position) {
    // The place is asked first so that the sprite is made from a frame already fitted. The other
    // createSprite does no fitting itself.
    position = getFrameOffset(name);
    return createSprite(name);
}

engine::Sprite* UIElement::createSprite(const std::string& name) {
    engine::SpriteFrame* frame = getSpriteFrameByName(name);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
}

engine::Sprite* UIElement::createSpriteWithOffset(const std::string& name) {
    engine::Vec2 position;
    engine::Sprite* sprite = createSprite(name, position);
    sprite->setPosition(position);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setScale(getContentScaleFactor());
    return sprite;
}

UIButton* UIElement::createButton(const std::string& name, const Lang::Item& title,
                                  std::function<void()> callback) {
    // For "button_4" the frames are "button_4.png" and "button_4_down.png", while the button cache
    // is keyed by the bare "button_4".
    const std::string normal = name + ".png";
    const std::string pressed = name + "_down.png";
    auto& positions = UICaches::get().buttonPositions;
    engine::Vec2 position;
    if (auto it = positions.find(name); it != positions.end()) {
        position = it->second;
    } else {
        // Both frames are fitted before the button is built, since its images are centred on each
        // other and an offset left in one would shift it against the other. The pressed frame's
        // own place is not used.
        position = getFrameOffset(normal);
        (void)getFrameOffset(pressed);  // fits the pressed image the same way
        // Kept only once the frame exists: its atlas may be loaded later.
        if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(normal))
            positions.emplace(name, position);
    }
    UIButton* button = UIButton::createWithFrameNames(normal, pressed);
    // This also scales the whole button, images included, by the content scale factor, so no
    // separate setScale follows.
    button->setTitle(title.text, static_cast<float>(title.size), getContentScaleFactor());
    button->setPosition(position);
    // The listener owns the callback from here on, so whatever the callback captures must stay
    // valid for as long as the button can be touched. An empty callback is allowed: the button
    // then only plays its sound.
    button->addTouchEventListener(
        [callback = std::move(callback)](engine::Ref*, engine::Button::TouchEventType type) {
            if (type == engine::Button::TouchEventType::Began) {
                Audio::playButtonDown();
            } else if (type == engine::Button::TouchEventType::Ended && callback) {
                callback();
            }
        });
    button->setName(name);
    return button;
}

}  // namespace vantile
