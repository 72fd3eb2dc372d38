// The hand-written touch script of level 9 (tools/touch-scripts/level9-minigames.txt), replayed
// from launch through the touch dispatch with a fixed seed: it must play the three games
// and end on the level select, with the steps the trace tells.
#include "app/game_application.h"
#include "base/random.h"
#include "common/trace.h"
#include "minigames/minigame_common.h"
#include "screens/level_select.h"
#include "../support/script_replay.h"
#include "minigame_fixture.h"

namespace {

// As --seed 9. The script does not depend on the seed (it sweeps the balloons' path and tries
// every home), so any seed plays it through; a fixed one makes a failure replay.
constexpr std::uint64_t kSeed = 9;

class Level9TouchScript : public mgtest::MinigameFixture {
protected:
    ~Level9TouchScript() override {
        trace::setSink(nullptr);
        minigame::setFixedSeed(std::nullopt);
    }
    GameApplication app;
};

TEST_F(Level9TouchScript, PlaysTheThreeGamesFromLaunch) {
    std::vector<std::string> traced;
    trace::setSink([&](const std::string& line) { traced.push_back(line); });
    engine::Random::shared().seed(kSeed);
    minigame::setFixedSeed(kSeed);
    installFullHost();
    host.adLoaded = true;
    app.applicationDidFinishLaunching();

    const std::vector<host::TimedEvent> events = gvtest::scriptEvents(GV_LEVEL9_SCRIPT);
    gvtest::replay(driver, events);
    driver.advance(2);
    EXPECT_GT(events.size(), 1000u);
    EXPECT_NE(screen<Level_Screen>(), nullptr);
    auto count = [&](const std::string& text) { return std::count(traced.begin(), traced.end(), text); };
    EXPECT_EQ(count("step level 9 step 12"), 1) << "the jigsaw's last piece";
    EXPECT_EQ(count("ending level 9"), 1);
    EXPECT_EQ(countAudio("effect Camera.mp3"), 1);
    EXPECT_GE(countAudio("effect Wrong_SFX_6.mp3"), 6) << "two balloon games to their end";
}

}  // namespace
