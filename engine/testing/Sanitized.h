#pragma once
// Whether this build runs under AddressSanitizer (gcc and clang), where code runs ten to
// twenty times slower. Tests that sweep all packaged content take a sample there and sweep
// everything in the Release build.

namespace engine::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// The levels (0-based indexes) a sweep over every packaged level visits: all of them, or
// under a sanitizer the first twelve and every tenth after them.
[[nodiscard]] inline bool sweepsLevel(int index) {
    return !kSanitized || index < 12 || index % 10 == 9;
}

}  // namespace engine::testing
