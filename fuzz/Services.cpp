// The desktop services setting: any text gives a setting, and its delays stay in the range the
// remote-configuration wait can hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/ServicesSetting.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::ServicesSetting;
    // Through the file, as the program reads it (the bounded reader, then the parser).
    const ServicesSetting setting =
        ServicesSetting::load(fuzz::writeScratch("services.json", data, size));
    for (double delay : {setting.remote.init.delay, setting.remote.fetch.delay}) {
        if (!(delay >= 0.0 && delay <= ServicesSetting::kMaxDelay))
            fuzz::fail("a request delay escaped its range");
    }
    return 0;
}
