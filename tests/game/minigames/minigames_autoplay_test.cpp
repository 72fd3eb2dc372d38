// The mini-games' autoplay from the hub: all three games through the touch dispatch, back
// to the hub, whose back button is the way out.
#include <cstdio>
#include <set>

#include "autoplay/gesture_plan.h"
#include "autoplay/minigames_autoplay.h"
#include "minigames/minigame_common.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "screens/level_select.h"
#include "minigame_fixture.h"

namespace {

class MinigamesAutoplayTest : public mgtest::MinigameFixture {
protected:
    // Pins the shuffle, so every run of this test meets the same jigsaw order.
    MinigamesAutoplayTest() { minigame::setFixedSeed(3); }
    ~MinigamesAutoplayTest() override { minigame::setFixedSeed(std::nullopt); }

};

TEST_F(MinigamesAutoplayTest, PlaysTheBalloonsTheColouringAndTheJigsawBackToTheHub) {
    installFullHost();
    whichLevel = 9;
    isMainScreen = 1;  // as after a launch, so the loading screen opens the level
    run(Minigame_MainLevelScreen::createScene());
    autoplay::GesturePlan plan;
    autoplay::LevelRun levelRun{9, plan};
    autoplay::playMinigames(levelRun);
    std::vector<autoplay::Event> events;
    std::set<int> steps;
    int frame = 0;
    // The limit is 24000 frames, 400 s at 60 frames a second, so a stalled run still ends. A
    // reported failure or an emptied plan stops it sooner, and the checks below tell these endings
    // apart.
    for (; frame < 400 * 60 && !levelRun.endingReached && levelRun.failure.empty() && !plan.empty(); ++frame) {
        events.clear();
        plan.nextFrame(events);
        feed(events);
        driver.frames(1);
        // Sampled after every frame, because the step moves on and only this set can show
        // afterwards which stages were passed through.
        steps.insert(autoplay::minigameStep());
    }
    EXPECT_EQ(levelRun.failure, "");
    EXPECT_TRUE(levelRun.endingReached);
    EXPECT_NE(screen<Minigame_MainLevelScreen>(), nullptr);
    // Asserted rather than expected, since the next line calls it.
    ASSERT_TRUE(levelRun.exits.nextLevel);
    EXPECT_TRUE(levelRun.exits.nextLevel().has_value()) << "the hub's back button, the way back";
    EXPECT_TRUE(steps.contains(13)) << "the balloon game's third life lost";
    EXPECT_TRUE(steps.contains(20)) << "the colouring";
    EXPECT_TRUE(steps.contains(42)) << "the jigsaw's twelfth piece";
    EXPECT_EQ(countAudio("effect RemoveItemsSFX.mp3"), 1) << "the colouring was cleared once";
    EXPECT_EQ(countAudio("effect Camera.mp3"), 1) << "and saved";
    // Three lives lost in each of two balloon games make 6, the least that can be heard.
    EXPECT_GE(countAudio("effect Wrong_SFX_6.mp3"), 6) << "two balloon games to their end";
    std::printf("played in %.1f s of virtual time\n", frame / 60.0);
}

}  // namespace
