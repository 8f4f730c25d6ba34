#pragma once
// The four boosters of the booster bar, in the bar's order (rocket, gun, bomb, dynamite):
// inventory name, the power-up they apply, their pictures, analytics event and arming effect.

#include <array>
#include <string_view>

#include "board/PowerUp.h"

namespace vantile {

struct BoosterInfo {
    const char* name;         // inventory name ("rocket")
    char powerUp;             // what Board::booster applies
    const char* buttonFrame;  // the bar's button
    const char* badgeFrame;   // the decoration under it (one of elements_indexes)
    const char* plusFrame;    // the plus button, released
    const char* plusDownFrame;
    const char* event;     // analytics event when armed
    const char* particle;  // the arming effect's particle file
    float offsetX;         // the effect's place relative to the button
    float offsetY;
    float rotation;  // degrees
    float scale;
};

// The bar's order. The index is the slot of BoosterStock::counts too.
inline constexpr std::array<BoosterInfo, 4> kBoosters = {{
    {"rocket", PowerUp::Veritical, "booster_rocket.png", "booster_display_01.png",
     "button_plus_01.png", "button_plus_01_down.png", "use_booster_rocket",
     "vfx/rocket_smoke.plist", 90, -90, -45, 1},
    {"gun", PowerUp::Horizontal, "booster_gun.png", "booster_display_02.png", "button_plus_02.png",
     "button_plus_02_down.png", "use_booster_gun", "vfx/vfx_spark.plist", -90, 90, 0, 0.67f},
    {"bomb", PowerUp::Bomb, "booster_bomb.png", "booster_display_03.png", "button_plus_03.png",
     "button_plus_03_down.png", "use_booster_bomb", "vfx/vfx_fuse.plist", 70, 80, 0, 1},
    {"dynamite", PowerUp::Cross, "booster_dynamite.png", "booster_display_04.png",
     "button_plus_04.png", "button_plus_04_down.png", "use_booster_dynamite", "vfx/vfx_fuse.plist",
     90, -110, 0, 1},
}};

// The slot of a booster by name or by power-up; -1 when none.
[[nodiscard]] constexpr int boosterSlot(std::string_view name) {
    for (int i = 0; i < static_cast<int>(kBoosters.size()); ++i)
        if (name == kBoosters[i].name) return i;
    return -1;
}
[[nodiscard]] constexpr int boosterSlot(PowerUp p) {
    for (int i = 0; i < static_cast<int>(kBoosters.size()); ++i)
        if (static_cast<char>(p) != PowerUp::None && static_cast<char>(p) == kBoosters[i].powerUp)
            return i;
    return -1;
}

}  // namespace vantile
