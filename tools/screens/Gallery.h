#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace vantile {
struct Routes;
}

namespace vantile::screens {

// The program's routes, wired as the program wires them, that the gallery's scenes take.
const Routes& galleryRoutes();

// What one run of the gallery is asked for.
struct GalleryOptions {
    std::string out = "screens";    // folder of the pictures and index.html
    int width = 450, height = 796;  // frame size in pixels
    std::vector<std::string> languages{"en"};
    double time = -1;      // virtual seconds per screen; < 0: each screen's own
    std::string only;      // one screen by name; "" = all
    bool pictures = true;  // false: no PNG and no index page (a check looks at the scenes)
    // Called with each scene as it stands when its picture is taken (checks of the gallery).
    std::function<void(const std::string& screen, const std::string& language,
                       engine::Scene& scene)>
        inspect;
};

// Reads the command line (without the program name). False with a message on error.
bool parseOptions(const std::vector<std::string>& args, GalleryOptions& options,
                  std::string& error);
// The usage text.
[[nodiscard]] std::string usage();

// One screen or popup of the gallery. build makes the scene to show, from a clean
// state that the gallery prepares (profile, texts, activity, analytics); it may
// adjust that state first (the activity's consent answers, the profile) and
// return null when the scene cannot be built.
struct ScreenEntry {
    const char* name;         // file name part, [a-z0-9_]
    const char* description;  // one line for the index page
    double time;              // virtual seconds to run before the picture
    std::function<engine::Scene*()> build;
};

// Every screen the gallery knows, in the order of the index page (Screens.cpp).
[[nodiscard]] const std::vector<ScreenEntry>& screens();

// The picture of one screen in one language.
struct Shot {
    std::string screen;
    std::string language;
    std::string file;  // name inside the output folder
    double time = 0;
    bool ok = false;
};

// Builds every chosen screen in every chosen language in the headless harness,
// lets it run, writes one PNG each and the index page. Returns the shots in
// order; a screen that cannot be built or saved is a shot that is not ok (and a
// line on standard error).
std::vector<Shot> runGallery(const GalleryOptions& options);

// The index page: every screen in a row, its languages side by side.
[[nodiscard]] std::string indexPage(const GalleryOptions& options, const std::vector<Shot>& shots);

// The content scale factor the game chooses for a frame height (the art's
// resolution over the design resolution: 2048, 1024 or 480 points tall).
[[nodiscard]] float contentScaleFor(float frameHeight);

}  // namespace vantile::screens
