// tools/touch-scripts/level5-nailsalon.txt, written from the level's own numbers, played against
// the nail salon from its first step: both passes, every step, and the next-level button.
#include "nailsalon_fixture.h"
#include "common/trace.h"
#include "../support/script_replay.h"
#include "screens/loading_screen.h"

namespace {

using namespace nailsalontest;

class NailSalonScript : public NailSalonFixture {};

TEST_F(NailSalonScript, TheHandWrittenScriptPlaysTheLevelToItsEnd) {
    std::vector<std::string> traced;
    trace::setSink([&](const std::string& line) { traced.push_back(line); });
    const std::vector<host::TimedEvent> events = gvtest::scriptEvents(GV_TOUCH_SCRIPT, "# Step 1");
    ASSERT_GT(events.size(), 1000u);
    start();
    // The script's first step comes 10 s after the thumbnail's tap: 5.5 s of loading screen
    // and its cross-fade, so about 4 s into the salon (its tools are in by 2.2 s).
    driver.advance(4);
    gvtest::replay(driver, events, events.front().seconds);
    driver.advance(3);
    trace::setSink(nullptr);
    std::vector<std::string> expected;
    for (int step = 1; step <= 8; ++step) expected.push_back("step level 5 step " + std::to_string(step));
    expected.push_back("ending level 5");
    EXPECT_EQ(traced, expected);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
}

}  // namespace
