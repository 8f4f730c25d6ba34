/*
 * Builds the frame names of goal pictures: goalIconFrame takes the prefix from filenamePrefix and
 * adds the kind, padded to two digits, so kind 7 gives "icon_07.png".
 */
#include "play/GoalIcon.h"

#include <cstdio>

namespace vantile {

std::string filenamePrefix(int kind) {
    const bool icon = (kind >= 1 && kind <= 19) || (kind >= 21 && kind <= 29) ||
                      (kind >= 31 && kind <= 39) || (kind >= 41 && kind <= 49) ||
                      (kind >= 51 && kind <= 59);
    return icon ? "icon" : "";
}

std::string goalIconFrame(int kind) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d.png", filenamePrefix(kind).c_str(), kind);
    return name;
}

}  // namespace vantile
