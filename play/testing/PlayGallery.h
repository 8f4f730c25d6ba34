#pragma once
// The play screen's pictures for the screen gallery: each function builds a game scene from
// the gallery's fresh state (it loads the configuration and the level files when nobody has)
// and schedules on it what the picture needs, so that the picture taken after the entry's
// time shows it. In the order of the gallery's table, with their times:
//
//   play_start        1.0 s  level 8 at its start, boosters unlocked
//   play_tutorial     1.0 s  level 1's swap tutorial, the hand halfway
//   play_cascade      0.8 s  level 8, half a second after a bomb went off mid-board
//   play_celebration  2.0 s  level 8's goals met: confetti, banner, mascot, peeking items
//   play_win          6.0 s  level 8 won with moves left: cashed in, the bombs gone off

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace vantile {

struct PlayScreen {
    const char* name;
    const char* description;
    double time;  // virtual seconds before the picture
    engine::Scene* (*build)();
};

[[nodiscard]] const std::vector<PlayScreen>& playScreens();

engine::Scene* playScreenStart();
engine::Scene* playScreenTutorial();
engine::Scene* playScreenCascade();
engine::Scene* playScreenCelebration();
engine::Scene* playScreenWin();

// Draws every play screen at width x height pixels with the engine's rasteriser into `dir`
// (which must exist), "<name>.png" each; returns the files written.
std::vector<std::string> writePlayGallery(const std::string& dir, int width = 450,
                                          int height = 796);

}  // namespace vantile
