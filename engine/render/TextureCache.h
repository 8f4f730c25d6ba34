#pragma once
// TextureCache: the process-wide cache of textures decoded from image files (PNG, JPG),
// keyed by full path. Files are found through FileUtils' search paths. The cache keeps a
// reference to each texture until removeAll or removeUnused.

#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class SdlTexture;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of an image file (a name resolved through the search paths, or a full
    // path), decoded on first use. nullptr and one log line when the file is missing or not
    // an image; the miss is remembered so that a broken name logs once.
    SdlTexture* addImage(const std::string& filename);

    // The cached texture of that file, or nullptr without loading.
    [[nodiscard]] SdlTexture* getTextureForKey(const std::string& filename) const;

    // Drops textures that nobody else holds.
    void removeUnusedTextures();
    // Drops every texture (and every remembered miss).
    void removeAllTextures();

    // Total decoded size in bytes of the cached textures (width x height x 4).
    [[nodiscard]] size_t getTotalBytes() const;
    [[nodiscard]] size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<SdlTexture>> textures_;  // by full path
    std::map<std::string, bool> missing_;                 // names that failed, logged once
};

}  // namespace engine
