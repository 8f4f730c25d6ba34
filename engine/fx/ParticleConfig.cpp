/*
 * Turns a loosely typed property list into particle settings that the particle system can
 * calculate with. Each key goes through a small reader that returns the default held by a fresh
 * ParticleConfig when the value cannot be used, and fromValueMap then applies the limits that the
 * later arithmetic relies on. Nothing here reports an error, so a bad value shows only as its
 * default or its nearest limit.
 */
#include "engine/fx/ParticleConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kMaxParticlesLimit = 10000;

// A number from a number or a numeric text; anything else (or a non-finite value) is missing.
bool readNumber(const Value& v, float& out) {
    double d = 0.0;
    if (v.isNumber()) {
        d = v.asDouble();
    } else if (v.getType() == Value::Type::String) {
        const std::string& s = v.asString();
        // strtod would read nothing here and leave end at the terminator, so an empty text would
        // pass as 0.
        if (s.empty()) return false;
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        // The whole text must be a number: "12px" is refused rather than read as 12.
        if (!end || *end != '\0') return false;
    } else {
        return false;
    }
    // The bound also keeps the later cast of maxParticles to int within range.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = static_cast<float>(d);
    return true;
}

float number(const ValueMap& map, const char* key, float fallback) {
    float v = fallback;
    // readNumber writes its output only on success.
    return readNumber(valueAt(map, key), v) ? v : fallback;
}

// Four numbers 0..1; a wrong shape keeps the default, each part is clamped.
Color4F color(const ValueMap& map, const char* key, Color4F fallback) {
    const Value& v = valueAt(map, key);
    if (v.getType() != Value::Type::Vector) return fallback;
    const ValueVector& parts = v.asValueVector();
    if (parts.size() != 4) return fallback;
    float c[4];
    for (int i = 0; i < 4; ++i) {
        // One unreadable part rejects the whole colour, while parts out of range are only clamped:
        // 2, 0.5, -1, 1 becomes 1, 0.5, 0, 1.
        if (!readNumber(parts[i], c[i])) return fallback;
        c[i] = std::clamp(c[i], 0.0f, 1.0f);
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

ParticleConfig ParticleConfig::fromValueMap(const ValueMap& map) {
    ParticleConfig c;
    const Value& texture = valueAt(map, "texture");
    if (texture.getType() == Value::Type::String) c.texture = texture.asString();
    const Value& frames = valueAt(map, "frames");
    if (frames.getType() == Value::Type::Vector) {
        // Entries that are not text or are empty are skipped. Repeated names are kept, which makes
        // that image more likely to be picked.
        for (const Value& f : frames.asValueVector())
            if (f.getType() == Value::Type::String && !f.asString().empty())
                c.frames.push_back(f.asString());
    }
    float maxParticles = number(map, "maxParticles", float(c.maxParticles));
    // The cast drops the fraction before the clamp, so 2.9 gives 2 and 0.5 gives 0, then 1.
    c.maxParticles = std::clamp(static_cast<int>(maxParticles), 1, kMaxParticlesLimit);
    // Left unclamped because a negative rate has a meaning: effectiveEmissionRate derives one
    // instead.
    c.emissionRate = number(map, "emissionRate", c.emissionRate);
    c.duration = number(map, "duration", c.duration);
    // Every negative duration becomes the one marker for endless emission; 0 stays 0 and emits
    // nothing.
    if (c.duration < 0.0f) c.duration = -1.0f;
    // The floor keeps the division in effectiveEmissionRate away from zero.
    c.lifespan = std::max(0.01f, number(map, "lifespan", c.lifespan));
    c.lifespanVariance = std::fabs(number(map, "lifespanVariance", 0.0f));
    c.angle = number(map, "angle", c.angle);
    c.angleVariance = number(map, "angleVariance", 0.0f);
    c.speed = number(map, "speed", c.speed);
    c.speedVariance = number(map, "speedVariance", 0.0f);
    c.gravityX = number(map, "gravityX", 0.0f);
    c.gravityY = number(map, "gravityY", 0.0f);
    c.radialAccel = number(map, "radialAccel", 0.0f);
    c.radialAccelVariance = number(map, "radialAccelVariance", 0.0f);
    c.tangentialAccel = number(map, "tangentialAccel", 0.0f);
    c.tangentialAccelVariance = number(map, "tangentialAccelVariance", 0.0f);
    c.sourcePositionVarianceX = std::fabs(number(map, "sourcePositionVarianceX", 0.0f));
    c.sourcePositionVarianceY = std::fabs(number(map, "sourcePositionVarianceY", 0.0f));
    c.startColor = color(map, "startColor", c.startColor);
    c.startColorVariance = color(map, "startColorVariance", c.startColorVariance);
    c.endColor = color(map, "endColor", c.endColor);
    c.endColorVariance = color(map, "endColorVariance", c.endColorVariance);
    c.startSize = std::max(0.0f, number(map, "startSize", c.startSize));
    c.startSizeVariance = std::fabs(number(map, "startSizeVariance", 0.0f));
    c.endSize = number(map, "endSize", c.endSize);
    // Any negative size means "same as the start size", which emit works out for each particle.
    if (c.endSize < 0.0f) c.endSize = -1.0f;
    c.endSizeVariance = std::fabs(number(map, "endSizeVariance", 0.0f));
    c.startSpin = number(map, "startSpin", 0.0f);
    c.startSpinVariance = number(map, "startSpinVariance", 0.0f);
    c.endSpin = number(map, "endSpin", 0.0f);
    c.endSpinVariance = number(map, "endSpinVariance", 0.0f);
    c.blendAdditive = valueAt(map, "blendAdditive").asBool();
    return c;
}

float ParticleConfig::effectiveEmissionRate() const {
    if (emissionRate >= 0.0f) return emissionRate;
    // At this rate, births replace deaths when the system is just full: 100 particles living 2
    // seconds need 50 a second. The lifespan must be above zero.
    return static_cast<float>(maxParticles) / lifespan;
}

}  // namespace engine
