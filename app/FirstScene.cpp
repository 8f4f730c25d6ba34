#include "app/FirstScene.h"

#include "app/SplashStandIn.h"

namespace vantile {

engine::Scene* createFirstScene() {
    // The splash of the screens layer takes this place once it exists:
    // return IntroScene::createScene();
    return SplashStandIn::createScene();
}

}  // namespace vantile
