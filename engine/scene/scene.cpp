/*
 * Scenes and layers take the design size once, in their constructors, so changing it later does
 * not resize existing ones.
 */
#include "scene/scene.h"

namespace engine {
namespace {
Size gDesignSize{768, 1024};

void spanDesign(Node& n) {
    n.setIgnoreAnchorForPosition(true);
    n.setAnchorPoint({0.5f, 0.5f});
    n.setContentSize(gDesignSize);
}
}  // namespace

void setDesignSize(Size size) { gDesignSize = size; }
Size designSize() { return gDesignSize; }

Layer::Layer() { spanDesign(*this); }
Scene::Scene() { spanDesign(*this); }

}  // namespace engine
