// The desktop's pending-notifications file: any content gives a (possibly empty) list.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/DesktopActivity.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::writeScratch("notifications.json", data, size);
    (void)platform::DesktopActivity::readFile(path);
    return 0;
}
