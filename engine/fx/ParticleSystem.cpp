/*
 * Simulates and draws a particle effect as one scene node. A config, from a file or built in code,
 * selects the images at creation; after that update ages and moves the particles, drops the dead
 * and emits new ones, and draw turns the living ones into textured quads. Positions are kept
 * relative to the node and pass through its world transform only in draw, so particles already out
 * follow the node when it moves. Stopping ends only the emission, and a system set to remove
 * itself leaves its parent one frame after it is finished.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Uniform in [-1, 1).
float spread() {
    // Maps the unit range to both sides of zero, so 0.75 gives 0.5; each variance is scaled by
    // this.
    return randomFloat() * 2.0f - 1.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A soft round dot, white with alpha falling off to the edge: the image of particles whose
// file names no texture (or a missing one). Made once, kept for the process.
Texture* softDot() {
    // A function-local static, so the pixels are computed on the first call only and the reference
    // held here keeps the texture alive.
    static const RefPtr<Texture> kDot = [] {
        const int n = 32;
        std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1. The half-pixel offset keeps the dot
                // symmetric: columns 0 and 31 land at -0.96875 and 0.96875.
                float dx = (x + 0.5f) / n * 2.0f - 1.0f;
                float dy = (y + 0.5f) / n * 2.0f - 1.0f;
                float d = std::sqrt(dx * dx + dy * dy);
                // The corners lie further than 1 from the centre and would go negative without the
                // clamp.
                float a = clamp01(1.0f - d);
                // Smooths the linear falloff so that it flattens at the centre and the rim: 0.25
                // becomes about 0.16, and 0.5 stays 0.5.
                a = a * a * (3.0f - 2.0f * a);
                uint8_t* p = pixels.data() + (static_cast<size_t>(y) * n + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
            }
        }
        return RefPtr<Texture>(SdlTexture::createWithPixels(n, n, pixels.data()));
    }();
    return kDot;
}

// Logs a missing image once per name for the whole run (effects are made again and again).
void reportMissing(const char* format, const std::string& name) {
    static std::set<std::string> reported;
    // The key joins message and name, so a name missing both as a frame and as a texture is
    // reported once for each.
    if (reported.insert(format + name).second) log(LogLevel::Warn, format, name.c_str());
}

std::string folderOf(const std::string& path) {
    // "fx/fire.plist" gives "fx"; a bare file name gives an empty folder, which loadImages takes
    // as no folder to look in.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plistFile);
    if (path.empty()) {
        log(LogLevel::Warn, "PARTICLE: file \"%s\" not found", plistFile.c_str());
        return nullptr;
    }
    ValueMap map = files->getValueMapFromFile(path);
    // An empty map stands for both an unreadable file and one without settings.
    if (map.empty()) {
        log(LogLevel::Warn, "PARTICLE: \"%s\" is not a particle property list", plistFile.c_str());
        return nullptr;
    }
    // The folder comes from the resolved path, not from the name passed in, so a texture is looked
    // for beside the file actually found.
    return createWithConfig(ParticleConfig::fromValueMap(map), folderOf(path));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                 const std::string& baseFolder) {
    auto* system = new ParticleSystem();
    if (!system->initWithConfig(config, baseFolder)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() {
    clearImages();
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& baseFolder) {
    if (!Node::init()) return false;
    config_ = config;
    // Repeats lower limits from fromValueMap because a config built in code has not been through
    // it.
    config_.maxParticles = std::max(1, config_.maxParticles);
    config_.lifespan = std::max(0.01f, config_.lifespan);
    // Room for the full count up front, so emitting does not reallocate unless setTotalParticles
    // raises the limit.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    // Reads config_, so it has to come after the copy above.
    loadImages(baseFolder);
    scheduleUpdate();
    return true;
}

void ParticleSystem::clearImages() {
    images_.clear();
}

// The upright size gives draw the proportions of the image, while the rectangle and the rotated
// flag describe where it lies in the texture.
void ParticleSystem::addImage(Texture* texture, const Rect& rectPixels, bool rotated,
                              const Size& upright) {
    if (!texture) return;
    detail::ImagePiece piece;
    piece.texture = texture;
    piece.rectPixels = rectPixels;
    piece.rotated = rotated;
    piece.widthPixels = upright.width;
    piece.heightPixels = upright.height;
    images_.push_back(std::move(piece));
}

void ParticleSystem::loadImages(const std::string& baseFolder) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    auto addFrame = [this](SpriteFrame* f) {
        const Rect& r = f->getRectInPixels();
        addImage(f->getTexture(), r, f->isRotated(), r.size);
    };
    for (const std::string& name : config_.frames) {
        if (SpriteFrame* f = frames->findSpriteFrame(name))
            addFrame(f);
        else
            reportMissing("PARTICLE: frame \"%s\" not found", name);
    }
    // The texture setting is only a fallback: a single usable frame is enough to ignore it.
    if (!images_.empty()) return;
    const std::string& name = config_.texture;
    if (!name.empty()) {
        FileUtils* files = FileUtils::getInstance();
        // The order of the search is a file in the effect's own folder, then a sprite frame of
        // that name, then the general file search. A local image therefore wins over a frame with
        // the same name.
        std::string beside = baseFolder.empty() ? std::string() : baseFolder + "/" + name;
        std::string path;
        if (!beside.empty() && files->isFileExist(beside)) path = beside;
        if (path.empty()) {
            if (SpriteFrame* f = frames->findSpriteFrame(name)) {
                addFrame(f);
                return;
            }
            path = files->fullPathForFilename(name);
        }
        if (!path.empty()) {
            if (Texture* t = TextureCache::getInstance()->addImage(path)) {
                float w = float(t->getPixelsWide()), h = float(t->getPixelsHigh());
                addImage(t, Rect(0, 0, w, h), false, Size(w, h));
                return;
            }
        }
        // Reached when no file was found or the one found could not be loaded; control then goes
        // on to the soft dot.
        reportMissing("PARTICLE: texture \"%s\" not found, drawing soft dots", name);
    }
    if (Texture* dot = softDot()) {
        float w = float(dot->getPixelsWide()), h = float(dot->getPixelsHigh());
        addImage(dot, Rect(0, 0, w, h), false, Size(w, h));
    }
}

void ParticleSystem::setTexture(Texture* texture) {
    if (!texture) return;
    const RefPtr<Texture> kept = texture;  // it may be one the images hold already
    clearImages();
    float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    addImage(texture, Rect(0, 0, w, h), false, Size(w, h));
}

Texture* ParticleSystem::getTexture() const {
    // With several images this is the texture of the first one only.
    return images_.empty() ? nullptr : images_.front().texture;
}

void ParticleSystem::setTotalParticles(int count) {
    // When no emission rate is set, this changes the rate too, as effectiveEmissionRate divides
    // this count by the lifespan.
    config_.maxParticles = std::clamp(count, 1, 10000);
    if (particles_.size() > static_cast<size_t>(config_.maxParticles))
        particles_.resize(static_cast<size_t>(config_.maxParticles));
}

void ParticleSystem::stopSystem() {
    // Particles already out live on to their end. The fraction owed is dropped, so it cannot carry
    // over into a later start.
    active_ = false;
    emitCounter_ = 0.0f;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
}

// Adds one particle without checking for room; update tests the limit before each call. Every
// varied value draws its own random number, so for instance the colour channels vary
// independently.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    // A variance larger than the lifespan could give zero or less, and the rates below divide by
    // this value.
    p.timeToLive = std::max(0.001f, c.lifespan + c.lifespanVariance * spread());
    p.position = Vec2(c.sourcePositionVarianceX * spread(), c.sourcePositionVarianceY * spread());
    float angle = degreesToRadians(c.angle + c.angleVariance * spread());
    float speed = c.speed + c.speedVariance * spread();
    // A variance larger than the speed can make it negative, which sends the particle the opposite
    // way.
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();

    Color4F start(clamp01(c.startColor.r + c.startColorVariance.r * spread()),
                  clamp01(c.startColor.g + c.startColorVariance.g * spread()),
                  clamp01(c.startColor.b + c.startColorVariance.b * spread()),
                  clamp01(c.startColor.a + c.startColorVariance.a * spread()));
    Color4F end(clamp01(c.endColor.r + c.endColorVariance.r * spread()),
                clamp01(c.endColor.g + c.endColorVariance.g * spread()),
                clamp01(c.endColor.b + c.endColorVariance.b * spread()),
                clamp01(c.endColor.a + c.endColorVariance.a * spread()));
    float life = p.timeToLive;
    p.color = start;
    // Changes are stored per second, so update only multiplies by dt: alpha from 1 to 0 over 2
    // seconds gives -0.5.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life,
                           (end.b - start.b) / life, (end.a - start.a) / life);

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // Without an end size the particle keeps its own varied start size, so its size does not
    // change.
    float endSize =
        c.endSize < 0.0f ? startSize : std::max(0.0f, c.endSize + c.endSizeVariance * spread());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;

    float startSpin = c.startSpin + c.startSpinVariance * spread();
    float endSpin = c.endSpin + c.endSpinVariance * spread();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    // With 3 images, 0.7 gives 2.1 and picks index 2. The upper bound covers a product that rounds
    // up to the number of images.
    if (images_.size() > 1)
        p.image = std::min(static_cast<int>(randomFloat() * images_.size()),
                           static_cast<int>(images_.size()) - 1);
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Also refuses a NaN step, which would otherwise spread into every position and colour.
    if (!(dt > 0.0f)) return;
    // Age and move the particles already out; the dead leave, keeping the others' order.
    const Vec2 gravity(config_.gravityX, config_.gravityY);
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        // Left in place for now and erased after the loop, so the vector does not change while it
        // is being walked.
        if (p.timeToLive <= 0.0f) continue;
        Vec2 radial = p.position.getNormalized();
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
        Vec2 accel = radial * p.radialAccel + tangential + gravity;
        // Velocity is updated first and the new value moves the particle, so changing the order
        // would alter the paths.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
        // The last step before death can overshoot the end colour, and draw needs channels within
        // 0..1 to convert them to bytes.
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    // Done before emission so that the freed places can be filled again in the same step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0.0f; }),
                     particles_.end());

    // Emit what this step owes, counting only the time left of a finite duration.
    if (active_) {
        // New particles are added after the movement loop, so they appear at their start values
        // and first move in the next update.
        float emitTime = dt;
        if (config_.duration >= 0.0f)
            emitTime = std::max(0.0f, std::min(dt, config_.duration - elapsed_));
        // Fractions carry over between frames: at 100 a second, a step of 0.016 owes 1.6, which
        // emits one and keeps 0.6. With a duration of 1 and 0.95 elapsed, a step of 0.1 counts as
        // only 0.05.
        emitCounter_ += emitTime * config_.effectiveEmissionRate();
        const size_t max = static_cast<size_t>(config_.maxParticles);
        // (The small margin absorbs the rounding of many frame steps adding up.)
        while (emitCounter_ >= 1.0f - 1e-4f && particles_.size() < max) {
            emit();
            // Subtracting instead of resetting keeps the balance right; after the rounding margin
            // was used, it goes slightly below zero and is made up later.
            emitCounter_ -= 1.0f;
        }
        // A full system does not save up particles for a burst later.
        if (particles_.size() >= max) emitCounter_ = std::min(emitCounter_, 1.0f);
        elapsed_ += dt;
        // Checked after emitting, so the last partial step still gives its share. A duration of 0
        // stops here on the first update.
        if (config_.duration >= 0.0f && elapsed_ >= config_.duration) stopSystem();
    } else {
        elapsed_ += dt;
    }
    // Comes last, when both the particle list and the active flag are up to date for this step.
    if (autoRemove_ && isFinished()) scheduleRemoval();
}

void ParticleSystem::scheduleRemoval() {
    // The flag keeps later updates from queueing the removal again. A system without a parent has
    // nothing to leave, and the flag stays unset, so it can still be scheduled once it has one.
    if (removalScheduled_ || !getParent()) return;
    removalScheduled_ = true;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The call holds the system, so it is still there when the next frame comes.
    scheduler->performInNextFrame([self = RefPtr<ParticleSystem>(this)]() {
        // Asked again because the node may have been taken off its parent while the call was
        // waiting.
        if (self->getParent()) self->removeFromParent();
    });
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world,
                          uint8_t displayedOpacity, Color3B displayedColor) {
    if (particles_.empty() || images_.empty()) return;
    const float opacity = displayedOpacity / 255.0f;
    const float tr = displayedColor.r / 255.0f, tg = displayedColor.g / 255.0f,
                tb = displayedColor.b / 255.0f;
    const BlendMode blend = config_.blendAdditive ? BlendMode::Additive : BlendMode::Alpha;

    // One batch per texture (the images of one atlas share theirs).
    uvs_.resize(images_.size() * 4);
    // Each image owns four consecutive texture coordinates starting at i * 4, the offset used
    // again when the quads are appended.
    for (size_t i = 0; i < images_.size(); ++i) detail::pieceUVs(images_[i], &uvs_[i * 4]);
    // Textures are listed in the order the images first use them, and the batches below are drawn
    // in that order. With several textures, particles are therefore layered by texture first and
    // by age only within a batch.
    textures_.clear();
    for (const auto& image : images_)
        if (std::find(textures_.begin(), textures_.end(), image.texture) == textures_.end())
            textures_.push_back(image.texture);

    for (Texture* texture : textures_) {
        // The member buffer is emptied for each texture but keeps its capacity, which saves
        // allocations from frame to frame.
        vertices_.clear();
        for (const Particle& p : particles_) {
            const detail::ImagePiece& image = images_[static_cast<size_t>(p.image)];
            if (image.texture != texture || p.size <= 0.0f) continue;
            // The particle size is the width, and the height follows the image: a 64 by 32 image
            // at size 32 gives half extents of 16 and 8. A width of zero falls back to a square.
            float aspect = image.widthPixels > 0 ? image.heightPixels / image.widthPixels : 1.0f;
            float hw = p.size * 0.5f, hh = p.size * 0.5f * aspect;
            float rad = degreesToRadians(p.rotation);
            float cs = std::cos(rad), sn = std::sin(rad);
            // Clockwise spin with y up.
            auto corner = [&](float x, float y) {
                // At 90 degrees cs is 0 and sn is 1, so the point (0, 1) above the centre moves to
                // (1, 0) on its right. Rotation comes before the world transform, so the node's
                // own rotation and scale add to it.
                return world.apply(
                    Vec2(p.position.x + x * cs + y * sn, p.position.y - x * sn + y * cs));
            };
            // The corners run counter-clockwise from the lower left, and each is paired with the
            // coordinate at the same place in the image's group of four.
            Vec2 corners[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
            // All factors lie within 0..1, so each rounded product fits a byte. The node's colour
            // tints the three channels and its opacity scales only alpha.
            Color4B color(static_cast<uint8_t>(std::lround(p.color.r * tr * 255.0f)),
                          static_cast<uint8_t>(std::lround(p.color.g * tg * 255.0f)),
                          static_cast<uint8_t>(std::lround(p.color.b * tb * 255.0f)),
                          static_cast<uint8_t>(std::lround(p.color.a * opacity * 255.0f)));
            detail::appendQuad(vertices_, corners, &uvs_[static_cast<size_t>(p.image) * 4], color);
        }
        // A texture whose particles have all shrunk to nothing, or that none of them uses, costs
        // no draw call.
        if (!vertices_.empty())
            renderer.drawTriangles(texture, vertices_.data(), static_cast<int>(vertices_.size()),
                                   blend);
    }
}

}  // namespace engine
