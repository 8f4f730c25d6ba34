#pragma once
// Internal: one frame record of an atlas property list, read defensively (wrong types and
// missing keys become zeros, which the cache then rejects or keeps as empty frames).

#include <string>
#include <vector>

namespace engine::detail {

struct AtlasFrameRecord {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // upright size; a rotated frame occupies h x w pixels
    bool rotated = false;            // stored turned 90 degrees clockwise
    float offsetX = 0.f;             // trimmed centre from the untrimmed centre, pixels, y up
    float offsetY = 0.f;
    int sourceW = 0, sourceH = 0;  // untrimmed size in pixels (0 = same as w, h)
};

struct AtlasRecord {
    std::string texture;  // PNG file name beside the plist
    int width = 0, height = 0;
    std::vector<AtlasFrameRecord> frames;
};

}  // namespace engine::detail
