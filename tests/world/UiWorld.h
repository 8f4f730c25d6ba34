#pragma once
// The part of the fresh world (engine/testing/FreshWorld.h) of the UI toolkit, over the
// profile's part: no sprite frames, no cached places or fitted frames, no music or sounds
// remembered as playing.

#include "engine/render/SpriteFrameCache.h"
#include "tests/world/ProfileWorld.h"
#include "ui/Audio.h"
#include "ui/UICaches.h"

namespace vantile::testing {

inline void resetUiWorld() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    UICaches::get().reset();
    Audio::reset();
}

inline const bool kUiWorldAdded = engine::testing::FreshWorld::addPart("ui", &resetUiWorld);

}  // namespace vantile::testing
