#pragma once
// ParticleSystem: a node that emits and draws particles as a particle property list (or a
// ParticleConfig) describes them: emission rate and duration, lifetime, launch angle and
// speed, gravity, radial and tangential acceleration, colour, size and spin from start to
// end, each with its variance, a texture or atlas frames, normal or additive blending.
//
// Particles live in the node's space, emitted around its origin (its content size is zero,
// so the anchor does not move it): moving, rotating or scaling the node carries the whole
// effect. They are simulated in update() (the scheduler's per-frame call, so virtual time in
// the harness drives them) and drawn in one batch per texture. Random values come from the
// engine's shared generator (engine::randomFloat), so a seeded run repeats exactly.

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/detail/ImageQuad.h"

namespace engine {

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 position;  // node space, relative to the emitter origin
        Vec2 velocity;  // points per second
        float radialAccel = 0.0f;
        float tangentialAccel = 0.0f;
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;  // degrees, clockwise
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;  // seconds left
        int image = 0;            // index into the system's images
    };

    // From a particle property list found through the search paths. nullptr and one log
    // line when the file is missing or is not a property list; values inside it that are
    // wrong fall back to their defaults.
    static ParticleSystem* create(const std::string& plistFile);
    // From settings; `baseFolder` is where a texture file name is looked for first.
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            const std::string& baseFolder = {});

    ~ParticleSystem() override;

    // Advances the simulation by dt seconds: emits, moves, ages and drops particles.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              Color3B displayedColor) override;

    // Stops emitting; live particles play out.
    void stopSystem();
    // Drops every particle and starts emitting again from time 0.
    void resetSystem();
    // True while emitting (a finite duration ends it).
    [[nodiscard]] bool isActive() const { return active_; }
    // True once emission ended and no particle is left.
    [[nodiscard]] bool isFinished() const { return !active_ && particles_.empty(); }
    [[nodiscard]] int getParticleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] const std::vector<Particle>& getParticles() const { return particles_; }
    // Seconds since the system (re)started.
    [[nodiscard]] float getElapsed() const { return elapsed_; }

    // Removes the node from its parent once it is finished.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return autoRemove_; }

    [[nodiscard]] const ParticleConfig& getConfig() const { return config_; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    void setDuration(float seconds) { config_.duration = seconds < 0.0f ? -1.0f : seconds; }
    void setTotalParticles(int count);
    void setBlendAdditive(bool additive) { config_.blendAdditive = additive; }
    [[nodiscard]] bool isBlendAdditive() const { return config_.blendAdditive; }
    // Draws every particle with this whole texture (retained) instead of the configured image.
    void setTexture(Texture* texture);
    // The texture of the first image (nullptr when particles draw as plain squares).
    [[nodiscard]] Texture* getTexture() const;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config, const std::string& baseFolder);

private:
    void loadImages(const std::string& baseFolder);
    void clearImages();
    void addImage(Texture* texture, const Rect& rectPixels, bool rotated, const Size& upright);
    void emit();
    void scheduleRemoval();

    ParticleConfig config_;
    std::vector<detail::ImagePiece> images_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;    // reused every draw
    std::vector<Vec2> uvs_;           // four per image, reused every draw
    std::vector<Texture*> textures_;  // distinct textures of the images, reused every draw
    float emitCounter_ = 0.0f;        // fractional particles owed
    float elapsed_ = 0.0f;
    bool active_ = true;
    bool autoRemove_ = false;
    bool removalScheduled_ = false;
};

}  // namespace engine
