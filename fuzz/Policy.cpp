// The remote interstitial policy: any text, a JSON object or not, nested however deep.
#include <cstddef>
#include <cstdint>
#include <string>

#include "profile/detail/PolicyJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantile::detail::Policy policy;
    (void)vantile::detail::parsePolicy(std::string(reinterpret_cast<const char*>(data), size),
                                       policy);
    return 0;
}
