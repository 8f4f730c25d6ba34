/*
 * Loads skeletons and their atlases, plays animations on them and draws the result as batched
 * textured quads. Creation resolves both files, takes the parsed data from shared caches and gives
 * each node its own Skeleton and AnimationState. Animation changes and the per-frame update just
 * mark the pose dirty; refreshPose recomputes it when draw or getSkeleton needs it. Events from
 * the state pass through dispatch to the node's listeners. Nodes share ownership of the cached
 * data, so clearing the caches does not affect those already made.
 */
#include "engine/fx/SkeletonAnimation.h"

#include <cmath>
#include <set>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/fx/detail/ImageQuad.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace detail {

// The part images of a skeleton: one texture and its named pieces (which point into it).
struct SkeletonAtlas {
    // Held here so that the texture lives as long as the pieces that refer to it.
    RefPtr<Texture> texture;
    std::map<std::string, ImagePiece> pieces;
};

}  // namespace detail

namespace {

constexpr int kEventStart = 0;
constexpr int kEventComplete = 1;
constexpr int kEventEnd = 2;

// Keyed by resolved path, so different names that resolve to the same file share one parsed copy.
std::map<std::string, std::shared_ptr<const SkeletonData>>& skeletonCache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}

std::map<std::string, std::shared_ptr<const detail::SkeletonAtlas>>& atlasCache() {
    static std::map<std::string, std::shared_ptr<const detail::SkeletonAtlas>> cache;
    return cache;
}

// (skeleton file, animation name) pairs already reported as unknown.
std::set<std::pair<std::string, std::string>>& reportedNames() {
    // Also holds failure kinds paired with file names, and skeleton files paired with missing
    // images under an "image:" prefix, which keeps those apart from animation names. purgeCache
    // leaves this set alone, so a reported problem stays quiet after a purge.
    static std::set<std::pair<std::string, std::string>> names;
    return names;
}

// Gives "a/b" for "a/b/c.plist", without the trailing slash.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A missing or non-numeric entry reads as 0. So do NaN, infinities and magnitudes from 1e30 up,
// which keeps the conversion to float in range and lets the rectangle checks in loadAtlas compare
// finite numbers.
float num(const ValueMap& map, const char* key) {
    const Value& v = valueAt(map, key);
    if (!v.isNumber()) return 0.0f;
    double d = v.asDouble();
    return std::isfinite(d) && std::fabs(d) < 1e30 ? static_cast<float>(d) : 0.0f;
}

std::shared_ptr<const SkeletonData> loadSkeleton(const std::string& path, std::string& error) {
    auto it = skeletonCache().find(path);
    if (it != skeletonCache().end()) return it->second;
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        error = "empty or unreadable";
        return nullptr;
    }
    std::shared_ptr<const SkeletonData> data = SkeletonData::parse(text, error);
    // Only a successful parse is cached; after a failure the next request reads the file again. On
    // failure, error carries the reason to the caller.
    if (data) skeletonCache()[path] = data;
    return data;
}

// Reads a skeleton atlas (a sprite atlas property list) and its texture beside it.
std::shared_ptr<const detail::SkeletonAtlas> loadAtlas(const std::string& path,
                                                       std::string& error) {
    auto it = atlasCache().find(path);
    if (it != atlasCache().end()) return it->second;
    ValueMap root = FileUtils::getInstance()->getValueMapFromFile(path);
    const Value& frames = valueAt(root, "frames");
    const Value& metadata = valueAt(root, "metadata");
    if (frames.getType() != Value::Type::Map || metadata.getType() != Value::Type::Map) {
        error = "no \"frames\" or \"metadata\"";
        return nullptr;
    }
    const Value& textureName = valueAt(metadata.asValueMap(), "texture");
    // The name is joined to the atlas folder below, so one containing ".." is refused because it
    // could lead out of that folder.
    if (textureName.getType() != Value::Type::String || textureName.asString().empty() ||
        textureName.asString().find("..") != std::string::npos) {
        error = "no usable \"texture\" in its metadata";
        return nullptr;
    }
    std::string texturePath = folderOf(path) + "/" + textureName.asString();
    Texture* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        error = "its texture \"" + textureName.asString() + "\" cannot be loaded";
        return nullptr;
    }
    auto atlas = std::make_shared<detail::SkeletonAtlas>();
    atlas->texture = texture;
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    for (const auto& [name, record] : frames.asValueMap()) {
        // A malformed record is skipped on its own, and the remaining frames still load.
        if (record.getType() != Value::Type::Map) continue;
        const ValueMap& r = record.asValueMap();
        detail::ImagePiece piece;
        piece.texture = texture;
        piece.rotated = valueAt(r, "rotated").asBool();
        float w = num(r, "w"), h = num(r, "h");
        piece.rectPixels = Rect(num(r, "x"), num(r, "y"), w, h);
        // The stored rectangle (turned when rotated) must lie inside the texture.
        float sw = piece.rotated ? h : w, sh = piece.rotated ? w : h;
        // Width and height describe the upright image, so they swap for a rotated one. A rotated
        // 40 x 100 frame occupies 100 x 40 pixels; at x = 30 in a texture 128 wide it would reach
        // 130 and is skipped.
        if (w <= 0 || h <= 0 || piece.rectPixels.origin.x < 0 || piece.rectPixels.origin.y < 0 ||
            piece.rectPixels.origin.x + sw > tw || piece.rectPixels.origin.y + sh > th)
            continue;
        // Without a positive source size the image counts as untrimmed, and the frame's own size
        // is used.
        piece.widthPixels = num(r, "sourceW") > 0 ? num(r, "sourceW") : w;
        piece.heightPixels = num(r, "sourceH") > 0 ? num(r, "sourceH") : h;
        piece.offsetPixels = Vec2(num(r, "offsetX"), num(r, "offsetY"));
        atlas->pieces[name] = piece;
    }
    // An atlas that ends up with no pieces is a failure and is not cached.
    if (atlas->pieces.empty()) {
        error = "no usable frames";
        return nullptr;
    }
    atlasCache()[path] = atlas;
    return atlas;
}

// Logs a failure to make a skeleton once per file (a board may ask for one piece many times).
void reportFailure(const std::string& key, const char* format, const std::string& file,
                   const std::string& why) {
    // insert reports true just for a new pair, so the message appears once for each kind of
    // failure and file. The format must take two strings, the file and then the reason.
    if (reportedNames().insert({key, file}).second)
        log(LogLevel::Warn, format, file.c_str(), why.c_str());
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale) {
    FileUtils* files = FileUtils::getInstance();
    std::string jsonPath = files->fullPathForFilename(skeletonFile);
    std::string atlasPath = files->fullPathForFilename(atlasFile);
    // Both paths are resolved before anything is parsed. If both files are missing, the skeleton
    // is the one named in the log.
    if (jsonPath.empty() || atlasPath.empty()) {
        reportFailure("missing", "SKELETON: \"%s\" not found%s",
                      jsonPath.empty() ? skeletonFile : atlasFile, "");
        return nullptr;
    }
    std::string error;
    auto data = loadSkeleton(jsonPath, error);
    if (!data) {
        reportFailure("skeleton", "SKELETON: cannot read \"%s\": %s", skeletonFile, error);
        return nullptr;
    }
    auto atlas = loadAtlas(atlasPath, error);
    if (!atlas) {
        reportFailure("atlas", "SKELETON: cannot read atlas \"%s\": %s", atlasFile, error);
        return nullptr;
    }
    // NaN, infinite, zero and negative scales fall back to 1, so the content size and the drawing
    // matrix never get an unusable factor.
    if (!std::isfinite(scale) || scale <= 0.0f) scale = 1.0f;
    auto* node = new SkeletonAnimation();
    // autorelease comes only after a successful init, which is why the failure branch deletes the
    // node directly.
    if (!node->initWith(std::move(data), std::move(atlas), skeletonFile, scale)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::initWith(std::shared_ptr<const SkeletonData> data,
                                 std::shared_ptr<const detail::SkeletonAtlas> atlas,
                                 const std::string& file, float scale) {
    if (!Node::init()) return false;
    // The data must be stored first: Skeleton keeps a plain pointer to it, and data_ is what keeps
    // that pointer valid.
    data_ = std::move(data);
    atlas_ = std::move(atlas);
    file_ = file;
    scale_ = scale;
    skeleton_ = std::make_unique<Skeleton>(*data_);
    state_ = std::make_unique<AnimationState>(*data_);
    // The callbacks capture this without a reference; the state belongs to the node, so the node
    // does not keep itself alive through them.
    state_->setStartListener(
        [this](int track, const std::string& name) { dispatch(kEventStart, track, name); });
    state_->setCompleteListener(
        [this](int track, const std::string& name) { dispatch(kEventComplete, track, name); });
    state_->setEndListener(
        [this](int track, const std::string& name) { dispatch(kEventEnd, track, name); });
    // The content size is the skeleton's box times the scale, the same box whose corner
    // skeletonToNode and draw move to the node's origin.
    setContentSize(Size(data_->getWidth() * scale_, data_->getHeight() * scale_));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

// The node-wide listener runs before the track's own. The track map is searched after that first
// call, so a track listener installed by the node-wide one already receives this event. Start
// events have no per-track listener.
void SkeletonAnimation::dispatch(int kind, int track, const std::string& name) {
    switch (kind) {
        case kEventStart:
            if (onStart_) onStart_(track, name);
            break;
        case kEventComplete: {
            if (onComplete_) onComplete_(track, name);
            auto it = trackComplete_.find(track);
            if (it != trackComplete_.end() && it->second) it->second(track, name);
            break;
        }
        default: {
            if (onEnd_) onEnd_(track, name);
            auto it = trackEnd_.find(track);
            if (it != trackEnd_.end() && it->second) it->second(track, name);
            break;
        }
    }
}

void SkeletonAnimation::reportUnknown(const std::string& name) {
    if (reportedNames().insert({file_, name}).second)
        log(LogLevel::Warn, "SKELETON: no animation \"%s\" in \"%s\"", name.c_str(), file_.c_str());
}

// A refusal from the state is reported as an unknown name, once per file and name, and leaves the
// dirty flag as it was.
bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_->setAnimation(track, name, loop)) {
        reportUnknown(name);
        return false;
    }
    poseDirty_ = true;
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_->addAnimation(track, name, loop, delay)) {
        reportUnknown(name);
        return false;
    }
    poseDirty_ = true;
    return true;
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    state_->setMix(from, to, duration);
}

void SkeletonAnimation::setDefaultMix(float duration) {
    state_->setDefaultMix(duration);
}

std::string SkeletonAnimation::getCurrentAnimationName(int track) const {
    return state_->getCurrentAnimationName(track);
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return data_->findAnimation(name) != nullptr;
}

void SkeletonAnimation::clearTrack(int track) {
    // Clearing changes what the state will apply, so the pose must be rebuilt before it is next
    // drawn or read.
    state_->clearTrack(track);
    poseDirty_ = true;
}

void SkeletonAnimation::clearTracks() {
    state_->clearTracks();
    poseDirty_ = true;
}

void SkeletonAnimation::setTimeScale(float scale) {
    state_->setTimeScale(scale);
}

float SkeletonAnimation::getTimeScale() const {
    return state_->getTimeScale();
}

void SkeletonAnimation::setTrackCompleteListener(int track, Listener listener) {
    // Each track holds one listener for this event. Setting another replaces it, and an empty one
    // turns it off because dispatch tests it before calling.
    trackComplete_[track] = std::move(listener);
}

void SkeletonAnimation::setTrackEndListener(int track, Listener listener) {
    trackEnd_[track] = std::move(listener);
}

const Skeleton& SkeletonAnimation::getSkeleton() {
    // Brings the pose up to date before handing it out, so a caller can read bones right after
    // setAnimation without waiting for a draw. A reference kept across frames shows later changes
    // only once something refreshes the pose again.
    refreshPose();
    return *skeleton_;
}

// However many updates or animation changes came before, the pose is computed once. Code that
// alters the state in a way that affects the pose must set poseDirty_, or the old pose stays on
// screen.
void SkeletonAnimation::refreshPose() {
    if (!poseDirty_) return;
    state_->apply(*skeleton_);
    poseDirty_ = false;
}

// Moves the box corner to the origin, then scales: with box x = -50 and scale 2, x = 10 becomes
// 120. Must stay the same mapping as toNode in draw, or points computed here drift from the
// picture.
Vec2 SkeletonAnimation::skeletonToNode(const Vec2& p) const {
    return Vec2((p.x - data_->getBoxX()) * scale_, (p.y - data_->getBoxY()) * scale_);
}

void SkeletonAnimation::update(float dt) {
    // A listener may remove this node from the scene: keep it alive until the step is done.
    const RefPtr<SkeletonAnimation> alive = this;
    state_->update(dt);
    // Written after listeners may have run, so it depends on the reference taken above.
    poseDirty_ = true;
}

// Walks the slots in data order, which is the painting order, and turns each visible one into a
// quad transformed on the CPU. Neighbouring quads go into one draw call while texture and blend
// mode stay the same.
void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& world,
                             uint8_t displayedOpacity, Color3B displayedColor) {
    refreshPose();
    // Skeleton space -> node space -> design space.
    const SkeletonMatrix toNode{
        scale_, 0.0f, 0.0f, scale_, -data_->getBoxX() * scale_, -data_->getBoxY() * scale_};
    const float opacity = displayedOpacity / 255.0f;
    const auto& slots = data_->getSlots();
    const auto& poses = skeleton_->slots();
    Texture* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    vertices_.clear();
    auto flush = [&]() {
        if (!vertices_.empty())
            renderer.drawTriangles(batchTexture, vertices_.data(),
                                   static_cast<int>(vertices_.size()), batchBlend);
        vertices_.clear();
    };
    for (size_t i = 0; i < slots.size(); ++i) {
        const SkeletonSlotData& slot = slots[i];
        const SkeletonSlotPose& pose = poses[i];
        // Hidden and fully transparent slots leave before the atlas lookup, so they neither cost a
        // quad nor log a missing image.
        if (pose.attachment.empty() || pose.alpha <= 0.0f) continue;
        auto piece = atlas_->pieces.find(pose.attachment);
        if (piece == atlas_->pieces.end()) {
            if (reportedNames().insert({file_, "image:" + pose.attachment}).second)
                log(LogLevel::Warn, "SKELETON: no image \"%s\" in the atlas of \"%s\"",
                    pose.attachment.c_str(), file_.c_str());
            continue;
        }
        const detail::ImagePiece& image = piece->second;
        // Stays the identity when the data has no placement for this image, which puts it at the
        // bone's origin.
        SkeletonMatrix placement;
        if (const SkeletonAttachmentData* a =
                data_->findAttachment(static_cast<int>(i), pose.attachment))
            placement = SkeletonMatrix::compose(a->x, a->y, a->rotation, a->scaleX, a->scaleY);
        // Read from right to left: image to bone, bone to skeleton, skeleton to node. The node's
        // own world transform follows for each corner below.
        const SkeletonMatrix m = toNode * skeleton_->bones()[slot.bone].world * placement;

        // The trimmed pixels, centred on the image's offset from the untrimmed centre.
        float hw = image.rectPixels.size.width * 0.5f, hh = image.rectPixels.size.height * 0.5f;
        float ox = image.offsetPixels.x, oy = image.offsetPixels.y;
        // Corners run around the rectangle from its low x, low y corner. An image 20 wide with
        // offset 3 spans x from -7 to 13.
        const float xs[4] = {ox - hw, ox + hw, ox + hw, ox - hw};
        const float ys[4] = {oy - hh, oy - hh, oy + hh, oy + hh};
        Vec2 corners[4];
        for (int k = 0; k < 4; ++k) {
            float nx, ny;
            m.apply(xs[k], ys[k], nx, ny);
            corners[k] = world.apply(Vec2(nx, ny));
        }
        Vec2 uv[4];
        detail::pieceUVs(image, uv);
        // Tints multiply per channel: 200 under a display value of 128 gives 100. Alpha combines
        // the slot's setup alpha, the animated alpha and the node's opacity, and is rounded: 255 *
        // 0.5 * 128 / 255 gives 64.
        Color4B color(static_cast<uint8_t>(slot.r * displayedColor.r / 255),
                      static_cast<uint8_t>(slot.g * displayedColor.g / 255),
                      static_cast<uint8_t>(slot.b * displayedColor.b / 255),
                      static_cast<uint8_t>(std::lround(slot.a * pose.alpha * opacity)));
        BlendMode blend = slot.additive ? BlendMode::Additive : BlendMode::Alpha;
        // The pending quads must go out before the batch state changes, since flush draws with the
        // current values. Slots with normal, normal, additive and normal blending take three draw
        // calls; merging across the additive one would change the painting order.
        if (image.texture != batchTexture || blend != batchBlend) {
            flush();
            batchTexture = image.texture;
            batchBlend = blend;
        }
        detail::appendQuad(vertices_, corners, uv, color);
    }
    // The last batch has no following change to trigger it.
    flush();
}

// Existing nodes keep their data and textures through their own shared pointers. Later creations
// read the files again, so nodes made before and after a purge no longer share data.
void SkeletonAnimation::purgeCache() {
    skeletonCache().clear();
    atlasCache().clear();
}

}  // namespace engine
