// The hand-written touch script of level 9 (tools/touch-scripts/level9-minigames.txt), replayed
// from launch through the touch dispatch with a fixed seed: it must play the three games
// and end on the level select, with the steps the trace tells. And a script's hovers
// carrying a jigsaw piece in no-drag play.
#include "app/game_application.h"
#include "app/player_options.h"
#include "minigames/jigsaw/jigsaw_view10.h"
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

// No-drag play scripted by hand: a tap takes a piece, the pointer's hovers (no finger down)
// carry it, a tap puts it down.
using NoDragTouchScript = mgtest::MinigameFixture;
using engine::Vec2;

TEST_F(NoDragTouchScript, APieceTakenByATapFollowsTheHoversAndATapPutsItDown) {
    constexpr float kSquash = 0.7f;  // the jigsaw's layer, about the screen centre
    constexpr Vec2 kHomes[12] = {{209, 851}, {390, 823}, {566, 850}, {178, 669}, {390, 668}, {599, 668},
                                 {209, 484}, {388, 483}, {568, 484}, {178, 331}, {388, 302}, {600, 331}};
    constexpr Vec2 kFirstSlot{148, 60};
    playerOptions.noDrag = true;
    minigame::setFixedSeed(42);
    WhichMG_SubItm = 1;
    run(Jigsaw_View10::createScene());
    minigame::setFixedSeed(std::nullopt);
    auto* jigsaw = screen<Jigsaw_View10>();
    driver.advance(1.2);
    const int piece = jigsaw->pieceOrder()[0] + 1;
    const Vec2 home = kHomes[piece - 1];

    auto line = [&](double seconds, const char* verb, Vec2 layerPoint) {
        const Vec2 p = onScreen(layerPoint, kSquash);
        return engine::log::format("%.3f %s %.2f %.2f\n", seconds, verb, p.x, p.y);
    };
    std::string carry = line(0, "down", kFirstSlot) + line(0.1, "up", kFirstSlot);
    for (int i = 1; i <= 10; ++i) carry += line(0.1 + 0.05 * i, "hover", kFirstSlot + (home - kFirstSlot) * (i / 10.0f));
    const host::ParsedTouchScript carried = host::parseTouchScript(carry);
    ASSERT_EQ(carried.error, "");
    gvtest::replay(driver, carried.events);
    EXPECT_TRUE(jigsaw->isDragging());
    EXPECT_LT(jigsaw->dragPiece(piece)->position().distance(home), 0.5f) << "the piece rides on the pointer";

    const host::ParsedTouchScript putDown = host::parseTouchScript(line(0, "down", home) + line(0.1, "up", home));
    ASSERT_EQ(putDown.error, "");
    gvtest::replay(driver, putDown.events);
    driver.advance(0.7);
    EXPECT_FALSE(jigsaw->isDragging());
    EXPECT_EQ(jigsaw->placedCount(), 1);
}

}  // namespace
