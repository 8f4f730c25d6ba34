#pragma once

#include <string>

namespace vantile {

// The prefix of goal picture names: "icon" for the item kinds 1 to 19, 21 to 29, 31 to
// 39, 41 to 49 and 51 to 59, empty for every other kind. The heads-up display and the
// goals popup name a goal's picture "%s_%02d.png" with it and the kind.
[[nodiscard]] std::string filenamePrefix(int kind);

// The goal picture of a kind: filenamePrefix and the kind as "%s_%02d.png"
// ("icon_05.png"; "_100.png" for a kind without a prefix).
[[nodiscard]] std::string goalIconName(int kind);

}  // namespace vantile
