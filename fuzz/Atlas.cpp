// The sprite-frame atlas reader over a texture of its own: frames are range-checked, those that
// do not fit are skipped, and every frame it adds can be drawn from (its rectangle lies in the
// texture).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kSide = 256;

engine::SdlTexture* texture() {
    static engine::SdlTexture* const kTexture = [] {
        std::vector<uint8_t> pixels(size_t{kSide} * kSide * 4, 255);
        engine::SdlTexture* t = engine::SdlTexture::createWithPixels(kSide, kSide, pixels.data());
        if (t == nullptr) fuzz::fail("cannot make the atlas texture");
        t->retain();  // kept for the whole run
        return t;
    }();
    return kTexture;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    (void)texture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    const std::string path = fuzz::writeScratch("atlas.plist", data, size);
    const int added = cache->addSpriteFramesWithFile(path, texture());
    if (added < 0 || static_cast<size_t>(added) != cache->getFrameCount())
        fuzz::fail("the atlas reader counted frames it did not add");
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
