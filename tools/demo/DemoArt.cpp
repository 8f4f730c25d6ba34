/*
 * Paints a small set of demo images pixel by pixel and writes them, with the data files that
 * describe them, into a fresh temporary folder. Shading functions turn a position in a unit box
 * into a colour, and Painter runs them over boxes of an SDL surface. Each box painted into an
 * atlas also gets a frame record with the same numbers, so a painted box and its record must be
 * changed together. One success flag runs through all the writes, and the folder path is returned
 * only if every one succeeded.
 */
#include "DemoArt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace demo {

namespace {

// Borrows the surface, which makeDemoArt creates and frees. Pixels must be four bytes in R, G, B,
// A memory order, which SDL_PIXELFORMAT_RGBA32 gives on either endianness.
struct Painter {
    SDL_Surface* s;
    void put(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        // Boxes that overhang the surface are clipped here instead of writing outside its memory.
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond w * 4.
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
    // Fills a box of the surface from a function of the position inside it (u, v in 0..1).
    void fill(int x0, int y0, int w, int h, const std::function<SDL_Color(float, float)>& shade) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples pixel centres, so a 128-wide box runs from u = 0.004 to 0.996 and the
                // shape stays symmetric. The result replaces the old pixel without blending,
                // transparent ones included.
                SDL_Color c = shade((x + 0.5f) / w, (y + 0.5f) / h);
                put(x0 + x, y0 + y, c.r, c.g, c.b, c.a);
            }
    }
};

uint8_t clamp8(float v) {
    // Clamping comes before the cast because converting an out-of-range float to uint8_t is
    // undefined. Fractions are cut off, not rounded.
    return static_cast<uint8_t>(std::fmin(255.f, std::fmax(0.f, v)));
}

// A shiny round gem of a colour: dark rim, light spot top-left, soft edge.
SDL_Color gem(float u, float v, float r, float g, float b) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float d = std::sqrt(dx * dx + dy * dy) * 2.f;
    if (d > 1.f) return {0, 0, 0, 0};
    // Alpha fades over the outer twelfth of the radius, about 5 pixels of a 128-pixel gem; at d =
    // 0.96 it is 0.48.
    float edge = std::fmin(1.f, (1.f - d) * 12.f);
    float shade = 0.55f + 0.45f * (1.f - d);
    // The highlight falls to zero 0.2 away from its centre. Adding it equally to all channels
    // pushes the colour towards white, and clamp8 absorbs the excess.
    float hl = std::fmax(0.f, 1.f - std::hypot(u - 0.35f, v - 0.32f) * 5.f);
    return {clamp8(r * shade + 255 * hl), clamp8(g * shade + 255 * hl),
            clamp8(b * shade + 255 * hl), clamp8(255 * edge)};
}

// A five-pointed star turned by angle (radians).
SDL_Color star(float u, float v, float angle) {
    // v grows downwards, so dy is flipped to make angles run counter-clockwise as atan2 expects.
    float dx = u - 0.5f, dy = 0.5f - v;
    float r = std::sqrt(dx * dx + dy * dy) * 2.f;
    float a = std::atan2(dy, dx) + angle;
    float k = std::fmod(std::fabs(a * 5.f / (2 * static_cast<float>(engine::kPi))) + 0.25f, 1.f);
    // The outline radius swings with k: 0.95 at k = 0, 0.7 at k = 0.25 and 0.45 at k = 0.5.
    float limit = 0.45f + 0.5f * std::fabs(k - 0.5f) * 2.f;
    if (r > limit) return {0, 0, 0, 0};
    return {255, clamp8(200 + 55 * (1 - r)), clamp8(60 * (1 - r)), 255};
}

// A rounded button face; pressed is darker and lower.
SDL_Color buttonFace(float u, float v, bool pressed) {
    // rx stays 0 over the middle 80% of the width and ry over the middle 60% of the height, so
    // only the corners are cut. On a 400 by 120 button each corner is a quarter ellipse of 40 by
    // 24 pixels.
    float rx = std::fmax(0.f, std::fabs(u - 0.5f) * 2.f - 0.8f) / 0.2f;
    float ry = std::fmax(0.f, std::fabs(v - 0.5f) * 2.f - 0.6f) / 0.4f;
    if (rx * rx + ry * ry > 1.f) return {0, 0, 0, 0};
    // Both states share one outline; pressing only scales the colour, so green 170 becomes 127 in
    // the upper half.
    float t = pressed ? 0.75f : 1.f;
    float light = v < 0.5f ? 1.f : 0.8f;
    return {clamp8(60 * t * light), clamp8(170 * t * light), clamp8(90 * t * light), 255};
}

// Describes an untrimmed, unrotated frame in pixels from the top-left of the image: source size
// equals frame size and the offsets are zero.
engine::ValueMap frameRecord(int x, int y, int w, int h) {
    engine::ValueMap m;
    m["x"] = x;
    m["y"] = y;
    m["w"] = w;
    m["h"] = h;
    m["rotated"] = false;
    m["offsetX"] = 0.0;
    m["offsetY"] = 0.0;
    m["sourceW"] = w;
    m["sourceH"] = h;
    return m;
}

// The texture name is stored as given; callers pass a bare file name because the image lies in the
// same folder. w and h must be the size of that image.
bool writeAtlas(const std::string& plist, const std::string& texture,
                const engine::ValueMap& frames, int w, int h) {
    engine::ValueMap meta;
    meta["texture"] = texture;
    meta["width"] = w;
    meta["height"] = h;
    meta["version"] = 1;
    engine::ValueMap root;
    root["frames"] = frames;
    root["metadata"] = meta;
    return engine::FileUtils::getInstance()->writeValueMapToFile(root, plist);
}

// The attachment names must match the keys of partFrames in makeDemoArt. Both arms share arm.png.
// Every track of the wave ends on its starting values, so it can repeat without a jump.
const char* kRobotJson = R"({
  "skeleton": { "width": 300, "height": 400, "fps": 30 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "x": 0, "y": 120, "length": 160 },
    { "name": "head", "parent": "body", "x": 0, "y": 130 },
    { "name": "armL", "parent": "body", "x": -62, "y": 60, "rotation": -115 },
    { "name": "armR", "parent": "body", "x": 62, "y": 60, "rotation": -65 }
  ],
  "slots": [
    { "name": "armL", "bone": "armL", "attachment": "arm.png" },
    { "name": "armR", "bone": "armR", "attachment": "arm.png" },
    { "name": "body", "bone": "body", "attachment": "body.png" },
    { "name": "head", "bone": "head", "attachment": "head.png" }
  ],
  "attachments": {
    "armL": { "arm.png": { "x": 45, "y": 0, "rotation": 90 } },
    "armR": { "arm.png": { "x": 45, "y": 0, "rotation": 90 } },
    "body": { "body.png": { "x": 0, "y": 0 } },
    "head": { "head.png": { "x": 0, "y": 30 } }
  },
  "animations": {
    "wave": {
      "bones": {
        "armR": { "rotate": [ { "time": 0, "angle": 0, "curve": "smooth" },
                              { "time": 0.5, "angle": 110, "curve": "smooth" },
                              { "time": 1.0, "angle": 0 } ] },
        "head": { "rotate": [ { "time": 0, "angle": -8, "curve": "smooth" },
                              { "time": 0.5, "angle": 8, "curve": "smooth" },
                              { "time": 1.0, "angle": -8 } ] },
        "body": { "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "smooth" },
                                 { "time": 0.5, "x": 0, "y": 12, "curve": "smooth" },
                                 { "time": 1.0, "x": 0, "y": 0 } ] }
      }
    }
  }
})";

}  // namespace

// Returns the folder path, or an empty string on failure.
std::string makeDemoArt() {
    // A folder of this run's own, so that runs side by side never read half-written files.
    std::string pattern = (std::filesystem::temp_directory_path() / "vantile-demo-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy; the
    // string's iterators leave the terminator out.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        engine::log(engine::LogLevel::Error, "DEMO: cannot make a temporary folder");
        return {};
    }
    std::string dir = buf.data();

    // The main atlas: four gems, six star frames, a button and its pressed face, a spark.
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_RGBA32);
    if (!atlas) return {};
    // Clears to transparent, which is what remains in the gaps between frames.
    SDL_FillRect(atlas, nullptr, 0);
    Painter p{atlas};
    engine::ValueMap frames;
    const float colours[4][3] = {{230, 50, 60}, {60, 120, 240}, {70, 210, 90}, {240, 200, 40}};
    for (int i = 0; i < 4; ++i) {
        // A step of 130 for 128-pixel frames leaves a 2-pixel gap, which keeps texture filtering
        // from picking up a neighbour.
        p.fill(i * 130, 0, 128, 128, [&](float u, float v) {
            return gem(u, v, colours[i][0], colours[i][1], colours[i][2]);
        });
        frames["gem_" + std::to_string(i + 1) + ".png"] = frameRecord(i * 130, 0, 128, 128);
    }
    for (int i = 0; i < 6; ++i) {
        // Frames turn by 12 degrees each, from 0 to 60, stopping one step short of a fifth of a
        // turn.
        float angle = float(i) * (2 * static_cast<float>(engine::kPi) / 5.f) / 6.f;
        p.fill(i * 130, 130, 128, 128, [&](float u, float v) { return star(u, v, angle); });
        char name[32];
        std::snprintf(name, sizeof name, "star_%02d.png", i + 1);
        frames[name] = frameRecord(i * 130, 130, 128, 128);
    }
    p.fill(0, 260, 400, 120, [](float u, float v) { return buttonFace(u, v, false); });
    p.fill(410, 260, 400, 120, [](float u, float v) { return buttonFace(u, v, true); });
    frames["button.png"] = frameRecord(0, 260, 400, 120);
    frames["button_down.png"] = frameRecord(410, 260, 400, 120);
    p.fill(820, 260, 64, 64, [](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2.f;
        // The colour stays white and only alpha falls off, squared for a soft glow: halfway out it
        // is 63.
        return SDL_Color{255, 255, 255,
                         clamp8(255 * std::fmax(0.f, 1.f - d) * std::fmax(0.f, 1.f - d))};
    });
    frames["spark.png"] = frameRecord(820, 260, 64, 64);
    // IMG_SavePNG returns 0 on success.
    bool ok = IMG_SavePNG(atlas, (dir + "/demo.png").c_str()) == 0;
    SDL_FreeSurface(atlas);
    ok = ok && writeAtlas(dir + "/demo.plist", "demo.png", frames, 1024, 512);

    // Background: a night-sky gradient with a few stars.
    SDL_Surface* sky = SDL_CreateRGBSurfaceWithFormat(0, 398, 704, 32, SDL_PIXELFORMAT_RGBA32);
    Painter ps{sky};
    ps.fill(0, 0, 398, 704, [](float u, float v) {
        // A repeatable hash of the position, so the sky is the same on each run. fmod keeps the
        // sign, so values lie between -1 and 1 and only a small share pass 0.995.
        float twinkle = std::fmod(std::sin(u * 913.f + v * 417.f) * 43758.5f, 1.f);
        uint8_t s = twinkle > 0.995f ? 200 : 0;
        return SDL_Color{clamp8(20 + 40 * v + s), clamp8(10 + 30 * v + s), clamp8(60 + 80 * v + s),
                         255};
    });
    ok = ok && IMG_SavePNG(sky, (dir + "/sky.png").c_str()) == 0;
    SDL_FreeSurface(sky);

    // Skeleton parts: body, head, arm.
    SDL_Surface* parts = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(parts, nullptr, 0);
    Painter pp{parts};
    pp.fill(0, 0, 140, 180, [](float u, float v) {
        float dx = (u - 0.5f) * 2, dy = (v - 0.5f) * 2;
        // Fourth powers give a box with rounded corners: the point (0.8, 0.8) sums to 0.82 and is
        // inside, though a circle would exclude it.
        if (dx * dx * dx * dx + dy * dy * dy * dy > 1) return SDL_Color{0, 0, 0, 0};
        return SDL_Color{clamp8(150 + 60 * (1 - v)), clamp8(160 + 60 * (1 - v)), 200, 255};
    });
    pp.fill(150, 0, 100, 100, [](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        if (d > 1) return SDL_Color{0, 0, 0, 0};
        // Two eyes, each 8 pixels in radius on the 100-pixel head.
        bool eye =
            std::hypot(u - 0.33f, v - 0.45f) < 0.08f || std::hypot(u - 0.67f, v - 0.45f) < 0.08f;
        return eye ? SDL_Color{30, 30, 60, 255} : SDL_Color{200, 210, 230, 255};
    });
    pp.fill(150, 110, 36, 110, [](float u, float) {
        return SDL_Color{clamp8(120 + 80 * u), 130, 180, 255};
    });
    ok = ok && IMG_SavePNG(parts, (dir + "/robot.png").c_str()) == 0;
    SDL_FreeSurface(parts);
    engine::ValueMap partFrames;
    partFrames["body.png"] = frameRecord(0, 0, 140, 180);
    partFrames["head.png"] = frameRecord(150, 0, 100, 100);
    partFrames["arm.png"] = frameRecord(150, 110, 36, 110);
    ok = ok && writeAtlas(dir + "/robot.atlas", "robot.png", partFrames, 256, 256);
    ok = ok && engine::FileUtils::getInstance()->writeStringToFile(kRobotJson, dir + "/robot.json");

    // After the first failed write the later ones are skipped by short-circuiting, so one message
    // covers them all.
    if (!ok) {
        engine::log(engine::LogLevel::Error, "DEMO: cannot write the demo art into %s",
                    dir.c_str());
        return {};
    }
    return dir;
}

// The name check must match the pattern in makeDemoArt. It also makes the empty string of a failed
// run a no-op.
void removeDemoArt(const std::string& folder) {
    // Selects the remove_all overload that reports errors through ec instead of throwing; the
    // result is ignored, so cleanup is best effort.
    std::error_code ec;
    if (folder.find("vantile-demo-") != std::string::npos) std::filesystem::remove_all(folder, ec);
}

}  // namespace demo
