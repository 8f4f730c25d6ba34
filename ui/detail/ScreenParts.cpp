/*
 * Builds looping or counted sprite animations through the caller's UIElement and adjusts the
 * titles of existing buttons. No state is kept between calls. Both sprite builders start their
 * actions before returning, so the caller only has to add the sprite to a parent, and can find it
 * there by the name set here.
 */
#include "ui/detail/ScreenParts.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "ui/UIButton.h"
#include "ui/UIElement.h"

namespace vantile::screens {

namespace {

// Design points between two lines of a button title (the font's own line height less this).
constexpr float kTitleLineSpacing = -10.f;

}  // namespace

float textSize(const Lang::Item& item) {
    return item.size > 0 ? static_cast<float>(item.size) : 60.f;
}

engine::Sprite* createRays(UIElement& ui, const engine::Vec2& at, float s, float degreesPerSecond) {
    engine::Sprite* rays = ui.createSprite("trophy_rays.png");
    rays->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    rays->setPosition(at);
    rays->setScale(s);
    rays->setName("rays");
    // The one-second turn lasts as long as the two half-second scalings together, so each round
    // ends back at s and the next begins without a jump: s 0.8 goes to 1.0 and back to 0.8.
    rays->runAction(engine::RepeatForever::create(
        engine::Spawn::create(engine::RotateBy::create(1.0f, degreesPerSecond),
                              engine::Sequence::create(engine::ScaleTo::create(0.5f, s * 1.25f),
                                                       engine::ScaleTo::create(0.5f, s)))));
    return rays;
}

engine::Sprite* createPrize(UIElement& ui, const std::string& prize, const engine::Vec2& at,
                            float s, float swell, int times) {
    engine::Sprite* image = ui.createSprite("daily_lottery_" + prize + ".png");
    image->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    image->setPosition(at);
    // Only the first beat grows from this; later ones start at s. With s 1 and swell 1.2 the scale
    // runs 0.001, 1.2, 1, then 1, 1.2, 1.
    image->setScale(0.001f);
    image->setName("prize");
    auto* beat = engine::Sequence::create(engine::ScaleTo::create(0.5f, s * swell),
                                          engine::ScaleTo::create(0.5f, s));
    // Zero and negative counts both loop for ever, so a negative never reaches the unsigned cast,
    // where it would become a huge count.
    if (times > 0) {
        image->runAction(engine::Repeat::create(beat, static_cast<unsigned>(times)));
    } else {
        image->runAction(engine::RepeatForever::create(beat));
    }
    return image;
}

void setTitleText(UIButton* button, const std::string& text) {
    if (button) button->setTitleText(text);
}

void openTitleLines(UIButton* button) {
    if (!button) return;
    // In the title's own units: the button is scaled by the content scale factor.
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    // Dividing cancels the button's scale: at factor 2 the label gets -5, which is drawn as -10.
    button->getTitleLabel()->setLineSpacing(kTitleLineSpacing / scale);
}

}  // namespace vantile::screens
