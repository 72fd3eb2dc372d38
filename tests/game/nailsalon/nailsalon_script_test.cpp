// tools/touch-scripts/level5-nailsalon.txt, written from the level's own numbers, played against
// the nail salon from its first step: both passes, every step, and the next-level button.
#include <fstream>
#include <sstream>

#include "nailsalon_fixture.h"
#include "common/trace.h"
#include "screens/loading_screen.h"

namespace {

using namespace nailsalontest;

struct ScriptEvent {
    double time;
    std::string verb;
    Vec2 at;
};

// The events from the line "# Step 1" on, their times from the first of them.
std::vector<ScriptEvent> levelPart(const char* path) {
    std::ifstream in(path);
    std::vector<ScriptEvent> events;
    std::string line;
    bool inLevel = false;
    while (std::getline(in, line)) {
        if (line.rfind("# Step 1", 0) == 0) inLevel = true;
        if (!inLevel || line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ScriptEvent e;
        fields >> e.time >> e.verb >> e.at.x >> e.at.y;
        events.push_back(e);
    }
    for (ScriptEvent& e : events) e.time -= events.front().time;
    return events;
}

class NailSalonScript : public NailSalonFixture {};

TEST_F(NailSalonScript, TheHandWrittenScriptPlaysTheLevelToItsEnd) {
    std::vector<std::string> traced;
    trace::setSink([&](const std::string& line) { traced.push_back(line); });
    const std::vector<ScriptEvent> events = levelPart(GV_TOUCH_SCRIPT);
    ASSERT_GT(events.size(), 1000u);
    start();
    // The script's first step comes 10 s after the thumbnail's tap: 5.5 s of loading screen
    // and its cross-fade, so about 4 s into the salon (its tools are in by 2.2 s).
    driver.advance(4);
    double clock = 0;
    for (const ScriptEvent& e : events) {
        if (e.time > clock) {
            driver.advance(e.time - clock);
            clock = e.time;
        }
        auto& dispatch = engine::EventDispatcher::shared();
        if (e.verb == "down") dispatch.touchBegan(0, e.at);
        if (e.verb == "move") dispatch.touchMoved(0, e.at);
        if (e.verb == "up") dispatch.touchEnded(0, e.at);
        driver.frames(1);
        clock += 1.0 / 60;
    }
    driver.advance(3);
    trace::setSink(nullptr);
    std::vector<std::string> expected;
    for (int step = 1; step <= 8; ++step) expected.push_back("step level 5 step " + std::to_string(step));
    expected.push_back("ending level 5");
    EXPECT_EQ(traced, expected);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
}

}  // namespace
