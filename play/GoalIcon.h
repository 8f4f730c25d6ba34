#pragma once
// The pictures of goals: the heads-up display, the goals popup and the flights of collected
// items name a goal's picture "%s_%02d.png" with filenamePrefix(kind) and the kind.

#include <string>

namespace vantile {

// "icon" for the kinds 1 to 19, 21 to 29, 31 to 39, 41 to 49 and 51 to 59; "" otherwise.
[[nodiscard]] std::string filenamePrefix(int kind);
// The frame of a goal's picture: "%s_%02d.png" with the prefix and the kind.
[[nodiscard]] std::string goalIconFrame(int kind);

}  // namespace vantile
