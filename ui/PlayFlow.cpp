/*
 * Picks the scene that follows the splash by testing the player's state in a fixed order, and asks
 * the routes for one replacement per call.
 */
#include "ui/PlayFlow.h"

#include "profile/Context.h"
#include "ui/ScreenRoutes.h"

namespace vantile {

void playFromSplash(const ScreenRoutes& routes) {
    if (!Context::getInstance()->isTermsAccepted()) {
        routes.replaceWith(SceneRoute::Terms);
        return;
    }
    playAfterTerms(routes);
}

void playAfterTerms(const ScreenRoutes& routes) {
    Context* context = Context::getInstance();
    // The gift is tested before the level, so it wins even when the last level is 0.
    if (context->boostersActivated && context->isAvailableDailyGift()) {
        routes.replaceWith(SceneRoute::DailyGift);
    } else if (context->getLastLevel() <= 0) {
        routes.replaceWith(SceneRoute::LevelPlay);
    } else {
        routes.replaceWith(SceneRoute::Map);
    }
}

}  // namespace vantile
