#pragma once
// The spa's first cream, rubbed along its checkpoints, for the tests of play for every hand.
#include <algorithm>
#include <vector>

#include "../spa/spa_fixture.h"

namespace handstest {

using engine::Vec2;

// The 27 checkpoints of the face, in design points.
inline constexpr Vec2 kCheckpoints[27] = {
    {341, 797}, {434, 797}, {484, 786}, {385, 796}, {299, 790}, {257, 758}, {434, 763}, {336, 752}, {380, 710},
    {248, 631}, {311, 622}, {285, 591}, {260, 561}, {303, 527}, {256, 594}, {348, 496}, {400, 500}, {440, 524},
    {467, 564}, {492, 603}, {504, 659}, {452, 616}, {462, 593}, {439, 582}, {395, 764}, {277, 623}, {491, 632},
};
inline constexpr Vec2 kFirstCreamProbe{0, 50};  // from the finger
inline constexpr Vec2 kFirstCreamRest{161, 81};
inline constexpr Vec2 kShowerRest{380, 120};
inline constexpr Vec2 kTowelRest{615, 79};

// Finger points (layer space) that bring the first cream's probe over every checkpoint,
// from `from`, at most 6 points a move, so that every move stamps.
inline std::vector<Vec2> rubPath(Vec2 from) {
    std::vector<Vec2> path;
    Vec2 at = from;
    for (Vec2 checkpoint : kCheckpoints) {
        const Vec2 to = checkpoint - kFirstCreamProbe;
        const int steps = std::max(1, static_cast<int>(at.distance(to) / 6) + 1);
        for (int i = 1; i <= steps; ++i) path.push_back(at + (to - at) * (static_cast<float>(i) / steps));
        at = to;
    }
    return path;
}

class HandsFixture : public spatest::SpaFixture {
protected:
    // Group 1 has arrived and the first cream pulses.
    void startAtFirstCream() {
        start();
        driver.advance(3.5);
        ASSERT_EQ(spa->panelTool(1)->opacity(), spa_layout::kEnabled);
    }
    void hover(Vec2 p) { driver.hover(world(p)); }
    void tap(Vec2 p) { driver.tap(world(p)); }
    void rubWithHeldFinger(Vec2 grip) {
        down(grip);
        Vec2 at = grip;
        for (Vec2 p : rubPath(grip)) {
            if (spa->panelTool(1)->tag() != spa_layout::kHeldTag) break;  // done: the finger lifts
            move(at = p);
        }
        up(at);
    }
};

}  // namespace handstest
