#include "app/levels.h"

#include "activities/dressup/dressup_view.h"
#include "activities/makeup/makeup_view.h"
#include "activities/spa/spa_view.h"
#include "autoplay/dressup_autoplay.h"
#include "autoplay/makeup_autoplay.h"
#include "autoplay/spa_autoplay.h"

namespace {

template <class Layer>
int runningStep() {
    const Layer* layer = autoplay::runningLayer<Layer>();
    return layer ? layer->toolStep() : -1;
}

// In level order: 1 spa, 2 back spa, 3 make-up, 4 dress-up, 5 nail salon, 6 pumpkin,
// 7 lollipop, 8 cocktail, 9 mini-game hub.
constexpr LevelEntry kLevels[] = {
    {1, "spa", &SpaView::createScene, &autoplay::playSpa, &runningStep<SpaView>},
    {3, "make-up", &MakeUpView::createScene, &autoplay::playMakeUp, &runningStep<MakeUpView>},
    {4, "dress-up", &DressupView::createScene, &autoplay::playDressup, &runningStep<DressupView>},
};

std::span<const LevelEntry>& currentTable() {
    static std::span<const LevelEntry> table = kLevels;
    return table;
}

}  // namespace

std::span<const LevelEntry> levels() { return currentTable(); }

const LevelEntry* findLevel(int level) {
    for (const LevelEntry& entry : levels()) {
        if (entry.level == level) return &entry;
    }
    return nullptr;
}

ScopedLevelTable::ScopedLevelTable(std::span<const LevelEntry> table) : previous_(currentTable()) {
    currentTable() = table;
}

ScopedLevelTable::~ScopedLevelTable() { currentTable() = previous_; }

std::unique_ptr<engine::Scene> createLevelScene(int level) {
    const LevelEntry* entry = findLevel(level);
    return entry ? entry->createScene() : nullptr;
}
