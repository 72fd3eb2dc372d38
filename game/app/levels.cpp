/*
 * Holds the table that ties a level number to its scene factory, autoplay player and progress
 * reader. Lookups go through currentTable(), so replacing the span there redirects levels(),
 * findLevel() and createLevelScene() together, and ScopedLevelTable does this for its own
 * lifetime.
 */
#include "app/levels.h"

#include "activities/backspa/backspa_view.h"
#include "activities/cocktail/cocktail_view.h"
#include "activities/dressup/dressup_view.h"
#include "activities/lollipop/lollipop_view.h"
#include "activities/makeup/makeup_view.h"
#include "activities/nailsalon/nailsalon_view.h"
#include "activities/pumpkin/pumpkin_view.h"
#include "activities/spa/spa_view.h"
#include "autoplay/backspa_autoplay.h"
#include "autoplay/cocktail_autoplay.h"
#include "autoplay/dressup_autoplay.h"
#include "autoplay/lollipop_autoplay.h"
#include "autoplay/makeup_autoplay.h"
#include "autoplay/minigames_autoplay.h"
#include "autoplay/nailsalon_autoplay.h"
#include "autoplay/pumpkin_autoplay.h"
#include "autoplay/spa_autoplay.h"
#include "minigames/hub/minigame_main_level_screen.h"

namespace {

// One instantiation per view class gives each row a plain function pointer. A null layer means
// another scene is running, hence -1, which cannot be mistaken for a step counted from 1.
template <class Layer>
int runningStep() {
    const Layer* layer = autoplay::runningLayer<Layer>();
    return layer ? layer->toolStep() : -1;
}

// In level order: 1 spa, 2 back spa, 3 make-up, 4 dress-up, 5 nail salon, 6 pumpkin,
// 7 lollipop, 8 cocktail, 9 mini-game hub.
constexpr LevelEntry kLevels[] = {
    {1, "spa", &SpaView::createScene, &autoplay::playSpa, &runningStep<SpaView>},
    {2, "back spa", &BackSpaView::createScene, &autoplay::playBackSpa, &runningStep<BackSpaView>},
    {3, "make-up", &MakeUpView::createScene, &autoplay::playMakeUp, &runningStep<MakeUpView>},
    {4, "dress-up", &DressupView::createScene, &autoplay::playDressup, &runningStep<DressupView>},
    {5, "nail salon", &NailSalonView::createScene, &autoplay::playNailSalon, &runningStep<NailSalonView>},
    {6, "pumpkin", &PumpkinView::createScene, &autoplay::playPumpkin, &runningStep<PumpkinView>},
    {7, "lollipop", &LollipopView::createScene, &autoplay::playLollipop, &runningStep<LollipopView>},
    {8, "cocktail", &CoktailView::createScene, &autoplay::playCocktail, &runningStep<CoktailView>},
    {9, "mini-games", &Minigame_MainLevelScreen::createScene, &autoplay::playMinigames, &autoplay::minigameStep},
};

// Returns a reference, so callers can replace the table as well as read it. The span does not own
// its rows: an array put in here must outlive its use.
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

// The old span is saved in the initializer, before the body overwrites it. Nested objects must end
// in reverse order: with A and then B installed, ending B brings back A, and ending A brings back
// the built levels.
ScopedLevelTable::ScopedLevelTable(std::span<const LevelEntry> table) : previous_(currentTable()) {
    currentTable() = table;
}

ScopedLevelTable::~ScopedLevelTable() { currentTable() = previous_; }

std::unique_ptr<engine::Scene> createLevelScene(int level) {
    const LevelEntry* entry = findLevel(level);
    // An unknown number, such as 0 or 10 with the built table, gives null, so the caller must
    // check before running the scene.
    return entry ? entry->createScene() : nullptr;
}
