// The spa played with a held finger, without one (no-drag) and mirrored for a left hand:
// the same touches complete the same steps.
#include <vector>

#include "hands_fixture.h"
#include "app/player_options.h"
#include "common/dragged_tool.h"
#include "common/effects.h"
#include "common/tool_panel.h"

namespace {

using namespace handstest;
namespace L = spa_layout;

constexpr float kMirror = 768;

Vec2 mirrored(Vec2 p) { return {kMirror - p.x, p.y}; }

class Hands : public HandsFixture {
protected:
    // The first cream is done once the jar is back and the shower is enabled.
    void expectFirstCreamDone() {
        EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
        EXPECT_EQ(spa->panelTool(1)->opacity(), L::kDimmed);
        driver.advance(0.7);  // the jar flies back, the shower opens on the next frame
        EXPECT_EQ(spa->toolStep(), 2);
        EXPECT_EQ(spa->panelTool(2)->opacity(), L::kEnabled);
    }
};

TEST_F(Hands, TheFirstCreamCompletesHeldAndWithoutAHeldFinger) {
    for (const bool noDrag : {false, true}) {
        SCOPED_TRACE(noDrag ? "no-drag" : "held");
        playerOptions.noDrag = noDrag;
        startAtFirstCream();
        const Vec2 grip = spa->panelTool(1)->position();
        if (noDrag) {
            tap(grip);
            ASSERT_EQ(spa->panelTool(1)->tag(), L::kHeldTag) << "the tap's lift keeps the tool in the hand";
            EXPECT_TRUE(spa->isCarryingTool());
            for (Vec2 p : rubPath(grip)) hover(p);
            EXPECT_FALSE(spa->isCarryingTool()) << "the finished step lets the tool go";
        } else {
            rubWithHeldFinger(grip);
        }
        expectFirstCreamDone();
        EXPECT_EQ(countAudio("effect PARTICLE1.mp3"), 1);
        clearRecords();
    }
}

TEST_F(Hands, NoDragLaterTouchesRubAndATapOnThePanelPutsTheToolBack) {
    playerOptions.noDrag = true;
    startAtFirstCream();
    tap(kFirstCreamRest);
    ASSERT_EQ(spa->panelTool(1)->tag(), L::kHeldTag);

    // A touch put down on the face and moved rubs, as a held drag's moves do; its lift
    // keeps the tool.
    const Vec2 onCheek = kCheckpoints[9] - kFirstCreamProbe;
    down(onCheek + Vec2{0, -30});
    for (int i = 1; i <= 10; ++i) move(onCheek + Vec2{0, -30.0f + 3 * i});
    up(onCheek);
    EXPECT_EQ(spa->checkpoint(10)->opacity(), 254);
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kHeldTag);
    const int rubbed = spa->stepCounter();

    tap({kFirstCreamRest.x + 200, 30});  // elsewhere on the panel
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
    EXPECT_FALSE(spa->isCarryingTool());
    EXPECT_EQ(spa->useTool(1)->position(), L::kParked);
    EXPECT_EQ(spa->stepCounter(), rubbed) << "progress stays with the panel";

    // Moving the pointer now carries nothing; the next tap picks the jar up again.
    hover(onCheek);
    EXPECT_EQ(spa->useTool(1)->position(), L::kParked);
    tap(kFirstCreamRest);
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kHeldTag);
    tap(kFirstCreamRest);  // on the tool's own place
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
}

TEST_F(Hands, NoDragKeepsTheLocksTheDimmedToolsAndTheHeldSounds) {
    playerOptions.noDrag = true;
    startAtFirstCream();
    tap(kShowerRest);  // dimmed: nothing
    EXPECT_EQ(spa->panelTool(2)->tag(), L::kFreeTag);
    EXPECT_FALSE(spa->isCarryingTool());

    playUntil(2);
    tap(kShowerRest);
    ASSERT_EQ(spa->panelTool(2)->tag(), L::kHeldTag);
    EXPECT_EQ(loopingEffects.count("Shower.mp3"), 1u);
    // The towel is dimmed while the shower rides along: a tap on it puts the shower back.
    tap(kTowelRest);
    EXPECT_EQ(spa->panelTool(2)->tag(), L::kFreeTag);
    EXPECT_EQ(spa->panelTool(3)->tag(), L::kFreeTag);
    EXPECT_TRUE(loopingEffects.empty()) << "the held sound stops when the tool goes back";

    tap(kShowerRest);
    engine::runAction(spa->background(), engine::delay(10));
    for (int i = 0; i < 100; ++i) hover({300.0f + (i % 2) * 20, 400});
    EXPECT_EQ(spa->faceMask(1)->opacity(), 255) << "the pointer's moves wait for the lock too";
    tap(kShowerRest);
    EXPECT_EQ(spa->panelTool(2)->tag(), L::kHeldTag) << "and so does the put-back";
}

TEST_F(Hands, NoDragTheExitPromptAndALostTouchPutTheToolBack) {
    playerOptions.noDrag = true;
    startAtFirstCream();
    tap(kFirstCreamRest);
    ASSERT_TRUE(spa->isCarryingTool());
    driver.back();
    EXPECT_FALSE(spa->isCarryingTool());
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
    driver.back();
    driver.advance(1);

    tap(kFirstCreamRest);
    ASSERT_TRUE(spa->isCarryingTool());
    down({300, 600});
    engine::EventDispatcher::shared().touchCancelled(0, world({300, 600}));
    driver.frames(1);
    EXPECT_FALSE(spa->isCarryingTool());
    EXPECT_EQ(spa->panelTool(1)->tag(), L::kFreeTag);
}

TEST_F(Hands, LeftHandedMirrorsThePanelNotTheFace) {
    playerOptions.leftHanded = true;
    start();
    // Waiting off the other edge: 1500 points left of the mirrored rest.
    EXPECT_EQ(spa->panelTool(1)->position(), (Vec2{607 - 1500, 81}));
    driver.advance(3.5);
    EXPECT_EQ(spa->panelTool(1)->position(), mirrored(kFirstCreamRest));
    EXPECT_EQ(spa->panelTool(1)->position(), (Vec2{607, 81}));
    EXPECT_EQ(spa->panelTool(2)->position(), mirrored(kShowerRest));
    EXPECT_EQ(spa->panelTool(3)->position(), mirrored(kTowelRest));
    EXPECT_EQ(spa->character()->position(), (Vec2{370, 632}));
    EXPECT_EQ(spa->checkpoint(1)->position(), (Vec2{341, 797}));
    EXPECT_FALSE(spa->panelTool(1)->isFlippedX()) << "images are not flipped";

    // The same rubbing, started from the mirrored jar, completes the step.
    const Vec2 grip = mirrored(kFirstCreamRest);
    rubWithHeldFinger(grip);
    expectFirstCreamDone();
}

TEST_F(Hands, LeftHandedPanelsLeaveByTheOtherEdgeAndHeldToolsSitOnTheOtherSide) {
    playerOptions.leftHanded = true;
    start();
    const PanelTool tools[] = {{"Spa_BottomTool_1.png", {100, 80}}};
    PanelMotion motion = L::kPanelMotion;
    motion.entryOffsetX = 1500;
    motion.exitX = -1000;
    ToolPanel panel(spa, tools, motion, 1);
    EXPECT_EQ(panel.tool(1)->position(), (Vec2{668 - 1500, 80}));
    const PanelEntry entering[] = {{1, 0}};
    panel.enter(entering);
    driver.advance(1.5);
    EXPECT_EQ(panel.tool(1)->position(), (Vec2{668, 80}));
    panel.enter({}, entering);
    driver.advance(1.1);
    EXPECT_EQ(panel.tool(1)->position(), (Vec2{768 + 1000, 80}));

    // A tool held 30 left of the finger is held 30 right of it; its image is not flipped,
    // so the probe keeps its place on the image: it moves as far as the image does.
    engine::Sprite* probe = addSprite(spa, "Dummy.png", {0, 0});
    engine::Sprite* held = addSprite(spa, "Spa_UseTool_1.png", {0, 0});
    DraggedTool dragged(probe, {100000, 100000});
    dragged.pickUp(held, {300, 400}, {{-30, -50}, {10, 20}, 1, nullptr});
    dragged.follow({300, 400});
    EXPECT_EQ(held->position(), (Vec2{330, 350}));
    EXPECT_EQ(probe->position(), (Vec2{370, 420}));
    EXPECT_FALSE(held->isFlippedX());
}

TEST(PlayerOptionOverrides, LieOverTheStoredChoicesAgainAfterAReload) {
    const PlayerOptionOverrides saved = playerOptionOverrides;
    playerOptionOverrides = {true, true, true};
    playerOptions = PlayerOptions{};  // as stored: dragging, right-handed, voices on
    applyPlayerOptionOverrides();
    EXPECT_TRUE(playerOptions.noDrag);
    EXPECT_TRUE(playerOptions.leftHanded);
    EXPECT_FALSE(playerOptions.praiseVoices);
    EXPECT_FALSE(playerOptions.toolNames);

    playerOptionOverrides = {};
    playerOptions = PlayerOptions{};
    applyPlayerOptionOverrides();  // no switches: the stored choices stand
    EXPECT_FALSE(playerOptions.noDrag);
    EXPECT_TRUE(playerOptions.toolNames);
    playerOptionOverrides = saved;
}

}  // namespace
