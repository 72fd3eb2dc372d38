#pragma once
// The cocktail maker's player: a goblet, the juice, three spoons of sugar, three ice cubes, a
// fruit and a straw, each dragged onto the goblet, then the next-level button.
#include "autoplay/autoplay.h"

namespace autoplay {
void playCocktail(LevelRun& run);
}
