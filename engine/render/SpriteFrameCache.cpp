/*
 * Loads atlas property lists into a table of frames by name. A load resolves the path, finds the
 * texture, then validates and adds the frame records one by one; the file is marked as loaded only
 * at the end, so a load that stopped early can be tried again. The loaded paths decide whether a
 * list is read at all, and the set of reported names keeps missing files and frames from being
 * logged repeatedly. The table holds a reference to each frame, while lookups hand out plain
 * pointers.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cmath>

#include "engine/core/FileUtils.h"
#include "engine/core/Value.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/render/detail/AtlasRecord.h"
#include "engine/render/detail/RenderLog.h"

namespace engine {

namespace {

// Reads a number whatever numeric type the plist used; anything else gives the fallback.
double numberOf(const ValueMap& m, const char* key, double fallback = 0.0) {
    auto it = m.find(key);
    if (it == m.end()) return fallback;
    const Value& v = it->second;
    if (v.isNumber() || v.getType() == Value::Type::Bool) {
        return v.asDouble();
    }
    return fallback;
}

// Accepts an integer as well as a boolean for the flag; a missing key or another type, such as a
// string, counts as false.
bool boolOf(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    if (it == m.end()) return false;
    const Value& v = it->second;
    if (v.getType() == Value::Type::Bool || v.getType() == Value::Type::Integer) {
        return v.asBool();
    }
    return false;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/menu.plist" gives
// "ui/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Sanity limit for sizes read from a file: anything beyond is treated as damage.
constexpr double kMaxPixels = 65536.0;

// Whether a number read from a file is a usable size or position: checked as the double it was
// read as, because converting one beyond the int range (1e10, say) is undefined.
bool inRange(double d, double low, double high) {
    return d >= low && d <= high;  // false for NaN too
}

// Checks the numbers before writing to out, so a rejected record leaves it untouched.
bool readRecord(const std::string& name, const Value& value, detail::AtlasFrameRecord& out) {
    if (value.getType() != Value::Type::Map) return false;
    const ValueMap& m = value.asValueMap();
    const double x = numberOf(m, "x"), y = numberOf(m, "y"), w = numberOf(m, "w"),
                 h = numberOf(m, "h");
    // A record without a source size is taken as untrimmed, so the size falls back to w and h.
    const double sourceW = numberOf(m, "sourceW", w), sourceH = numberOf(m, "sourceH", h);
    const double offsetX = numberOf(m, "offsetX"), offsetY = numberOf(m, "offsetY");
    for (double d : {x, y, w, h, sourceW, sourceH}) {
        if (!inRange(d, 0.0, kMaxPixels)) return false;
    }
    if (!inRange(offsetX, -kMaxPixels, kMaxPixels) || !inRange(offsetY, -kMaxPixels, kMaxPixels)) {
        return false;
    }
    out.name = name;
    // The range checks above keep these casts defined. Fractions are cut off, so 12.7 becomes 12.
    out.x = static_cast<int>(x);
    out.y = static_cast<int>(y);
    out.w = static_cast<int>(w);
    out.h = static_cast<int>(h);
    out.rotated = boolOf(m, "rotated");
    out.offsetX = static_cast<float>(offsetX);
    out.offsetY = static_cast<float>(offsetY);
    out.sourceW = static_cast<int>(sourceW);
    out.sourceH = static_cast<int>(sourceH);
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never destroyed, like the director and the texture cache.
    static auto* cache = new SpriteFrameCache();
    return cache;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // The set holds resolved paths, so the name has to be resolved in the same way before the
    // lookup.
    return loadedFiles_.count(full.empty() ? plist : full) > 0;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, nullptr);
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plist);
    if (full.empty() || !files->isFileExist(full)) {
        // Screens load their atlases every time they open: say it once per name.
        if (reportedMissing_.insert("file:" + plist).second) {
            detail::renderWarn("ATLAS: \"%s\" not found", plist.c_str());
        }
        return 0;
    }
    // The path alone decides: a second call with a different texture also returns 0 and leaves the
    // existing frames on the first one.
    if (loadedFiles_.count(full)) return 0;

    ValueMap root = files->getValueMapFromFile(full);
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.getType() != Value::Type::Map) {
        detail::renderWarn("ATLAS: \"%s\" has no frames", plist.c_str());
        return 0;
    }
    if (!texture) {
        std::string textureName;
        auto metaIt = root.find("metadata");
        if (metaIt != root.end() && metaIt->second.getType() == Value::Type::Map) {
            const ValueMap& meta = metaIt->second.asValueMap();
            auto t = meta.find("texture");
            if (t != meta.end() && t->second.getType() == Value::Type::String) {
                textureName = t->second.asString();
            }
        }
        if (textureName.empty()) {
            // An atlas without a texture name uses the PNG of the same base name.
            std::string base = full.substr(0, full.find_last_of('.'));
            // For "/ui/menu.plist" the base is "/ui/menu" and the result "menu.png". Without a
            // slash, npos + 1 wraps to 0 and the whole base is kept.
            textureName = base.substr(base.find_last_of('/') + 1) + ".png";
        }
        // The name is appended to the atlas's folder, so absolute names and parent steps are
        // refused. The test looks for two dots in a row anywhere, which also refuses a name like
        // "a..b.png".
        if (textureName.find("..") != std::string::npos || textureName.front() == '/') {
            detail::renderWarn("ATLAS: \"%s\" names a texture outside its folder", plist.c_str());
            return 0;
        }
        texture = TextureCache::getInstance()->addImage(folderOf(full) + textureName);
        if (!texture) {
            detail::renderWarn("ATLAS: \"%s\" texture \"%s\" missing", plist.c_str(),
                               textureName.c_str());
            return 0;
        }
    }

    int texW = texture->getPixelsWide(), texH = texture->getPixelsHigh();
    int added = 0, rejected = 0;
    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        detail::AtlasFrameRecord r;
        if (!readRecord(name, value, r)) {
            ++rejected;
            continue;
        }
        // w and h are upright sizes, so a rotated frame occupies h by w in the texture. A 60x40
        // frame stored rotated at x = 100 reaches column 140, not 160.
        int occW = r.rotated ? r.h : r.w, occH = r.rotated ? r.w : r.h;
        if (r.x + occW > texW || r.y + occH > texH) {
            ++rejected;
            continue;
        }
        // A source size of 0 falls back to the trimmed size, so sprites of this frame do not take
        // a zero content size from it. The new frame is autoreleased; addSpriteFrame takes the
        // reference that keeps it.
        auto* frame = SpriteFrame::create(
            texture, Rect(float(r.x), float(r.y), float(r.w), float(r.h)), r.rotated,
            Vec2(r.offsetX, r.offsetY),
            Size(float(r.sourceW > 0 ? r.sourceW : r.w), float(r.sourceH > 0 ? r.sourceH : r.h)));
        addSpriteFrame(frame, name);
        ++added;
    }
    if (rejected > 0) {
        detail::renderWarn("ATLAS: \"%s\" skipped %d damaged frame(s)", plist.c_str(), rejected);
    }
    // Recorded even when frames were rejected, so a damaged atlas is not read and reported again
    // at each request.
    loadedFiles_.insert(full);
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* f = findSpriteFrame(name);
    if (!f && reportedMissing_.insert(name).second) {
        detail::renderWarn("ATLAS: frame \"%s\" not in any loaded atlas", name.c_str());
    }
    return f;
}

// The atlas stays marked as loaded, so adding the same file again does not bring this frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    frames_.erase(it);
}

// The loaded paths have to go together with the frames; otherwise adding an atlas again would
// return 0 and leave the table empty. Sprites showing a frame keep it through their own reference.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedFiles_.clear();
    reportedMissing_.clear();
}

}  // namespace engine
