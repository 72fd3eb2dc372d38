#pragma once
// Scenes and layers: full-window nodes. Both span the design space, are placed by
// their bottom-left corner and scale and rotate about their centre, so a layer with
// vertical scale 0.8 maps y to 512 + 0.8 (y - 512) in a 768 x 1024 design space.

#include "scene/node.h"

namespace engine {

// The design size every new scene and layer takes; the director sets it.
void setDesignSize(Size size);
Size designSize();

class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
};

class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
};

}  // namespace engine
