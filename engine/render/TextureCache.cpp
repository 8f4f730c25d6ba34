#include "engine/render/TextureCache.h"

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

SdlTexture* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    const std::string& key = full.empty() ? filename : full;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    if (missing_.count(key)) return nullptr;
    if (full.empty()) {
        missing_[key] = true;
        detail::renderWarn("TEXTURE: image \"%s\" not found", filename.c_str());
        return nullptr;
    }
    SdlTexture* t = SdlTexture::createWithFile(full);  // logs why it cannot decode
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
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    missing_.clear();
}

size_t TextureCache::getTotalBytes() const {
    size_t total = 0;
    for (auto& [k, t] : textures_) {
        total +=
            static_cast<size_t>(t->getPixelsWide()) * static_cast<size_t>(t->getPixelsHigh()) * 4;
    }
    return total;
}

}  // namespace engine
