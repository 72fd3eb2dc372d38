// tools/touch-scripts/level2-backspa.txt, written from the level's own numbers, played against
// the back spa from its first step: every step completes and the next-level button leads on.
#include "backspa_fixture.h"
#include "common/trace.h"
#include "../support/script_replay.h"
#include "screens/loading_screen.h"

namespace {

using namespace backspatest;

class BackSpaScript : public BackSpaFixture {};

TEST_F(BackSpaScript, TheHandWrittenScriptPlaysTheLevelToItsEnd) {
    std::vector<std::string> traced;
    trace::setSink([&](const std::string& line) { traced.push_back(line); });
    const std::vector<host::TimedEvent> events = gvtest::scriptEvents(GV_TOUCH_SCRIPT, "# Step 1");
    ASSERT_GT(events.size(), 1000u);
    start();
    gvtest::replay(driver, events, events.front().seconds);
    driver.advance(3);
    trace::setSink(nullptr);
    std::vector<std::string> expected;
    for (int step = 1; step <= 7; ++step) expected.push_back("step level 2 step " + std::to_string(step));
    expected.push_back("ending level 2");
    EXPECT_EQ(traced, expected);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
}

}  // namespace
