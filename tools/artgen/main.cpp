// vantile-artgen: draws every picture of the game, packs the atlases, writes the skeletons,
// particle files, config.plist, sounds and fonts into the build's asset folder.
//
//   vantile-artgen --levels DIR --out DIR --work DIR --font-display FILE
//                  --font-display-licence FILE --font-second FILE --font-second-licence FILE
//                  [--config-out FILE] [--contact-sheets DIR] [--jobs N] [--no-sound]
//
// The output depends only on the level files and these sources: the same inputs give the
// same files. Exit code 0 when every name the game asks for was written.
//
// Index, in file order: options and shared results; atlas contents (UI frames from the
// mock-ups, items, effects, magic ray, map planets and decorations, trophy badges, tips);
// jobs for pictures, skeletons, particle files and fonts; the thread pool; contact sheets;
// argument parsing; main (the job list, the self-check, the figures).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Config.h"
#include "tools/artgen/Items.h"
#include "tools/artgen/Layout.h"
#include "tools/artgen/Names.h"
#include "tools/artgen/Screens.h"
#include "tools/artgen/Skeleton.h"
#include "tools/artgen/Sound.h"
#include "tools/artgen/Ui.h"
#include "tools/artgen/Vfx.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Filled by parse before any worker thread starts and only read afterwards, which is why the jobs
// use it without a lock.
struct Options {
    std::string levels, out, work, fontDisplay, fontDisplayLicence, fontSecond, fontSecondLicence;
    // Both are optional. An empty configOut means no second copy of the config, and an empty
    // contactDir switches off the contact sheets together with the frames and poses kept for them.
    std::string configOut, contactDir;
    // Zero or less leaves the thread count to main, which then asks the hardware.
    int jobs = 0;
    bool sound = true;
};

// What the jobs report back.
struct Results {
    // Guards the members below while the worker threads run. After runJobs has joined its threads,
    // main and contactSheets read and write them without it.
    std::mutex mutex;
    std::vector<AtlasStats> atlases;
    // The self-check in main only asks whether a name is present. A name packed into two atlases
    // keeps the entry written last, which depends on which job finishes later.
    std::map<std::string, std::string> frameAtlas;   // frame name -> atlas
    std::map<std::string, std::vector<Frame>> kept;  // frames kept for the contact sheets
    // Two kinds of picture share this map, told apart by the key's prefix: "pose:" plus a
    // skeleton's base name, and "bg:" plus the relative path of a JPG, as in "bg:map/map.jpg".
    std::map<std::string, Image> poses;              // skeleton setup poses for the sheets
    double jpegBytes = 0;                            // decoded size of the JPG pictures
    // One entry for each failed job or missing name. Main prints them all, and a single entry is
    // enough to turn the exit code into 1.
    std::vector<std::string> errors;

    // Takes the mutex itself, so a caller must not already hold it: std::mutex is not recursive.
    // The jobs therefore report a failure and return before they take their own lock.
    void fail(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(what);
    }
};

// Global because the jobs are plain functions without arguments that still need the paths and
// switches.
Options options;
Results results;

// Turns a name relative to the asset folder, such as "map/map.jpg", into a path below the --out
// folder.
std::string outPath(const std::string& rel) {
    return (fs::path(options.out) / rel).string();
}

// UI frames of a mock-up by name; a "_down" frame whose released twin is in the same list is
// cut with its twin's rectangle.
std::vector<Frame> uiFrames(const std::vector<std::string>& names) {
    // Holds the whole request, so either half of a pressed and released pair can find the other
    // wherever it stands in the list.
    std::set<std::string> all(names.begin(), names.end());
    std::vector<Frame> frames;
    for (const std::string& n : names) {
        const std::string tail = "_down.png";
        // The size test comes first because the subtraction in compare would wrap around for a
        // name shorter than the tail. It also rules out a name that is nothing but the tail.
        bool pressed =
            n.size() > tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
        // "trophy_button_down.png" loses its nine-character tail and gains ".png", giving
        // "trophy_button.png". The string stays empty for a name that is not a pressed one.
        std::string released = pressed ? n.substr(0, n.size() - tail.size()) + ".png" : "";
        // The pair is emitted when the loop meets the released name, so the pressed name must be
        // skipped here or its frame would appear twice. A pressed name whose twin is absent falls
        // through and is made as a single frame.
        if (pressed && all.count(released)) continue;  // made with its twin
        // Drops the four characters of ".png", so each name passed in must carry that extension.
        std::string down = n.substr(0, n.size() - 4) + "_down.png";
        if (!pressed && all.count(down)) {
            // Both halves are made in one call, because the shared rectangle has to be known
            // before either picture is cut. The released frame goes into the list first.
            auto twins = makeUiTwins(element(n), element(down), uiPainter(n), uiPainter(down));
            frames.push_back(std::move(twins.first));
            frames.push_back(std::move(twins.second));
        } else {
            // Pictures that code shows on positions of its own stay centred when trimmed.
            bool centred =
                n.rfind("txt_", 0) == 0 || n == "trophy_rays.png" ||
                (n.rfind("daily_lottery_", 0) == 0 && n.find("button") == std::string::npos &&
                 hasElement(n) && element(n).x == kDesignWidth / 2.0 &&
                 element(n).y == kDesignHeight / 2.0);
            // The centred flag chosen above matters only for the cut. Element and painter are
            // looked up by the same name, so a frame needs an entry in both tables.
            frames.push_back(makeUiFrame(element(n), uiPainter(n), centred));
        }
    }
    return frames;
}

// Collects the element names of a mock-up in their listed order. An unknown mock-up name gives an
// empty list rather than an error, and uiFrames then returns no frames.
std::vector<std::string> mockupNames(const std::string& mockup) {
    std::vector<std::string> names;
    for (const Mockup& m : mockups())
        if (m.name == mockup)
            for (const Element& e : m.elements) names.push_back(e.name);
    return names;
}

// The common end of the atlas jobs: packs the frames, then records the statistics and which frames
// were written. It takes the frames by value so that they can be moved into the contact sheet
// store at the end.
void writeAtlasJob(const std::string& plist, std::vector<Frame> frames) {
    AtlasStats stats;
    // Packing and writing happen outside the lock, so other threads can report meanwhile. After a
    // failure no frame names are recorded, and the self-check then lists each required frame of
    // this atlas as well.
    if (!writeAtlas(options.out, plist, frames, stats)) {
        results.fail("atlas " + plist);
        return;
    }
    std::lock_guard<std::mutex> lock(results.mutex);
    results.atlases.push_back(stats);
    // Must run before the next line, which may move the frames away and leave nothing to take
    // names from.
    for (const Frame& f : frames) results.frameAtlas[f.name] = plist;
    // The pictures are kept only when sheets are wanted. Otherwise they are released as this job
    // ends, which keeps memory down while the others run.
    if (!options.contactDir.empty()) results.kept[plist] = std::move(frames);
}

// Shorthand for a square frame of size x size pixels, where the painter receives the same box as
// width and height.
Frame itemFrame(const std::string& name, int size,
                std::function<void(cairo_t*, double, double)> draw) {
    return makeFrame(name, size, size, [draw](cairo_t* cr, double w, double h) { draw(cr, w, h); });
}

// Builds the board's pictures from the kind tables: plain pieces, their bomb and alien forms, line
// overlays, blockers and bottoms with their stages, hidden objects and goal icons. Painters
// capture the kind by value, since each loop variable ends with its pass.
std::vector<Frame> itemsAtlas() {
    std::vector<Frame> f;
    const Kinds& k = kinds();
    f.push_back(makeFrame("base_01.png", kCellSize, kCellSize, drawCellBase));
    f.push_back(makeFrame("arrow_down.png", 130, 130, drawArrowDown));
    for (int kind : k.pieces)
        f.push_back(itemFrame(fmt("obj_%02d.png", kind), kCellSize,
                              [kind](cairo_t* cr, double w, double h) {
                                  drawItem(cr, kind, 1, w / 2, h / 2, kCellSize);
                              }));
    // Only kinds in the colour table get the bomb and alien forms. Kind 3, if listed, gives
    // "obj_03_b.png" and "obj_03_alien.png", next to the plain "obj_03.png" that the piece or
    // blocker loops produce.
    for (int kind : k.colours) {
        f.push_back(itemFrame(fmt("obj_%02d_b.png", kind), kCellSize,
                              [kind](cairo_t* cr, double w, double h) {
                                  drawBombPiece(cr, kind, w / 2, h / 2 + 8, kCellSize);
                              }));
        f.push_back(itemFrame(fmt("obj_%02d_alien.png", kind), kCellSize,
                              [kind](cairo_t* cr, double w, double h) {
                                  drawAlienPiece(cr, kind, w / 2, h / 2 + 10, kCellSize);
                              }));
    }
    // The overlays hold no kind, so one picture for each direction serves all colours. The
    // character is the direction code that drawLineOverlay expects.
    const std::pair<const char*, char> overlays[] = {
        {"obj_vertical.png", 'v'}, {"obj_horizontal.png", 'h'}, {"obj_cross.png", 'x'}};
    for (const auto& overlay : overlays) {
        const char dir = overlay.second;
        f.push_back(itemFrame(overlay.first, kCellSize, [dir](cairo_t* cr, double w, double h) {
            drawLineOverlay(cr, dir, w / 2, h / 2, kCellSize);
        }));
    }
    // Adds the frames of a table from kind to layer count. The bottom flag is passed on to
    // lastStage, so blockers and floor tiles can end on different stages.
    auto staged = [&f](const std::map<int, int>& table, bool bottom) {
        for (const auto& entry : table) {
            // Plain copies: lambdas below capture them (clang's tools do not capture bindings).
            const int kind = entry.first, layers = entry.second;
            f.push_back(itemFrame(fmt("obj_%02d.png", kind), kCellSize,
                                  [kind](cairo_t* cr, double w, double h) {
                                      drawItem(cr, kind, 1, w / 2, h / 2, kCellSize);
                                  }));
            // A kind with one layer has just its plain frame. With more layers it gets numbered
            // frames too: for kind 12 and a last stage of 3 these are "obj_12_01.png" to
            // "obj_12_03.png". The plain frame and stage 1 are drawn with the same arguments.
            if (layers > 1) {
                int last = lastStage(kind, layers, bottom);
                for (int s = 1; s <= last; ++s)
                    f.push_back(itemFrame(fmt("obj_%02d_%02d.png", kind, s), kCellSize,
                                          [kind, s](cairo_t* cr, double w, double h) {
                                              drawItem(cr, kind, s, w / 2, h / 2, kCellSize);
                                          }));
            }
        }
    };
    staged(k.blockers, false);
    staged(k.bottoms, true);
    // Hidden objects are drawn at twice the cell size, both the canvas and the size given to the
    // painter, so the picture fills its larger frame.
    for (int kind : k.hidden)
        f.push_back(itemFrame(fmt("obj_%02d.png", kind), 2 * kCellSize,
                              [kind](cairo_t* cr, double w, double h) {
                                  drawItem(cr, kind, 1, w / 2, h / 2, 2 * kCellSize);
                              }));
    // Goal icons reuse the item painter at 150 pixels under an "icon_" name, so an icon follows
    // when its item's drawing changes.
    for (int kind : k.goals)
        f.push_back(itemFrame(
            fmt("icon_%02d.png", kind), 150,
            [kind](cairo_t* cr, double w, double h) { drawItem(cr, kind, 1, w / 2, h / 2, 150); }));
    return f;
}

// Collects the line beam, the eight bomb frames and the frames of each explosion in the table.
// Frame numbers start at 1 here, unlike the magic ray, which starts at 0.
std::vector<Frame> vfxAtlas() {
    std::vector<Frame> f;
    f.push_back(makeFrame("vfx_line1.png", 420, 76, drawLineBeam));
    for (int i = 1; i <= 8; ++i)
        f.push_back(
            makeFrame(fmt("vfx_bomb_%02d.png", i), 500, 500,
                      [i](cairo_t* cr, double w, double h) { drawBombFrame(cr, i, 8, w, h); }));
    // The table's frames field is a printf pattern for the names, so the pictures follow the same
    // table that names them.
    for (const Explosion& e : explosions()) {
        for (int i = 1; i <= e.count; ++i) {
            std::string name = fmt(e.frames, i);
            // Explosions may share a pattern, and an atlas needs each name once. The first
            // explosion to use a name decides its picture, including the frame count that sets how
            // far the burst has progressed.
            bool seen = false;
            for (const Frame& x : f) seen = seen || x.name == name;
            if (seen) continue;
            // The burst style is read from the pattern's own text: a pattern containing "pop" or
            // "shards" selects that style, and everything else is drawn as dust. Renaming a
            // pattern can therefore change its look.
            std::string style = std::strstr(e.frames, "pop")      ? "pop"
                                : std::strstr(e.frames, "shards") ? "shards"
                                                                  : "dust";
            int count = e.count;
            f.push_back(
                makeFrame(name, 220, 220, [style, i, count](cairo_t* cr, double w, double h) {
                    drawBurst(cr, style.c_str(), i, count, w, h);
                }));
        }
    }
    return f;
}

// Combines the magic ray, its glow and the four confetti shapes in one atlas. The ray frames are
// assembled by hand instead of through makeFrame, so they keep their full canvas.
std::vector<Frame> magicAtlas() {
    std::vector<Frame> f;
    constexpr int kRayFrames = 10;
    // Untrimmed: the ray hangs from its left end, so its image must start there.
    for (int i = 0; i < kRayFrames; ++i) {
        Frame fr;
        fr.name = fmt("vfx_magic_%02d.png", i);
        fr.image = paintImage(320, 64, [i](cairo_t* cr, double w, double h) {
            drawMagicRay(cr, i, kRayFrames, w, h);
        });
        // The source size equals the painted canvas of 320 x 64, which marks the frame as uncut.
        // Change these together with the size given to paintImage.
        fr.sourceW = 320;
        fr.sourceH = 64;
        f.push_back(std::move(fr));
    }
    f.push_back(makeFrame("vfx_magic_glow.png", 280, 280, drawMagicGlow));
    // Shape 1 is an upright strip of 22 x 36 pixels and the other three are 30 x 30. The names
    // "confetti_1.png" to "confetti_4.png" are repeated in the confetti particle file, so both
    // places must agree.
    for (int s = 1; s <= 4; ++s)
        f.push_back(makeFrame(fmt("confetti_%d.png", s), s == 1 ? 22 : 30, s == 1 ? 36 : 30,
                              [s](cairo_t* cr, double w, double h) { drawConfetti(cr, s, w, h); }));
    return f;
}

// Makes one level button for each planet word found in the levels, then the flag and stars laid
// over it, then the position frames of the map page. The set holds no duplicates, so no planet
// frame is made twice.
std::vector<Frame> mapPlanets(const std::set<std::string>& planets) {
    std::vector<Frame> f;
    // A radius of 112 around the centre of a 320 pixel canvas leaves 160 - 112 = 48 pixels on each
    // side for whatever reaches beyond the disc.
    for (const std::string& p : planets)
        f.push_back(makeFrame(fmt("map_%s.png", p), 320, 320, [p](cairo_t* cr, double w, double h) {
            drawPlanet(cr, p, w / 2, h / 2, 112);
        }));
    for (const char* n : {"map_flag.png", "map_star_1.png", "map_star_2.png", "map_star_3.png"}) {
        // Children of the level button, placed at its centre: untrimmed 320 x 320 canvases
        // keep their place relative to the planet.
        std::string name = n;
        // Built by hand with the source size equal to the canvas, because cutting would move the
        // drawing relative to the planet's centre.
        Frame fr;
        fr.name = name;
        fr.image = paintImage(320, 320, [name](cairo_t* cr, double w, double h) {
            drawMapDecoration(cr, name, w, h);
        });
        fr.sourceW = fr.sourceH = 320;
        f.push_back(std::move(fr));
    }
    std::vector<Frame> pos =
        uiFrames({"map_position_1.png", "map_position_2.png", "map_position_3.png",
                  "map_position_4.png", "map_position_5.png", "map_position_6.png"});
    // These come from the mock-up, so contactSheets can use the matching elements as the places
    // for the planets.
    for (Frame& p : pos) f.push_back(std::move(p));
    return f;
}

// Each entry gives a frame name with the width and height of its canvas, and the name also tells
// drawMapDecoration what to paint.
std::vector<Frame> mapDecorations() {
    std::vector<Frame> f;
    const std::tuple<const char*, int, int> deco[] = {
        {"map_asteroids.png", 560, 380},     {"map_constelation1.png", 480, 380},
        {"map_constelation2.png", 480, 380}, {"map_constelation3.png", 480, 380},
        {"map_new_probe.png", 320, 300},     {"map_ufo.png", 320, 200},
        {"map_comet.png", 130, 420}};
    for (auto [name, w, h] : deco) {
        // Gives the painter a std::string of its own to capture in place of the structured
        // binding.
        std::string n = name;
        f.push_back(makeFrame(
            n, w, h, [n](cairo_t* cr, double ww, double hh) { drawMapDecoration(cr, n, ww, hh); }));
    }
    return f;
}

// Puts the trophy icons and buttons from the mock-up together with the drawn medals, one for each
// pairing of badge id and grade.
std::vector<Frame> trophyBadges() {
    std::vector<std::string> names;
    // The icon ids 1 to 7 become "trophy_icon_01.png" to "trophy_icon_07.png". Each needs an
    // element in the mock-ups, since uiFrames looks it up there.
    for (int id = 1; id <= 7; ++id) names.push_back(fmt("trophy_icon_%02d.png", id));
    for (const char* n : {"trophy_badge_position.png", "trophy_booster_pack.png",
                          "trophy_button.png", "trophy_button_down.png"})
        names.push_back(n);
    std::vector<Frame> f = uiFrames(names);
    for (int id : badgeIds())
        for (const std::string& g : badgeGrades()) {
            // The picture depends on the id alone, while the grade changes only the medal and the
            // end of the name: id 3 in gold gives "trophy_badge_03_gold.png". The medal's centre
            // sits 8 pixels above the middle of its 190 pixel canvas, at (95, 87).
            std::string pic = badgePicture(id);
            f.push_back(makeFrame(fmt("trophy_badge_%02d_", id) + g + ".png", 190, 190,
                                  [pic, g](cairo_t* cr, double w, double h) {
                                      drawBadge(cr, pic, g, w / 2, h / 2 - 8, 190);
                                  }));
        }
    return f;
}

// Both ends are included, so tips(1, 4) makes four pictures. Main splits the eight tips over two
// atlases this way.
std::vector<Frame> tips(int from, int to) {
    std::vector<Frame> f;
    for (int n = from; n <= to; ++n)
        f.push_back(makeFrame(fmt("tutorial_inter_%d.png", n), 780, 560,
                              [n](cairo_t* cr, double w, double h) { drawTip(cr, n, w, h); }));
    return f;
}

// Paints and writes one free-standing picture. The painter is passed as a function so that the
// work happens on the worker thread, not while main builds the job list.
void writeImageJob(const std::string& rel, std::function<Image()> paint) {
    Image img = paint();
    // The extension picks the format: ".jpg" goes to the JPEG writer and anything else is written
    // as PNG. In the PNG branch the comma operator creates the folder first and then yields the
    // result of the write.
    bool ok = rel.size() > 4 && rel.substr(rel.size() - 4) == ".jpg"
                  ? writeJpeg(img, outPath(rel))
                  : (ensureParentDir(outPath(rel)), img.writePng(outPath(rel)));
    if (!ok) {
        results.fail("image " + rel);
        return;
    }
    std::lock_guard<std::mutex> lock(results.mutex);
    // Four bytes for each pixel once decoded, so a 1000 x 500 picture counts as 2 MB. Starting
    // with 4.0 makes the product a double, which large pictures cannot overflow. It has to come
    // before the move below, which empties the image.
    results.jpegBytes += 4.0 * img.width() * img.height();
    if (!options.contactDir.empty() && rel.find(".jpg") != std::string::npos)
        results.poses["bg:" + rel] = std::move(img);
}

// Writes one skeleton and records its atlas figures. With contact sheets on, it also stores the
// setup pose and draws a sheet of all the skeleton's animations.
void skeletonJob(const std::string& base, Skeleton sk) {
    AtlasStats stats;
    if (!writeSkeleton(options.out, base, sk, stats)) {
        results.fail("skeleton " + base);
        return;
    }
    std::lock_guard<std::mutex> lock(results.mutex);
    results.atlases.push_back(stats);
    if (options.contactDir.empty()) return;
    // The prefix lets contactSheets tell poses from backgrounds in the shared map. The mascot's
    // pose is looked up there by this exact key.
    results.poses["pose:" + base] = renderSetupPose(sk);
    // Each animation as a row of five poses across its length.
    constexpr int kColumns = 5;
    int rows = static_cast<int>(sk.animations.size());
    // At least one row keeps the canvas height above zero for a skeleton without animations.
    Image sheet = paintImage(
        sk.width * kColumns, sk.height * std::max(rows, 1), [&](cairo_t* cr, double, double) {
            cairo_set_source_rgb(cr, 0.12, 0.08, 0.3);
            cairo_paint(cr);
            int row = 0;
            for (const auto& [name, anim] : sk.animations) {
                // An animation's length is not stored but found as the latest key time over all
                // bone and slot tracks. Without any keys it stays 0, and the five columns then
                // show the same moment.
                double length = 0;
                for (const auto& [bone, ba] : anim.bones)
                    for (const auto* keys : {&ba.translate, &ba.rotate, &ba.scale})
                        for (const SkKey& k : *keys) length = std::max(length, k.time);
                for (const auto& [slot, sa] : anim.slots) {
                    for (const SkAlphaKey& k : sa.alpha) length = std::max(length, k.time);
                    for (const SkAttachKey& k : sa.attachment) length = std::max(length, k.time);
                }
                for (int c = 0; c < kColumns; ++c) {
                    // Dividing by kColumns - 1 makes the last column land exactly on the end: a
                    // length of 2 s is shown at 0, 0.5, 1, 1.5 and 2 s.
                    Image pose = renderPose(sk, name, length * c / (kColumns - 1));
                    cairo_set_source_surface(cr, pose.surface(), c * sk.width, row * sk.height);
                    cairo_paint(cr);
                }
                ++row;
            }
        });
    // The slashes become underscores so that the sheet is a single file in the contact folder:
    // "animations/daily_gift" gives "skeleton_animations_daily_gift.png".
    std::string file = base;
    for (char& ch : file)
        if (ch == '/') ch = '_';
    // Needed here because skeleton jobs run before contactSheets creates the folder. Creating a
    // folder that already exists is not an error.
    fs::create_directories(options.contactDir);
    sheet.writePng((fs::path(options.contactDir) / ("skeleton_" + file + ".png")).string());
}

// Particle systems in the game's particle format.
void particleJob() {
    // One particle system: the output file, the texture beside it, and the values by their plist
    // keys. The keys are copied into the file unchanged, so a misspelt one would compile and be
    // written without complaint.
    struct P {
        const char* file;
        const char* texture;
        std::vector<std::pair<const char*, double>> reals;
        // Each colour holds four components in the order red, green, blue, alpha. A variance entry
        // has the same shape.
        std::vector<std::pair<const char*, std::vector<double>>> colours;
        bool additive;
        // Adds the list of confetti frames to the file, so one system can use several shapes.
        bool confetti;
    };
    const std::vector<P> systems = {
        {"vfx/vfx_confetti.plist",
         "particle_confetti.png",
         {{"maxParticles", 260},
          {"emissionRate", 110},
          {"duration", 2.4},
          {"lifespan", 3.0},
          {"lifespanVariance", 1.0},
          {"angle", 90},
          {"angleVariance", 55},
          {"speed", 1000},
          {"speedVariance", 350},
          {"gravityX", 0},
          {"gravityY", -900},
          {"sourcePositionVarianceX", 320},
          {"sourcePositionVarianceY", 40},
          {"startSize", 34},
          {"startSizeVariance", 12},
          {"endSize", 30},
          {"endSizeVariance", 10},
          {"startSpin", 0},
          {"startSpinVariance", 180},
          {"endSpin", 720},
          {"endSpinVariance", 360}},
         {{"startColor", {0.8, 0.7, 0.6, 1}},
          {"startColorVariance", {0.2, 0.3, 0.4, 0}},
          {"endColor", {0.8, 0.7, 0.6, 0.7}},
          {"endColorVariance", {0.2, 0.3, 0.4, 0}}},
         false,
         true},
        {"vfx/rocket_smoke.plist",
         "particle_smoke.png",
         {{"maxParticles", 60},
          {"emissionRate", 40},
          {"duration", -1},
          {"lifespan", 0.9},
          {"lifespanVariance", 0.3},
          {"angle", 270},
          {"angleVariance", 14},
          {"speed", 170},
          {"speedVariance", 40},
          {"gravityX", 0},
          {"gravityY", 60},
          {"sourcePositionVarianceX", 8},
          {"sourcePositionVarianceY", 8},
          {"startSize", 46},
          {"startSizeVariance", 12},
          {"endSize", 120},
          {"endSizeVariance", 30},
          {"startSpin", 0},
          {"startSpinVariance", 90},
          {"endSpin", 0},
          {"endSpinVariance", 90}},
         {{"startColor", {1, 0.8, 0.45, 0.9}},
          {"startColorVariance", {0, 0.1, 0.1, 0.1}},
          {"endColor", {0.55, 0.55, 0.65, 0}},
          {"endColorVariance", {0.1, 0.1, 0.1, 0}}},
         false,
         false},
        {"vfx/vfx_spark.plist",
         "particle_spark.png",
         {{"maxParticles", 60},
          {"emissionRate", 60},
          {"duration", -1},
          {"lifespan", 0.5},
          {"lifespanVariance", 0.2},
          {"angle", 0},
          {"angleVariance", 180},
          {"speed", 260},
          {"speedVariance", 80},
          {"gravityX", 0},
          {"gravityY", -200},
          {"sourcePositionVarianceX", 10},
          {"sourcePositionVarianceY", 10},
          {"startSize", 36},
          {"startSizeVariance", 10},
          {"endSize", 8},
          {"endSizeVariance", 4},
          {"startSpin", 0},
          {"startSpinVariance", 180},
          {"endSpin", 0},
          {"endSpinVariance", 0}},
         {{"startColor", {0.6, 1, 0.5, 1}},
          {"startColorVariance", {0.1, 0, 0.2, 0}},
          {"endColor", {0.2, 0.9, 1, 0}},
          {"endColorVariance", {0, 0, 0, 0}}},
         true,
         false},
        {"vfx/vfx_fuse.plist",
         "particle_spark.png",
         {{"maxParticles", 70},
          {"emissionRate", 80},
          {"duration", -1},
          {"lifespan", 0.4},
          {"lifespanVariance", 0.15},
          {"angle", 90},
          {"angleVariance", 35},
          {"speed", 180},
          {"speedVariance", 60},
          {"gravityX", 0},
          {"gravityY", -300},
          {"sourcePositionVarianceX", 4},
          {"sourcePositionVarianceY", 4},
          {"startSize", 30},
          {"startSizeVariance", 8},
          {"endSize", 6},
          {"endSizeVariance", 2},
          {"startSpin", 0},
          {"startSpinVariance", 90},
          {"endSpin", 0},
          {"endSpinVariance", 0}},
         {{"startColor", {1, 0.85, 0.3, 1}},
          {"startColorVariance", {0, 0.1, 0.1, 0}},
          {"endColor", {1, 0.3, 0.05, 0}},
          {"endColorVariance", {0, 0, 0, 0}}},
         true,
         false},
    };
    // Turns each table row into a plist dictionary. Items put into a dictionary or array belong to
    // it from then on, so freeing the root is enough to release the whole tree.
    for (const P& p : systems) {
        plist_t root = plist_new_dict();
        plist_dict_set_item(root, "texture", plist_new_string(p.texture));
        for (auto [key, v] : p.reals) {
            // The particle count is the one value written as a plist integer. The table stores it
            // as a double with the rest, so it is converted here: 260.0 is written as 260.
            bool integer = std::strcmp(key, "maxParticles") == 0;
            plist_dict_set_item(root, key,
                                integer ? plistInt(static_cast<int64_t>(v)) : plist_new_real(v));
        }
        for (const auto& [key, v] : p.colours) {
            plist_t a = plist_new_array();
            for (double c : v) plist_array_append_item(a, plist_new_real(c));
            plist_dict_set_item(root, key, a);
        }
        plist_dict_set_item(root, "blendAdditive", plist_new_bool(p.additive));
        if (p.confetti) {
            plist_t frames = plist_new_array();
            for (int s = 1; s <= 4; ++s)
                plist_array_append_item(frames,
                                        plist_new_string(fmt("confetti_%d.png", s).c_str()));
            plist_dict_set_item(root, "frames", frames);
        }
        // A failed write is reported under the file's own path and the loop goes on, so one bad
        // file does not hold back the other systems.
        if (!writePlistXml(root, outPath(p.file))) results.fail(p.file);
        plist_free(root);
    }
    // Textures beside the particle files (white, the systems tint them).
    if (!paintImage(22, 34, [](cairo_t* cr, double w, double h) { drawConfetti(cr, 1, w, h); })
             .writePng(outPath("vfx/particle_confetti.png")) ||
        !paintImage(64, 64, drawSmokePuff).writePng(outPath("vfx/particle_smoke.png")) ||
        !paintImage(48, 48, drawSpark).writePng(outPath("vfx/particle_spark.png")))
        results.fail("particle textures");
}

// Overwrites an existing target, so a repeated run into the same folder succeeds. The error_code
// form of copy_file reports a failure through ec rather than throwing, which matters on a worker
// thread, where an escaping exception would end the program.
bool copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    ensureParentDir(to);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        std::fprintf(stderr, "ARTGEN: cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
    return !ec;
}

// The target names are fixed whatever the source files are called, and each font has its licence
// text copied next to it. The chain stops at the first failed copy, which copyFile has already
// printed.
void fontJob() {
    bool ok = copyFile(options.fontDisplay, outPath("fonts/dimbo.ttf")) &&
              copyFile(options.fontDisplayLicence, outPath("fonts/dimbo.LICENSE.txt")) &&
              copyFile(options.fontSecond, outPath("fonts/Aire.ttf")) &&
              copyFile(options.fontSecondLicence, outPath("fonts/Aire.LICENSE.txt"));
    if (!ok) results.fail("fonts");
}

// Runs the jobs on a fixed number of threads. Jobs start in list order but finish in any order, so
// steps that depend on each other must be inside one job.
void runJobs(std::vector<std::function<void()>>& jobs, int threads) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The post-increment claims an index atomically, so no two threads get the same job. A
            // thread ends when its index reaches the list's size; with 3 jobs and 2 threads the
            // counter finishes at 5.
            for (size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
        });
    // Waiting here has two effects: the references the threads hold to next and jobs stay valid,
    // and everything the jobs wrote to the results can be read afterwards without the lock.
    for (std::thread& t : pool) t.join();
}

// Draws the overview pictures for people to look at: the atlases, the mock-ups, the popups and the
// skeletons. It must run after runJobs, since it reads the written textures back from disk and
// uses the kept frames and poses without locking.
void contactSheets(const LevelWords& words) {
    fs::create_directories(options.contactDir);
    // One sheet per atlas: the texture over a checkerboard.
    for (const AtlasStats& a : results.atlases) {
        fs::path plist = fs::path(options.out) / a.plistPath;
        // The texture lies next to its plist under the same stem: "ui/window_1-0.plist" leads to
        // "ui/window_1-0.png".
        fs::path png = plist.parent_path() / (plist.stem().string() + ".png");
        cairo_surface_t* tex = cairo_image_surface_create_from_png(png.string().c_str());
        // Cairo returns an error surface rather than null when the file cannot be read. It is
        // released like any other, and that atlas simply gets no sheet.
        if (cairo_surface_status(tex) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(tex);
            continue;
        }
        // The extra 40 pixels give the texture a margin of 20 on every side, matching the position
        // it is painted at.
        Image sheet = paintImage(a.width + 40, a.height + 40, [&](cairo_t* cr, double w, double h) {
            for (int y = 0; y < h; y += 32)
                for (int x = 0; x < w; x += 32) {
                    cairo_rectangle(cr, x, y, 32, 32);
                    // Column and row numbers are added and tested for odd or even: the square at
                    // (0, 0) gets 0.42, while (32, 0) and (0, 32) get 0.32.
                    double v = ((x + y) / 32) % 2 ? 0.32 : 0.42;
                    cairo_set_source_rgb(cr, v, v, v + 0.05);
                    cairo_fill(cr);
                }
            cairo_set_source_surface(cr, tex, 20, 20);
            cairo_paint(cr);
        });
        // The painter above uses the texture through a reference, so it may be released only after
        // the sheet has been painted.
        cairo_surface_destroy(tex);
        std::string name = a.plistPath;
        // The dot is replaced as well, so "ui/ui.plist" becomes "atlas_ui_ui_plist.png".
        for (char& c : name)
            if (c == '/' || c == '.') c = '_';
        sheet.writePng((fs::path(options.contactDir) / ("atlas_" + name + ".png")).string());
    }
    // One sheet per mock-up: its frames where the screens put them.
    std::map<std::string, const Frame*> byName;
    // The pointers lead into the kept frames, so results.kept must not change while this map is in
    // use. When two atlases hold the same name, the one later in path order wins.
    for (const auto& [atlas, frames] : results.kept)
        for (const Frame& f : frames) byName[f.name] = &f;
    // The fallback only keeps the lookup below well defined when the levels gave no planets. If
    // there is no background under that key, the sheet is drawn without one.
    std::string planet = words.planets.empty() ? "mars" : *words.planets.begin();
    for (const Mockup& m : mockups()) {
        Image sheet = paintImage(kDesignWidth, kDesignHeight, [&](cairo_t* cr, double, double) {
            // These keys must match those of writeImageJob, which puts "bg:" before the relative
            // path. Every mock-up other than the play and splash screens is shown over the map.
            std::string bg = m.name == "play" ? "bg:backgrounds/" + backgroundFile(planet)
                             : m.name == "splash"
                                 ? std::string("bg:backgrounds/splash_screen_bg.jpg")
                                 : std::string("bg:map/map.jpg");
            auto it = results.poses.find(bg);
            if (it != results.poses.end()) {
                cairo_set_source_surface(cr, it->second.surface(), 0, 0);
                cairo_paint(cr);
            }
            // Places a frame by its centre and turns the y axis over: design positions count
            // upwards from the bottom, cairo counts down from the top. A picture 100 pixels high
            // at y = 300 has its top edge at kDesignHeight - 350.
            auto put = [&](const Frame& f, double x, double y) {
                cairo_set_source_surface(cr, f.image.surface(), x - f.image.width() / 2.0,
                                         kDesignHeight - y - f.image.height() / 2.0);
                cairo_paint(cr);
            };
            if (m.name == "play") {
                // A board of level one's size with pieces, so the screen reads as in play.
                Rng rng(1);
                for (int x = 0; x < 9; ++x)
                    for (int y = 0; y < 9; ++y) {
                        double cx = 40 + x * kCellSize + kCellSize / 2,
                               cy = playLayout().boardOffsetY + y * kCellSize + kCellSize / 2;
                        // The count test is needed because operator[] on a map inserts a null
                        // pointer for an absent name, which would then be dereferenced. The same
                        // pattern guards the lookups below.
                        if (byName.count("base_01.png")) put(*byName["base_01.png"], cx, cy);
                        std::string piece = fmt("obj_%02d.png", rng.between(1, 6));
                        if (byName.count(piece)) put(*byName[piece], cx, cy);
                    }
            }
            // Screens drawn over another: settings inside the popup window, the map's top bar
            // over a page with its level buttons.
            std::vector<std::string> under;
            if (m.name == "settings") under = {"window_base.png", "button_x.png", "button_4.png"};
            for (const std::string& n : under)
                if (byName.count(n))
                    put(*byName[n], kDesignWidth / 2.0 + byName[n]->offsetX,
                        kDesignHeight / 2.0 + byName[n]->offsetY);
            if (m.name == "map_page") {
                // Fills the six level slots with planets in set order and starts again when they
                // run out: with two planets, slots 1, 3 and 5 show the first and the others the
                // second. The empty test stands in the loop condition, so the iterator is never
                // read for an empty set.
                auto p = words.planets.begin();
                for (int s = 1; s <= 6 && !words.planets.empty(); ++s, ++p) {
                    if (p == words.planets.end()) p = words.planets.begin();
                    const Element& slot = element(fmt("map_position_%d.png", s));
                    for (std::string n :
                         {fmt("map_%s.png", *p), std::string("map_flag.png"),
                          std::string("map_star_1.png"), std::string("map_star_2.png")})
                        if (byName.count(n))
                            put(*byName[n], slot.x + byName[n]->offsetX,
                                slot.y + byName[n]->offsetY);
                }
            }
            for (const Element& e : m.elements) {
                // Elements without a kept frame, for instance because their atlas failed, are left
                // out of the sheet instead of stopping it.
                auto f = byName.find(e.name);
                if (f == byName.end()) continue;
                put(*f->second, kDesignWidth / 2.0 + f->second->offsetX,
                    kDesignHeight / 2.0 + f->second->offsetY);
            }
            if (m.name == "play" || m.name == "popup") {
                const Element& at =
                    element(m.name == "play" ? "UI_character.png" : "content_pixel.png");
                auto pose = results.poses.find(
                    "pose:animations/space_" +
                    (words.mascots.empty() ? std::string("astronaut") : *words.mascots.begin()) +
                    "_export_small");
                if (pose != results.poses.end()) {
                    double w = pose->second.width(), h = pose->second.height();
                    // On the play screen the element's y marks the mascot's feet, in the popup its
                    // middle. With y = 500 and a pose 200 pixels high, the top edge is at
                    // kDesignHeight - 700 and kDesignHeight - 600 respectively.
                    double top =
                        m.name == "play" ? kDesignHeight - at.y - h : kDesignHeight - at.y - h / 2;
                    cairo_set_source_surface(cr, pose->second.surface(), at.x - w / 2, top);
                    cairo_paint(cr);
                }
            }
        });
        sheet.writePng((fs::path(options.contactDir) / ("mockup_" + m.name + ".png")).string());
    }
    // Whole popups as a player sees them: the window, its content and its buttons in their
    // drawing order ("@mascot" is the level's mascot, "@goals" three goal icons).
    const std::vector<std::pair<std::string, std::vector<std::string>>> popups = {
        {"goals",
         {"window_base.png", "button_x.png", "stars_frame.png", "window_star_1.png",
          "window_star_2.png", "score_txt.png", "window_large.png", "@goals", "button_1.png"}},
        {"win",
         {"window_base.png", "button_x.png", "window_large.png", "@mascot", "shadow.png",
          "stars_frame.png", "window_star_1.png", "window_star_2.png", "window_star_3.png",
          "button_1.png"}},
        {"lose",
         {"window_base.png", "button_x.png", "window_large.png", "@mascot", "shadow.png",
          "button_2.png", "button_3.png"}},
    };
    // The first mascot word in set order stands for all levels.
    std::string mascot = words.mascots.empty() ? std::string("astronaut") : *words.mascots.begin();
    auto mapBg = results.poses.find("bg:map/map.jpg");
    // Each popup is painted from the back to the front, so the order of names in the table decides
    // what covers what.
    for (const auto& popup : popups) {
        const auto& name = popup.first;
        const auto& order = popup.second;
        Image sheet = paintImage(kDesignWidth, kDesignHeight, [&](cairo_t* cr, double, double) {
            if (mapBg != results.poses.end()) {
                cairo_set_source_surface(cr, mapBg->second.surface(), 0, 0);
                cairo_paint(cr);
            }
            cairo_set_source_rgba(cr, 0, 0, 0, 192 / 255.0);  // the popups' dimming layer
            cairo_paint(cr);
            auto put = [&](const Frame& f, double x, double y) {
                cairo_set_source_surface(cr, f.image.surface(), x - f.image.width() / 2.0,
                                         kDesignHeight - y - f.image.height() / 2.0);
                cairo_paint(cr);
            };
            for (const std::string& n : order) {
                if (n == "@mascot") {
                    auto pose =
                        results.poses.find("pose:animations/space_" + mascot + "_export_small");
                    const Element& at = element("content_pixel.png");
                    // The extra reference belongs to the temporary Image, so the pose kept in the
                    // results still has its own when the temporary is gone. The offsets are zero
                    // because put receives the final position directly.
                    if (pose != results.poses.end())
                        put(Frame{"", Image(cairo_surface_reference(pose->second.surface())), 0, 0,
                                  0, 0},
                            at.x, at.y);
                } else if (n == "@goals") {
                    const Element& area = element("content_txt_large.png");
                    // The three icons stand a quarter of the area's width apart around its centre:
                    // for a width of 400 they are moved by -100, 0 and 100. Adding a sixth of the
                    // height raises them, since y counts upwards here.
                    const int kinds[3] = {7, 8, 22};
                    for (int i = 0; i < 3; ++i) {
                        auto f = byName.find(fmt("icon_%02d.png", kinds[i]));
                        if (f != byName.end())
                            put(*f->second, area.x + (i - 1) * area.w / 4, area.y + area.h / 6);
                    }
                } else if (byName.count(n)) {
                    put(*byName[n], kDesignWidth / 2.0 + byName[n]->offsetX,
                        kDesignHeight / 2.0 + byName[n]->offsetY);
                }
            }
        });
        sheet.writePng((fs::path(options.contactDir) / ("popup_" + name + ".png")).string());
    }
    // The skeletons' setup poses side by side.
    int n = 0;
    // The comparison adds 1 for each key with the pose prefix and 0 for the backgrounds, so the
    // sheet gets one column for each skeleton.
    for (const auto& [name, img] : results.poses) n += name.rfind("pose:", 0) == 0;
    Image poses = paintImage(460 * std::max(n, 1), 620, [&](cairo_t* cr, double, double h) {
        cairo_set_source_rgb(cr, 0.1, 0.06, 0.25);
        cairo_paint(cr);
        int i = 0;
        for (const auto& [name, img] : results.poses) {
            if (name.rfind("pose:", 0) != 0) continue;
            // Each pose is centred in a column 460 pixels wide. The third one, at i = 2 and 300
            // pixels wide, starts at 920 + 80 = 1000.
            cairo_set_source_surface(cr, img.surface(), i * 460 + (460 - img.width()) / 2.0,
                                     (h - img.height()) / 2.0);
            cairo_paint(cr);
            ++i;
        }
    });
    poses.writePng((fs::path(options.contactDir) / "skeletons.png").string());
}

// Reads the command line into the global options and returns false after printing a message when
// something is unknown or missing. Main then exits with code 2 before it has created any folder.
bool parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the value and steps over it. When the option stands
        // last, the target keeps what it had, and the check after the loop catches that for the
        // required paths.
        auto value = [&](std::string& dst) {
            if (i + 1 < argc) dst = argv[++i];
        };
        if (a == "--levels")
            value(options.levels);
        else if (a == "--out")
            value(options.out);
        else if (a == "--work")
            value(options.work);
        else if (a == "--font-display")
            value(options.fontDisplay);
        else if (a == "--font-display-licence")
            value(options.fontDisplayLicence);
        else if (a == "--font-second")
            value(options.fontSecond);
        else if (a == "--font-second-licence")
            value(options.fontSecondLicence);
        else if (a == "--config-out")
            value(options.configOut);
        else if (a == "--contact-sheets")
            value(options.contactDir);
        else if (a == "--no-sound")
            options.sound = false;
        else if (a == "--jobs" && i + 1 < argc)
            options.jobs = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "ARTGEN: unknown argument %s\n", a.c_str());
            return false;
        }
    }
    // The seven paths that must be given. A path containing a single quote is refused just like an
    // empty one. The optional folders and files are not checked here.
    for (const std::string* s :
         {&options.levels, &options.out, &options.work, &options.fontDisplay, &options.fontSecond,
          &options.fontDisplayLicence, &options.fontSecondLicence})
        if (s->empty() || s->find('\'') != std::string::npos) {
            std::fprintf(stderr, "ARTGEN: missing or unusable path argument\n");
            return false;
        }
    return true;
}

}  // namespace

// Runs in fixed stages: read the options and the level words, build the job list, run it, compare
// the output with the required names, draw the sheets, then print the figures. The exit code is 2
// for bad arguments, 1 when any error was recorded and 0 otherwise.
int main(int argc, char** argv) {
    auto start = std::chrono::steady_clock::now();
    if (!parse(argc, argv)) return 2;
    fs::create_directories(options.out);
    fs::create_directories(options.work);
    LevelWords words = readLevelWords(options.levels);
    // Only a warning: the run goes on, and the loops over planets simply add no jobs.
    if (words.planets.empty() || words.mascots.empty())
        std::fprintf(stderr, "ARTGEN: no level words found in %s\n", options.levels.c_str());

    // Jobs share nothing but the options and the locked results. Some hold a reference to words,
    // which is fine because runJobs joins its threads before main returns.
    std::vector<std::function<void()>> jobs;
    // The slow sounds and big pictures first, so the threads finish together.
    if (options.sound)
        for (const std::string& s : {std::string("game"), std::string("map")})
            jobs.push_back([s] {
                if (!makeSound(s, options.out, options.work)) results.fail("sound " + s);
            });
    jobs.push_back([] { writeImageJob("map/map.jpg", paintMapSpace); });
    // The planet's name is copied into the job and again into the painter, so neither depends on
    // the loop variable.
    for (const std::string& p : words.planets)
        jobs.push_back([p] {
            writeImageJob("backgrounds/" + backgroundFile(p),
                          [p] { return paintPlanetBackground(p); });
        });
    jobs.push_back([] { writeImageJob("backgrounds/splash_screen_bg.jpg", paintSplash); });
    jobs.push_back([] { writeImageJob("backgrounds/credits_v1.jpg", paintCredits); });
    jobs.push_back(
        [] { writeImageJob("items/hand.png", [] { return paintImage(200, 240, drawHand); }); });
    // The alias is made in the same job, after the atlas it refers to, because separate jobs have
    // no guaranteed order.
    jobs.push_back([] {
        writeAtlasJob("items/items.plist", itemsAtlas());
        // The play screen also loads the items atlas under the root name.
        if (!writeAtlasAlias(options.out, "items.plist", "items/items.plist", "items/items.png"))
            results.fail("items.plist");
    });
    jobs.push_back([] { writeAtlasJob("vfx/vfx_atlas.plist", vfxAtlas()); });
    jobs.push_back([] { writeAtlasJob("vfx/vfx_magic.plist", magicAtlas()); });
    jobs.push_back([] { writeAtlasJob("ui/ui.plist", uiFrames(mockupNames("play"))); });
    jobs.push_back([] {
        writeAtlasJob("ui/window_1-0.plist", uiFrames({"window_base.png", "window_large.png"}));
    });
    jobs.push_back([] {
        std::vector<std::string> names;
        // Leaves out the three window pictures, which the jobs around this one pack into atlases
        // of their own, so each popup frame is packed once.
        for (const std::string& n : mockupNames("popup"))
            if (n != "window_base.png" && n != "window_large.png" && n != "window_small.png")
                names.push_back(n);
        writeAtlasJob("ui/window_1-1.plist", uiFrames(names));
    });
    jobs.push_back([] { writeAtlasJob("ui/window_1-2.plist", uiFrames({"window_small.png"})); });
    jobs.push_back([] { writeAtlasJob("ui/window_3.plist", uiFrames(mockupNames("settings"))); });
    jobs.push_back([] { writeAtlasJob("ui/txt.plist", uiFrames(mockupNames("words"))); });
    jobs.push_back([] { writeAtlasJob("ui/splash.plist", uiFrames(mockupNames("splash"))); });
    jobs.push_back([] { writeAtlasJob("ui/tutorials-0.plist", tips(1, 4)); });
    jobs.push_back([] { writeAtlasJob("ui/tutorials-1.plist", tips(5, 8)); });
    jobs.push_back(
        [] { writeAtlasJob("map/map_atlas-0.plist", uiFrames(mockupNames("map_top"))); });
    jobs.push_back([] {
        writeAtlasJob("map/map_atlas-1.plist", uiFrames({"nebula_1.png", "nebula_2.png"}));
    });
    jobs.push_back([] {
        writeAtlasJob("map/map_atlas-2.plist", uiFrames({"clouds_1.png", "clouds_2.png"}));
    });
    jobs.push_back([] {
        writeAtlasJob("map/map_atlas-3.plist",
                      uiFrames({"path_nebula_1.png", "path_nebula_2.png"}));
    });
    jobs.push_back([&words] { writeAtlasJob("map/map_atlas-4.plist", mapPlanets(words.planets)); });
    jobs.push_back([] { writeAtlasJob("map/map_atlas-5.plist", mapDecorations()); });
    jobs.push_back([] {
        std::vector<std::string> stars;
        // Makes the names "star_1.png" to "star_60.png", without leading zeros. Each one must
        // exist as a mock-up element.
        for (int n = 1; n <= 60; ++n) stars.push_back(fmt("star_%d.png", n));
        writeAtlasJob("map/map_atlas-6.plist", uiFrames(stars));
    });
    jobs.push_back([] {
        writeAtlasJob(
            "ui/trophy-0.plist",
            uiFrames({"trophy_rays.png", "trophy_head_cup.png", "trophy_ribbon.png",
                      "trophy_total_score_txt.png", "trophy_score_count_txt.png",
                      "trophy_challenge_badges_display.png", "trophy_challenge_area.png",
                      "trophy_challenge_title_txt.png", "trophy_challenge_description_txt.png",
                      "trophy_challenge_progress_txt.png"}));
    });
    jobs.push_back([] { writeAtlasJob("ui/trophy-1.plist", trophyBadges()); });
    jobs.push_back([] {
        writeAtlasJob("ui/daily_lottery-0.plist",
                      uiFrames({"daily_lottery_sign.png", "daily_lottery_wheel_back.png",
                                "daily_lottery_wheel.png"}));
    });
    jobs.push_back([] {
        std::vector<std::string> names;
        // The sign and the two wheel pictures are already in the first lottery atlas, so only the
        // rest of the mock-up goes into this one.
        for (const std::string& n : mockupNames("lottery"))
            if (n != "daily_lottery_sign.png" && n != "daily_lottery_wheel_back.png" &&
                n != "daily_lottery_wheel.png")
                names.push_back(n);
        writeAtlasJob("ui/daily_lottery-1.plist", uiFrames(names));
    });
    // Skeletons.
    RequiredNames required = requiredNames(words);
    for (const auto& [base, anims] : required.skeletons) {
        std::string b = base;
        jobs.push_back([b] {
            Skeleton sk;
            const std::string mascotPrefix = "animations/space_",
                              itemPrefix = "items/animations/obj_";
            // The base name selects the builder. For a mascot the word between prefix and suffix
            // is cut out, where 13 is the length of "_export_small":
            // "animations/space_astronaut_export_small" gives "astronaut".
            if (b.rfind(mascotPrefix, 0) == 0)
                sk = mascotSkeleton(
                    b.substr(mascotPrefix.size(), b.size() - mascotPrefix.size() - 13));
            else if (b == "animations/VOKRA_ANIMATION")
                sk = lotteryMascotSkeleton();
            else if (b == "animations/daily_gift")
                sk = giftSkeleton();
            else {
                // The remaining names are taken to be item skeletons, with the kind number read
                // straight after the prefix: "items/animations/obj_32" gives 32. Any new family of
                // skeletons needs a branch before this one.
                int kind = std::atoi(b.c_str() + itemPrefix.size());
                sk = kind == kinds().stagedSkeleton
                         ? stagedBlockerSkeleton(kind, lastStage(kind, 5, false))
                         : walkerSkeleton(kind);
            }
            skeletonJob(b, std::move(sk));
        });
    }
    jobs.push_back(particleJob);
    jobs.push_back(fontJob);
    // The same tree is written to the asset folder and, if asked for, to a second place. It is
    // freed only after both writes.
    jobs.push_back([&words] {
        plist_t config = buildConfig(words.planets);
        if (!writePlistXml(config, outPath("artgen/config.plist"))) results.fail("config");
        if (!options.configOut.empty() && !writePlistXml(config, options.configOut))
            results.fail("config-out");
        plist_free(config);
    });
    // The quick sounds go to the end of the list. The two long ones were queued at the start and
    // are left out here, so they are not made twice.
    if (options.sound)
        for (const std::string& s : sounds())
            if (s != "map" && s != "game")
                jobs.push_back([s] {
                    if (!makeSound(s, options.out, options.work)) results.fail("sound " + s);
                });

    // The hardware count may be reported as 0 when it is unknown. Taking the larger of it and 2
    // still gives a working pool.
    int threads =
        options.jobs > 0 ? options.jobs : std::max(2u, std::thread::hardware_concurrency());
    runJobs(jobs, threads);

    // Self-check against the names the game asks for.
    for (const std::string& f : required.frames)
        if (!results.frameAtlas.count(f)) results.errors.push_back("frame " + f);
    for (const std::string& f : required.files)
        if (!options.sound && f.rfind("audio/", 0) == 0)
            continue;
        else if (!fs::exists(outPath(f)))
            results.errors.push_back("file " + f);
    for (const auto& [base, anims] : required.skeletons)
        for (const char* ext : {".json", ".atlas"})
            if (!fs::exists(outPath(base + ext)))
                results.errors.push_back("skeleton " + base + ext);

    // Comes after the self-check, so the sheets cannot influence which names count as missing.
    if (!options.contactDir.empty()) contactSheets(words);

    double textures = 0;
    for (const AtlasStats& a : results.atlases) textures += a.textureBytes();
    uintmax_t disk = 0;
    size_t files = 0;
    // Counts whatever lies in the output folder at this moment, including files from an earlier
    // run, so the figures match this run only when the folder was empty at the start.
    for (const auto& e : fs::recursive_directory_iterator(options.out))
        if (e.is_regular_file()) {
            disk += e.file_size();
            ++files;
        }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "artgen: %zu files, %.1f MB on disk, %zu atlases using %.1f MB of texture memory, "
        "%.1f MB for full-screen pictures when decoded, %.1f s on %d threads\n",
        files, disk / 1e6, results.atlases.size(), textures / 1e6, results.jpegBytes / 1e6, secs,
        threads);
    // Failed jobs and names missing from the self-check are printed through the same list, so one
    // cause can appear on several lines.
    for (const std::string& e : results.errors)
        std::fprintf(stderr, "ARTGEN: missing %s\n", e.c_str());
    return results.errors.empty() ? 0 : 1;
}
