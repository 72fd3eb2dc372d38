#pragma once
// Which scene opens each level. An activity joins with one line in the table of
// level_scenes.cpp (and the include of its header there).
#include <memory>
#include <span>

#include "scene/scene.h"

using LevelSceneFactory = std::unique_ptr<engine::Scene> (*)();

struct LevelScene {
    int level;  // the whichLevel value, 1 to 9
    LevelSceneFactory createScene;
};

std::span<const LevelScene> levelScenes();

// The new scene of the level, or null for a level that has none.
std::unique_ptr<engine::Scene> createLevelScene(int level);
