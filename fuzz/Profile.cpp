// The player's profile as the game loads it at start: the input is "context.plist" of the data
// folder. Whatever it holds, the load ends with a profile, and a profile that was loaded and
// saved loads again as the same one (a save must never turn progress into a file that the next
// start moves aside).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Value.h"
#include "fuzz/FuzzSupport.h"
#include "profile/Context.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    engine::FileUtils::getInstance()->setWritablePath(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::clearScratch();
    fuzz::writeScratch(vantile::Context::kFileName, data, size);
    vantile::Context* context = vantile::Context::getInstance();
    context->reset();
    context->load();
    if (!context->savesEnabled()) fuzz::fail("a regular file in the data folder blocked saving");
    // A file that was moved aside left only the defaults: nothing to carry through a save.
    if (!std::filesystem::exists(fuzz::scratchFolder() + "/" + vantile::Context::kFileName) ||
        std::distance(std::filesystem::directory_iterator(fuzz::scratchFolder()),
                      std::filesystem::directory_iterator()) > 1)
        return 0;
    const engine::ValueMap loaded = context->toValueMap();
    if (!context->update()) fuzz::fail("a loaded profile cannot be saved");
    context->reset();
    context->load();
    if (context->toValueMap() != loaded) fuzz::fail("a saved profile loads back different");
    return 0;
}
