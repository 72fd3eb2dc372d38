#pragma once
// The level table: one row per level with everything the rest of the program needs of
// it: the scene that opens it, its autoplay player and the reader of its progress for
// the monkey. A level joins the game with one row in levels.cpp.
#include <memory>
#include <span>

#include "autoplay/autoplay.h"
#include "scene/scene.h"

struct LevelEntry {
    using SceneFactory = std::unique_ptr<engine::Scene> (*)();
    // The running level's own step, as it numbers them; -1 when the running scene is
    // not this level's.
    using StepReader = int (*)();

    int level;  // the whichLevel value, 1 to 9
    const char* name;
    SceneFactory createScene;
    autoplay::LevelPlayer play;
    StepReader currentStep;
};

// The built levels, in level order.
std::span<const LevelEntry> levels();
const LevelEntry* findLevel(int level);

// The new scene of the level, or null for a level that is not built.
std::unique_ptr<engine::Scene> createLevelScene(int level);
