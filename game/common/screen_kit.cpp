/*
 * Walks parent links to answer whether a point hits a node and whether a node is still on screen,
 * and routes scene changes through that second check. leaveScreen asks isOnRunningScreen before
 * any caller code runs; animateForever loops over the names numberedImages builds.
 */
#include "common/screen_kit.h"

#include "action/sprite_actions.h"
#include "base/log.h"

bool hitTest(const engine::Node* node, engine::Vec2 worldPoint) {
    if (!node || !node->parent()) return false;
    // Starts at the parent because only the ancestors' transforms are inverted by the conversion
    // below.
    for (const engine::Node* n = node->parent(); n; n = n->parent()) {
        if (n->scaleX() == 0 || n->scaleY() == 0) return false;
    }
    return node->boundingBox().contains(node->parent()->convertToNodeSpace(worldPoint));
}

bool isOnRunningScreen(const engine::Node* node) {
    const engine::Node* root = node;
    while (root && root->parent()) root = root->parent();
    const engine::Director& director = engine::Director::shared();
    return root && root == director.runningScene() && !director.hasPendingScene();
}

bool leaveScreen(const engine::Node* from, const SceneFactory& next, engine::Transition transition,
                 const std::function<void()>& change) {
    if (!isOnRunningScreen(from)) return false;
    if (change) change();
    // Built after `change`, so the new scene can read the state just set.
    auto scene = next ? next() : nullptr;
    if (!scene) return false;
    engine::Director::shared().replaceScene(std::move(scene), transition);
    return true;
}

std::vector<std::string> numberedImages(const char* pattern, int count) {
    std::vector<std::string> names;
    names.reserve(count);
    // Numbering starts at 1: a count of 3 fills in 1, 2 and 3, and 0 gives an empty list.
    for (int n = 1; n <= count; ++n) names.push_back(engine::log::format(pattern, n));
    return names;
}

engine::ActionPtr animateForever(const char* pattern, int count, double secondsPerFrame) {
    return engine::repeatForever(engine::animate(numberedImages(pattern, count), secondsPerFrame));
}
