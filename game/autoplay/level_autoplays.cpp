// One autoplay per level; a level joins with one line here.
#include <iterator>

#include "autoplay/autoplay.h"
#include "autoplay/spa_autoplay.h"

namespace autoplay {

namespace {
constexpr LevelAutoplay kLevelAutoplays[] = {
    {1, &playSpa},
};
}  // namespace

std::span<const LevelAutoplay> levelAutoplays() { return kLevelAutoplays; }

}  // namespace autoplay
