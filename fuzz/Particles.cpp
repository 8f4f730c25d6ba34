// The particle file reader and a few steps of the system it configures: every value is clamped
// or defaulted, so whatever the file says the simulation stays finite and bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Plist.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Through the file, as a particle system reads it.
    const engine::ValueMap map = engine::FileUtils::getInstance()->getValueMapFromFile(
        fuzz::writeScratch("particles.plist", data, size));
    const engine::ParticleConfig config = engine::ParticleConfig::fromValueMap(map);
    if (config.maxParticles < 1 || config.maxParticles > 10000 || !(config.lifespan > 0.0f) ||
        !std::isfinite(config.effectiveEmissionRate()))
        fuzz::fail("a particle setting escaped its range");
    if (engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(config, "")) {
        for (int step = 0; step < 6; ++step) system->update(0.1f);
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
