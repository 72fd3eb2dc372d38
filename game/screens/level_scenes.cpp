#include "screens/level_scenes.h"

#include <initializer_list>

#include "activities/spa/spa_view.h"

namespace {

// In level order: 1 spa, 2 back spa, 3 make-up, 4 dress-up, 5 nail salon, 6 pumpkin,
// 7 lollipop, 8 cocktail, 9 mini-game hub.
constexpr std::initializer_list<LevelScene> kLevelScenes = {
    {1, &SpaView::createScene},
};

}  // namespace

std::span<const LevelScene> levelScenes() { return {kLevelScenes.begin(), kLevelScenes.size()}; }

std::unique_ptr<engine::Scene> createLevelScene(int level) {
    for (const LevelScene& entry : kLevelScenes) {
        if (entry.level == level) return entry.createScene();
    }
    return nullptr;
}
