#include "minigames/colouring/colordraw_view10.h"
std::unique_ptr<engine::Scene> ColorDraw_View10::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(std::make_unique<ColorDraw_View10>());
    return scene;
}
