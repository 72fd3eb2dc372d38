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

// The last level, the mini-game hub: it leads back to the level select, not on.
constexpr int kLastLevel = 9;

// The built levels, in level order.
std::span<const LevelEntry> levels();
const LevelEntry* findLevel(int level);

// While one lives, the game runs with another table (a test's fake levels, say): the
// loading screen, the autoplay and the monkey all read it.
class ScopedLevelTable {
public:
    explicit ScopedLevelTable(std::span<const LevelEntry> table);
    ~ScopedLevelTable();
    ScopedLevelTable(const ScopedLevelTable&) = delete;
    ScopedLevelTable& operator=(const ScopedLevelTable&) = delete;

private:
    std::span<const LevelEntry> previous_;
};

// The new scene of the level, or null for a level that is not built.
std::unique_ptr<engine::Scene> createLevelScene(int level);
