#pragma once
// ParticleConfig: the settings of a particle system as our particle property list gives them
// (engine/README.md, "Particle files"). Every key is optional; a missing key, a value of the
// wrong type or a value out of range takes the default below.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

struct ParticleConfig {
    std::string texture;              // image beside the file, or a frame name; "" = soft dot
    std::vector<std::string> frames;  // optional: each particle picks one at random
    int maxParticles = 100;           // 1..10000
    float emissionRate = -1.0f;       // particles per second; < 0 = maxParticles / lifespan
    float duration = -1.0f;           // seconds of emission, -1 = forever
    float lifespan = 1.0f;            // seconds
    float lifespanVariance = 0.0f;
    float angle = 90.0f;  // degrees, 0 = right, 90 = up
    float angleVariance = 0.0f;
    float speed = 100.0f;  // points per second
    float speedVariance = 0.0f;
    float gravityX = 0.0f;  // points per second squared
    float gravityY = 0.0f;
    float radialAccel = 0.0f;  // away from the emitter, points per second squared
    float radialAccelVariance = 0.0f;
    float tangentialAccel = 0.0f;  // counter-clockwise around the emitter
    float tangentialAccelVariance = 0.0f;
    float sourcePositionVarianceX = 0.0f;  // points
    float sourcePositionVarianceY = 0.0f;
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Color4F endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    float startSize = 32.0f;  // points (the image's width; its height keeps the aspect)
    float startSizeVariance = 0.0f;
    float endSize = -1.0f;  // -1 = the start size
    float endSizeVariance = 0.0f;
    float startSpin = 0.0f;  // degrees, clockwise
    float startSpinVariance = 0.0f;
    float endSpin = 0.0f;
    float endSpinVariance = 0.0f;
    bool blendAdditive = false;

    // Reads the settings from a particle property list's root dictionary.
    [[nodiscard]] static ParticleConfig fromValueMap(const ValueMap& map);
    // The emission rate in use (the default rate when emissionRate < 0).
    [[nodiscard]] float effectiveEmissionRate() const;
};

}  // namespace engine
