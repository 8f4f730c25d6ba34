// The level file parser alone: any text is a level (malformed numbers read as 0, unknown codes
// are ignored), its work bounded by the text's length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/Level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vantile::Level level(text, "0123456789abcdef0123456789abcdef");
    (void)level.enableSize();
    (void)level.toCollect();
    (void)level.str();
    return 0;
}
