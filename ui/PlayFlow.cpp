#include "ui/PlayFlow.h"

#include "profile/Context.h"
#include "ui/SceneRoutes.h"

namespace vantile {

void playFromSplash() {
    if (!Context::getInstance()->isTermsAccepted()) {
        SceneRoutes::replaceWith(SceneRoute::Terms);
        return;
    }
    playAfterTerms();
}

void playAfterTerms() {
    Context* context = Context::getInstance();
    if (context->boostersActivated && context->isAvailableDailyGift()) {
        SceneRoutes::replaceWith(SceneRoute::DailyGift);
    } else if (context->getLastLevel() <= 0) {
        SceneRoutes::replaceWith(SceneRoute::LevelPlay);
    } else {
        SceneRoutes::replaceWith(SceneRoute::Map);
    }
}

}  // namespace vantile
