/*
 * Builds the file name of a goal picture from its kind number.
 */
#include "board_view/GoalIcon.h"

#include <cstdio>

namespace vantile {

std::string filenamePrefix(int kind) {
    // The round kinds 20, 30, 40 and 50 lie between the ranges, so 20 gives "_20.png".
    const bool item = (kind >= 1 && kind <= 19) || (kind >= 21 && kind <= 29) ||
                      (kind >= 31 && kind <= 39) || (kind >= 41 && kind <= 49) ||
                      (kind >= 51 && kind <= 59);
    return item ? "icon" : "";
}

std::string goalIconName(int kind) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%02d.png", filenamePrefix(kind).c_str(), kind);
    return buf;
}

}  // namespace vantile
