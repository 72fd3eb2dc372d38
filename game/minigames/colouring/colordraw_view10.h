#pragma once
#include <memory>
#include "scene/scene.h"
class ColorDraw_View10 : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
};
