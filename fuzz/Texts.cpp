// The texts ("lang.plist"): every missing or wrongly typed entry takes its default. Then every
// text is formatted with the argument kinds a screen can pass: only a text checked to take
// exactly those is used as a pattern, so no call can hand printf an argument its text does not
// expect.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "profile/Context.h"
#include "profile/Lang.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratch("lang.plist", data, size);
    static vantile::Context context;  // its texts only; it never loads or saves
    // One language per input (each load parses the file again): English, or a translation
    // checked against it.
    static const char* const kLanguages[] = {"en", "de", "ru"};
    context.langTable.load(path, kLanguages[size % 3]);
    for (const auto& [key, item] : context.langTable.items()) {
        (void)context.getLangItemf(key, 12);
        (void)context.getLangItemf(key, "text");
        (void)context.getLangItemf(key, 2.5, 7L);
        (void)context.getLangItemf(key);
    }
    return 0;
}
