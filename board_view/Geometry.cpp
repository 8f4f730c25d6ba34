/*
 * Asks the engine's director for the scale at each call.
 */
#include "board_view/Geometry.h"

#include "engine/core/Director.h"

namespace vantile {

float contentScale() {
    return engine::Director::getInstance()->getContentScaleFactor();
}

}  // namespace vantile
