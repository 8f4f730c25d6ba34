/*
 * Picks the art scale for a frame height and sets up SDL's video system for the window.
 * applySurfaceAttributes() must run before the window is created; windowsAreVisible() then judges
 * the driver SDL settled on, and releaseSurfaceAttributes() undoes the first. The two share one
 * flag.
 */
#include "app/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vantile {

float contentScaleFactorForFrameHeight(float frameHeight) {
    // The smaller ratio wins: for the large art min(2048/2816, 1536/1592) = min(0.727, 0.965) =
    // 0.727.
    auto ratio = [](const engine::Size& art) {
        const engine::Size& design = kDesignResolutionSize;
        return std::min(art.height / design.height, art.width / design.width);
    };
    // The limits are exclusive: a height of exactly 1024 takes the medium art, 1025 the large.
    if (frameHeight > kMediumResolutionSize.height) return ratio(kLargeResolutionSize);
    if (frameHeight > kSmallResolutionSize.height) return ratio(kMediumResolutionSize);
    return ratio(kSmallResolutionSize);
}

namespace {
bool videoTaken = false;
}

bool applySurfaceAttributes(const SurfaceAttributes& a) {
    // SDL counts subsystem starts, so repeated calls take it once and a single quit matches.
    if (!videoTaken) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoTaken = true;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
    return true;
}

bool windowsAreVisible() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // With the variable unset, an "offscreen" driver is SDL's own fallback and gives false.
    return chosen != nullptr && name == chosen;
}

void releaseSurfaceAttributes() {
    if (videoTaken) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoTaken = false;
}

}  // namespace vantile
