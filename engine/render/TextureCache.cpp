/*
 * Hands out one shared texture per image file and keeps the cached ones at a common detail level.
 * addImage resolves the name, then consults the cached textures, then the remembered misses, and
 * only then creates a texture at the current detail. Textures already cached follow a changed
 * window or override only when updateDetail runs.
 */
#include "engine/render/TextureCache.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/detail/RenderLog.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    // Never destroyed, like the director: objects released during process exit may still
    // reach it.
    static auto* cache = new TextureCache();
    return cache;
}

// An unset or empty variable or "auto" leaves the override empty, and so does an unknown word
// after the warning. The match is exact, so "Half" is not accepted.
TextureCache::TextureCache() {
    const char* fixed = std::getenv("VANTILE_TEXTURE_DETAIL");
    if (fixed == nullptr || *fixed == '\0' || std::string(fixed) == "auto") return;
    override_ = detailNamed(fixed);
    if (!override_) {
        detail::renderWarn(
            "TEXTURE: VANTILE_TEXTURE_DETAIL=\"%s\" is not full, half, quarter or auto; "
            "choosing by the window",
            fixed);
    }
}

TextureDetail TextureCache::getDetail() const {
    if (override_) return *override_;
    const Director* director = Director::getInstance();
    return detailForFrame(director->getFrameSize(), director->getDesignResolutionSize());
}

void TextureCache::updateDetail() {
    const TextureDetail want = getDetail();
    for (auto& entry : textures_) entry.second->setDetail(want);
}

SdlTexture* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    // An unresolved name serves as its own key. If the file turns up later, the key becomes the
    // full path and the old miss does not block loading.
    const std::string& key = full.empty() ? filename : full;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    if (missing_.count(key)) return nullptr;
    if (full.empty()) {
        missing_[key] = true;
        detail::renderWarn("TEXTURE: image \"%s\" not found", filename.c_str());
        return nullptr;
    }
    // Decoded when first drawn: screens load their atlases ahead, and many wait unseen.
    SdlTexture* t = SdlTexture::createWithFileOnFirstUse(full, getDetail());
    if (!t) t = SdlTexture::createWithFile(full, getDetail());  // logs why it cannot
    if (!t) {
        missing_[key] = true;
        return nullptr;
    }
    textures_[full] = t;
    return t;
}

SdlTexture* TextureCache::getTextureForKey(const std::string& filename) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    auto it = textures_.find(full.empty() ? filename : full);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. Since erase returns the next iterator, the
        // loop advances by itself only in the other branch.
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Clearing the misses lets failed names be tried again. The detail override is kept.
void TextureCache::removeAllTextures() {
    textures_.clear();
    missing_.clear();
}

size_t TextureCache::getTotalBytes() const {
    size_t total = 0;
    for (const auto& entry : textures_) total += entry.second->getStoredBytes();
    return total;
}

}  // namespace engine
