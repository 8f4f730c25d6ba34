// vantile-screens: the screen gallery. Builds each screen and popup of the game headless at a
// chosen size and language, lets it run for a while of virtual time, and writes one PNG per
// screen and an index page that shows them side by side.
//   vantile-screens --out screens --lang all
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tools/screens/Gallery.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(vantile::screens::usage().c_str(), stdout);
            return 0;
        }
    }
    vantile::screens::GalleryOptions options;
    std::string error;
    if (!vantile::screens::parseOptions(args, options, error)) {
        std::fprintf(stderr, "vantile-screens: %s\n%s", error.c_str(),
                     vantile::screens::usage().c_str());
        return 2;
    }
    // Only what went wrong (a missing frame, file or font) is worth a line here.
    engine::setLogLevel(engine::LogLevel::Warn);
    // No window and no sound device are needed.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto shots = vantile::screens::runGallery(options);
    int failed = 0;
    for (const auto& shot : shots) {
        if (shot.ok) {
            std::printf("%s/%s\n", options.out.c_str(), shot.file.c_str());
        } else {
            ++failed;
        }
    }
    std::printf("%s/index.html: %zu pictures\n", options.out.c_str(), shots.size() - failed);
    // Let go of the process-wide caches, so a leak checker sees only real leaks.
    engine::AudioEngine::end();
    engine::Director::getInstance()->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Label::clearTextCache();
    return shots.empty() || failed > 0 ? 1 : 0;
}
