#pragma once
// The part of the fresh world (engine/testing/FreshWorld.h) of the game's screens, over the
// toolkit's part: the splash's loading not yet started.

#include "tests/world/UiWorld.h"
#include "ui/IntroScene.h"

namespace vantile::testing {

inline void resetScreensWorld() {
    IntroScene::resetLoading();
}

inline const bool kScreensWorldAdded =
    engine::testing::FreshWorld::addPart("screens", &resetScreensWorld);

}  // namespace vantile::testing
