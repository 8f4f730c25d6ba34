// config.plist: the play screen's depths, positions, font sizes, board offset, explosion
// animations and the background of every planet, built from the mock-up data so that the
// numbers agree with the art.
#pragma once

#include <plist/plist.h>

#include <set>
#include <string>
#include <vector>

namespace artgen {

// The configuration for these planets (a new plist the caller frees).
[[nodiscard]] plist_t buildConfig(const std::set<std::string>& planets);

// The object explosion animations: frame pattern, frame count, duration, tint.
struct Explosion {
    int kind;
    const char* frames;  // printf pattern with one integer, from 1
    int count;
    double duration;
    int r, g, b;  // tint; r < 0 means none
};
[[nodiscard]] const std::vector<Explosion>& explosions();

}  // namespace artgen
