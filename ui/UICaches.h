#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace vantile {

// The process-wide positions of fitted atlas frames. Fitting a frame (see
// UIElement::fitFrame) clears its offset, so asking the frame again gives the
// design centre: a position is therefore worked out once and kept here for the
// whole process, and every caller goes through one of these caches. The caches
// are never cleared by the game; a position is present only once computed.
//
// Every cache fills itself through the frame cache (frameOffsets), so each frame
// is fitted at most once per process whichever operation asks first, and all of
// them agree on its place. Main thread only.
struct UICaches {
    // getFrameOffset: frame name -> design-space position.
    std::map<std::string, engine::Vec2> frameOffsets;
    // createButton: button base name (without ".png") -> position.
    std::map<std::string, engine::Vec2> buttonPositions;
    // UIWindowScene::initBackButton: the scene's close button.
    std::optional<engine::Vec2> sceneBackButton;
    // UIWindowScene::initHomeButton: the home icon and the home button above it.
    std::optional<engine::Vec2> homeIcon;
    std::optional<engine::Vec2> homeButton;
    // Popup::initBack: the popup's close button.
    std::optional<engine::Vec2> popupBackButton;
    // UIWindowScene::getFrame*Booster: the four booster frames.
    std::optional<engine::Vec2> rocketBooster;
    std::optional<engine::Vec2> gunBooster;
    std::optional<engine::Vec2> bombBooster;
    std::optional<engine::Vec2> dynamiteBooster;
    // UIElement::initSpriteFrames: the ten frames shown centred by code are fitted.
    bool spriteFramesFitted = false;

    // The caches of the process.
    static UICaches& get();

    // Forgets every position (tests and tools that also reload the atlases: the
    // frames of a fresh atlas are not fitted yet).
    void reset();
};

}  // namespace vantile
