#include "minigames/jigsaw/jigsaw_view10.h"
std::unique_ptr<engine::Scene> Jigsaw_View10::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(std::make_unique<Jigsaw_View10>());
    return scene;
}
