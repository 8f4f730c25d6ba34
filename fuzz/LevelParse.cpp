// The level file parser alone: any text is a level (malformed numbers read as 0, unknown codes
// are ignored), its work bounded by the text's length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/Level.h"
#include "engine/core/FileUtils.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Through the file, as the packaged levels and --level are read.
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        fuzz::writeScratch("level_001.txt", data, size));
    vantile::Level level(text, "0123456789abcdef0123456789abcdef");
    (void)level.enableSize();
    (void)level.toCollect();
    (void)level.str();
    return 0;
}
