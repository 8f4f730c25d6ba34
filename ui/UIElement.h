#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "profile/Lang.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace vantile {

class UIButton;

// The design space every screen is laid out in (1592 by 2816 points) and its centre.
inline constexpr float kDesignWidth = 1592.0f;
inline constexpr float kDesignHeight = 2816.0f;
inline constexpr engine::Vec2 kDesignCentre{796.0f, 1408.0f};

// A mix-in for scenes and popups that turns atlas frames into placed sprites and
// buttons. Every UI image was cut out of a full-screen mock-up of the design
// space, and its atlas keeps the image's offset from the mock-up's centre: the
// image's place on screen is that offset plus the design centre. Fitting a frame
// reads that place and then clears the offset so that a sprite of the frame is
// drawn centred on it; positions are kept in the process-wide caches (UICaches.h)
// because a frame fitted twice gives the design centre the second time.
//
// A frame name missing from the atlases gives an empty sprite (or a button
// without images) at the design centre, with one log line per name from the frame
// cache. No data members. Main thread only.
class UIElement {
public:
    virtual ~UIElement() = default;

    // Adds the nineteen UI atlases to the frame cache (adding one twice is
    // harmless) and, on the first call in the process, fits the ten frames that
    // code later shows centred on places of its own (prizes, praise words).
    virtual void initSpriteFrames();
    // Fits the named frame: see fitFrame(frame).
    virtual engine::Vec2 fitFrame(const std::string& name);
    // Returns the frame's pixel offset plus the design centre, then clears the
    // offset (points and pixels) and sets the untrimmed size to the frame's
    // rectangle (points and pixels). A frame fitted twice gives the design centre.
    // Null gives the design centre.
    virtual engine::Vec2 fitFrame(engine::SpriteFrame* frame);
    // The frame of the frame cache, or null (logged once per name).
    virtual engine::SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The engine's content scale factor: UI sprites and buttons are scaled by it.
    virtual float getContentScaleFactor();
    // The design-space place of a frame, from the frame cache of UICaches; fits the
    // frame on first use. A missing frame gives the design centre (not cached).
    virtual engine::Vec2 getFrameOffset(const std::string& name);
    // Fits the frame through the same cache without asking its place: for a frame drawn
    // at another frame's place (a button's pressed image).
    void ensureFitted(const std::string& name);
    // Writes getFrameOffset(name) to position and returns a new sprite of the frame
    // (not placed).
    virtual engine::Sprite* createSprite(const std::string& name, engine::Vec2& position);
    // A new sprite of the frame as it stands, not placed.
    virtual engine::Sprite* createSprite(const std::string& name);
    // A sprite of the fitted frame placed at its place, anchored at its middle and
    // scaled by the content scale factor.
    virtual engine::Sprite* createSpriteWithOffset(const std::string& name);
    // A new button of the frames name + ".png" and name + "_down.png" at its place
    // (kept per name in the button cache), titled with the item at the content
    // scale factor (UIButton::setTitle), named name. Touch began plays the button
    // sound; touch ended calls the callback. Not added to any parent.
    virtual UIButton* createButton(const std::string& name, const Lang::Item& title,
                                   std::function<void()> callback);

    // NOLINTBEGIN(readability-identifier-naming): the game's design names them so
    // Base name of the wide button at the bottom of windows.
    static const std::string BottomButton;  // "daily_lottery_button"
    // Base name of the button in the middle of windows.
    static const std::string MiddleButton;  // "button_4"
    // NOLINTEND(readability-identifier-naming)

    // The atlases initSpriteFrames loads, in order.
    static const char* const kAtlases[19];
    // The frames its first call fits, in order.
    static const char* const kCentredFrames[10];
};

}  // namespace vantile
