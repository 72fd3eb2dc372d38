// The autoplay's plans in no-drag play: a drag that picked a tool becomes taps and
// pointer moves; one that picked nothing (a scroll) stays a drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/gesture_plan.h"

namespace {

using autoplay::Event;
using autoplay::GesturePlan;
using engine::Vec2;

std::string describe(const Event& e) {
    const char* names[] = {"down", "move", "up", "hover", "back"};
    return std::string(names[static_cast<int>(e.type)]) + " " + std::to_string(static_cast<int>(e.location.x));
}

struct PlanCase {
    const char* what;
    bool picks;         // the game takes a tool at the press
    int letGoAfter;     // the game lets go of it itself after this many frames (0: never)
    std::vector<std::string> expected;
};

TEST(NoDragPlan, ADragThatPickedAToolBecomesTapsAndPointerMoves) {
    const PlanCase cases[] = {
        {"picked and still carried at the end: put back where it was picked", true, 0,
         {"down 10", "up 10", "hover 20", "hover 30", "down 40", "up 40", "down 10", "up 10"}},
        {"picked nothing: an ordinary drag", false, 0, {"down 10", "move 20", "move 30", "up 40"}},
        {"let go by the game on the way: the rest of the drag never touches", true, 3,
         {"down 10", "up 10", "hover 20"}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool carrying = false;
        GesturePlan plan;
        plan.setNoDrag([&carrying] { return carrying; });
        plan.touchDown({10, 0});
        plan.touchMove({20, 0});
        plan.touchMove({30, 0});
        plan.touchUp({40, 0});
        std::vector<std::string> seen;
        for (int frame = 1; frame <= 20 && !plan.empty(); ++frame) {
            std::vector<Event> out;
            plan.nextFrame(out);
            for (const Event& e : out) seen.push_back(describe(e));
            if (frame == 1 && c.picks) carrying = true;  // the game saw the press
            if (c.letGoAfter && frame == c.letGoAfter) carrying = false;
            // The put-back tap lands on the tool's place: the game takes it back.
            if (!seen.empty() && seen.back() == "down 10" && seen.size() > 2) carrying = false;
        }
        EXPECT_EQ(seen, c.expected);
    }
}

}  // namespace
