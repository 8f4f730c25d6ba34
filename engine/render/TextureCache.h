#pragma once
// TextureCache: the process-wide cache of textures decoded from image files (PNG, JPG),
// keyed by full path. Files are found through FileUtils' search paths. The cache keeps a
// reference to each texture until removeAll or removeUnused.
//
// Detail: the cache keeps each image at the detail the frame needs (TextureDetail.h), chosen
// from the director's frame size in pixels and its design size: a small window holds half or
// quarter textures. The environment variable VANTILE_TEXTURE_DETAIL ("full", "half",
// "quarter", "auto") or setDetailOverride fixes the level instead. When the frame changes so
// that another detail is needed (a window resized past a threshold), updateDetail (called by
// the renderers at each frame start) brings the cached textures to it; they decode again on
// their next use.

#include <map>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/TextureDetail.h"

namespace engine {

class SdlTexture;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of an image file (a name resolved through the search paths, or a full
    // path). Its size is read now; its pixels are decoded when it is first drawn or read. nullptr
    // and one log line when the file is missing or not an image; the miss is remembered so that a
    // broken name logs once.
    SdlTexture* addImage(const std::string& filename);

    // The cached texture of that file, or nullptr without loading.
    [[nodiscard]] SdlTexture* getTextureForKey(const std::string& filename) const;

    // Drops textures that nobody else holds.
    void removeUnusedTextures();
    // Drops every texture (and every remembered miss).
    void removeAllTextures();

    // Total size in bytes of the cached textures as stored (stored width x height x 4).
    [[nodiscard]] size_t getTotalBytes() const;

    // The detail textures are loaded at now: the override, else the one the director's
    // frame needs.
    [[nodiscard]] TextureDetail getDetail() const;
    // Fixes the detail (nothing: choose by the frame again). Textures already cached follow
    // at the next updateDetail.
    void setDetailOverride(std::optional<TextureDetail> detail) { override_ = detail; }
    [[nodiscard]] std::optional<TextureDetail> getDetailOverride() const { return override_; }
    // Brings every cached file texture to getDetail(). Cheap when nothing changed (one
    // comparison per texture).
    void updateDetail();
    [[nodiscard]] size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache();
    std::map<std::string, RefPtr<SdlTexture>> textures_;  // by full path
    std::optional<TextureDetail> override_;               // from the environment or a caller
    std::map<std::string, bool> missing_;                 // names that failed, logged once
};

}  // namespace engine
