#include "app/FirstScene.h"

#include "ui/IntroScene.h"

namespace vantile {

engine::Scene* createFirstScene() {
    return IntroScene::createScene();
}

}  // namespace vantile
