#include "common/screen_kit.h"

#include "action/sprite_actions.h"
#include "base/log.h"

bool hitTest(const engine::Node* node, engine::Vec2 worldPoint) {
    if (!node || !node->parent()) return false;
    return node->boundingBox().contains(node->parent()->convertToNodeSpace(worldPoint));
}

void leaveScreen(const engine::Node* from, std::unique_ptr<engine::Scene> next, engine::Transition transition) {
    if (!isOnRunningScene(from)) return;
    engine::Director::shared().replaceScene(std::move(next), transition);
}

bool isOnRunningScene(const engine::Node* node) {
    const engine::Node* root = node;
    while (root && root->parent()) root = root->parent();
    return root && root == engine::Director::shared().runningScene();
}

void leaveScreen(const engine::Node* from, SceneFactory next, engine::Transition transition) {
    if (!isOnRunningScene(from) || !next) return;
    engine::Director::shared().replaceScene(next(), transition);
}

std::vector<std::string> numberedImages(const char* pattern, int count) {
    std::vector<std::string> names;
    names.reserve(count);
    for (int n = 1; n <= count; ++n) names.push_back(engine::log::format(pattern, n));
    return names;
}

engine::ActionPtr animateForever(const char* pattern, int count, double secondsPerFrame) {
    return engine::repeatForever(engine::animate(numberedImages(pattern, count), secondsPerFrame));
}
