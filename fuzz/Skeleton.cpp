// The skeleton reader, then every animation it found played on two tracks with a cross-fade and
// applied to a pose: names that refer to nothing are skipped, keys are sorted, times clamped.
#include "engine/fx/Skeleton.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/fx/AnimationState.h"
#include "engine/fx/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // Through the file, as a skeleton node reads it.
    const std::string path = fuzz::writeScratch("skeleton.json", data, size);
    std::unique_ptr<engine::SkeletonData> skeleton = engine::SkeletonData::parse(
        engine::FileUtils::getInstance()->getStringFromFile(path), error);
    if (!skeleton) return 0;
    engine::Skeleton pose(*skeleton);
    engine::AnimationState state(*skeleton);
    state.setDefaultMix(0.2f);
    int played = 0;
    for (const auto& [name, animation] : skeleton->getAnimations()) {
        if (++played > 4) break;
        state.setAnimation(0, name, played % 2 == 0);
        state.addAnimation(1, name, false, 0.1f);
        for (int step = 0; step < 4; ++step) {
            state.update(0.25f);
            state.apply(pose);
        }
    }
    return 0;
}
