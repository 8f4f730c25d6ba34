#pragma once

namespace engine {
class Scene;
}

namespace vantile::screens {

// The board of the gallery level on the mars background, settled ("rest"), half a second
// after a bomb and a line went off ("cascade", when run for 0.75 s), or in its magic swap
// ("magic", 0.85 s). The board lives until the next board screen is built.
engine::Scene* boardAtRest();
engine::Scene* boardInCascade();
engine::Scene* boardInMagicSwap();

}  // namespace vantile::screens
