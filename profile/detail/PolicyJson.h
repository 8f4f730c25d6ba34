#pragma once

#include <optional>
#include <string>

namespace vantile::detail {

// The integer members of a remote interstitial policy; a member that is missing
// or not an integer is empty.
struct Policy {
    std::optional<int> after;
    std::optional<int> count;
    std::optional<int> level;
    std::optional<int> timeout;
};

// Parses a policy text. Returns false when the text is not a JSON object.
// Parsing is iterative (deep nesting cannot exhaust the stack) and never uses
// the full-precision number reader.
bool parsePolicy(const std::string& json, Policy& out);

}  // namespace vantile::detail
