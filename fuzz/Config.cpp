// The game's layout configuration ("config.plist"): every missing or wrongly typed value takes
// its default, whatever the file holds.
#include "profile/Config.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratch("config.plist", data, size);
    const vantile::Config config(path);
    (void)config;
    return 0;
}
