/*
 * Supplies one hand-checkable skeleton both as text and as files. Tests of the reader and the pose
 * parse the JSON string directly, while tests of the node have it written to a directory with a
 * small texture and an atlas that names it. The image names tie the parts together: a slot's
 * attachment, its placement and its atlas frame all share a name such as arm.png. Changing a
 * number here shifts the expected values worked out in the tests.
 */
#pragma once
// A small skeleton used by the skeleton tests: root > body > arm, two slots, and animations
// whose keyed values are easy to compute by hand.

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Value.h"

namespace fxtest {

// Several animations hold one value from start to end, such as idle at 10, bored at 20 and happy
// at 30 degrees. The angle during a fade then depends on the weight alone and not on the time
// within either animation. The skeleton entry gives no x or y, so tests of the box corner write a
// file of their own.
inline const char* const kSkeletonJson = R"({
  "skeleton": { "width": 200, "height": 300, "fps": 30 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "x": 0, "y": 40, "length": 100 },
    { "name": "arm", "parent": "body", "x": 10, "y": 0, "rotation": 0 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body.png" },
    { "name": "arm", "bone": "arm", "attachment": "arm.png", "color": "ff000080",
      "additive": true }
  ],
  "attachments": {
    "body": { "body.png": { "x": 0, "y": 20 } },
    "arm": { "arm.png": { "x": 5, "y": 0, "rotation": 90, "scaleX": 2 },
             "arm_open.png": { } }
  },
  "animations": {
    "turn": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 },
                                              { "time": 1, "angle": 90 } ] } } },
    "turn_smooth": { "bones": { "arm": { "rotate": [
        { "time": 0, "angle": 0, "curve": "smooth" }, { "time": 1, "angle": 90 } ] } } },
    "turn_stepped": { "bones": { "arm": { "rotate": [
        { "time": 0, "angle": 0, "curve": "stepped" }, { "time": 1, "angle": 90 } ] } } },
    "hold": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 },
                                              { "time": 1, "angle": 0 } ] } } },
    "raise": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 90 },
                                               { "time": 1, "angle": 90 } ] } } },
    "slide": { "bones": { "body": {
        "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 2, "x": 100, "y": -20 } ],
        "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 2, "x": 2, "y": 0.5 } ] } } },
    "shift": { "bones": { "body": { "translate": [ { "time": 0, "x": 50, "y": 0 },
                                                   { "time": 1, "x": 50, "y": 0 } ] } } },
    "blink": { "slots": { "arm": {
        "alpha": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ],
        "attachment": [ { "time": 0, "name": "arm.png" }, { "time": 0.5, "name": "arm_open.png" },
                        { "time": 0.75, "name": null } ] } } },
    "idle": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 10 },
                                              { "time": 1, "angle": 10 } ] } } },
    "bored": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 20 },
                                               { "time": 1, "angle": 20 } ] } } },
    "happy": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 30 },
                                               { "time": 0.5, "angle": 30 } ] } } }
  }
})";

// One untrimmed frame record of a sprite atlas.
inline engine::ValueMap atlasFrame(float x, float y, float w, float h) {
    using engine::Value;
    // An offset of 0 and a source size equal to the frame size mean that nothing was trimmed. A
    // caller that wants a turned frame overwrites the rotated entry afterwards.
    return engine::ValueMap{
        {"x", Value(x)},         {"y", Value(y)},           {"w", Value(w)},
        {"h", Value(h)},         {"rotated", Value(false)}, {"offsetX", Value(0.0)},
        {"offsetY", Value(0.0)}, {"sourceW", Value(w)},     {"sourceH", Value(h)}};
}

// Writes <stem>.json (the skeleton above), a 64 x 32 white texture "parts.bmp" and its atlas
// <stem>.atlas into dir: body at the left, arm and open arm at the right. False on failure.
inline bool writeSkeletonFiles(const std::filesystem::path& dir, const std::string& stem) {
    using engine::Value;
    using engine::ValueMap;
    // The stream is a temporary and closes with this statement, so the file is complete before
    // anything loads it.
    std::ofstream(dir / (stem + ".json"), std::ios::binary) << kSkeletonJson;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Opaque white lets the vertex colours alone decide the tint of the drawn parts.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    // SDL_SaveBMP returns 0 on success. The result is kept so that the surface is freed on both
    // paths before the function decides whether to go on.
    const bool saved = SDL_SaveBMP(s, (dir / "parts.bmp").c_str()) == 0;
    SDL_FreeSurface(s);
    if (!saved) return false;
    // The body fills the left half of the texture. On the right the arm takes the upper 32 x 16
    // and the open arm the 16 x 16 below it, so each image has its own range of texture
    // coordinates, by which tests can tell which one was drawn.
    ValueMap frames{{"body.png", Value(atlasFrame(0, 0, 32, 32))},
                    {"arm.png", Value(atlasFrame(32, 0, 32, 16))},
                    {"arm_open.png", Value(atlasFrame(32, 16, 16, 16))}};
    // The texture is given by its bare file name and lies in the same directory as the atlas. The
    // name does not depend on the stem, so two skeletons written to one directory share this
    // image.
    ValueMap metadata{{"texture", Value("parts.bmp")},
                      {"width", Value(64)},
                      {"height", Value(32)},
                      {"version", Value(1)}};
    ValueMap atlas{{"frames", Value(frames)}, {"metadata", Value(metadata)}};
    return engine::FileUtils::getInstance()->writeValueMapToFile(
        atlas, (dir / (stem + ".atlas")).string());
}

}  // namespace fxtest
