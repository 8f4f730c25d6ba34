#pragma once
// The part of the fresh world (engine/testing/FreshWorld.h) of the layers up to the profile:
// an empty activity registry, analytics that write nowhere and have sent nothing, no remote
// configuration or advertising service, no levels (none loaded), and a player context as a new
// install has it (not loaded).

#include "board/Level.h"
#include "engine/testing/FreshWorld.h"
#include "platform/Activity.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfig.h"
#include "profile/Context.h"

namespace vantile::testing {

inline void resetProfileWorld() {
    platform::Activity::instance().clear();
    platform::Analytics::instance().setOutputFile("");
    platform::Analytics::instance().clearSent();
    globalRemoteConfig = nullptr;
    globalAdService = nullptr;
    Level::list.clear();
    Level::current = 0;
    Level::resetLoaded();
    Context::getInstance()->reset();
}

inline const bool kProfileWorldAdded =
    engine::testing::FreshWorld::addPart("profile", &resetProfileWorld);

}  // namespace vantile::testing
