/*
 * Drives the director frame by frame through a test driver and checks when scenes swap, what runs
 * during a transition, how time stops, how window points map to design points, and what is
 * released afterwards. A scene goes to the director as an owning pointer, and the tests watch it
 * through a Probe filled in by makeScene. A replacement is just a request until a frame has run,
 * so the checks depend on how many frames come between the calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "action/action.h"
#include "audio/audio.h"
#include "input/events.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "testing/driver.h"

using namespace engine;

namespace {

// Holds plain pointers into a scene owned by the director, so they are good for use only until
// that scene is dropped.
struct Probe {
    Scene* scene = nullptr;
    Node* node = nullptr;
    int touches = 0;
};

// The touch listener keeps a reference to the probe, which must therefore outlive any touch that
// can reach the scene.
std::unique_ptr<Scene> makeScene(Probe& p) {
    auto scene = Scene::create();
    p.scene = scene.get();
    p.node = scene->addChild(Node::create());
    // The node fills the 768 x 1024 design space, so a tap anywhere on the screen hits it.
    p.node->setContentSize({768, 1024});
    addTouchListener(p.node, {.began = [&p](const Touch&) { ++p.touches; return true; }});
    return scene;
}

}  // namespace

TEST(Director, ReplaceTakesEffectAtTheEndOfTheFrame) {
    testkit::Driver driver;
    Probe a, b;
    Director::shared().runWithScene(makeScene(a));
    Director::shared().replaceScene(makeScene(b));
    EXPECT_EQ(Director::shared().runningScene(), a.scene);
    driver.frames(1);
    EXPECT_EQ(Director::shared().runningScene(), b.scene);
    driver.tap({10, 10});
    EXPECT_EQ(b.touches, 1);
}

TEST(Director, TransitionsTimeAndInput) {
    // Each kind of transition gets a fresh driver and fresh probes, so counts do not carry over.
    for (auto t : {Transition::fade(1.0), Transition::crossFade(1.0), Transition::tiledFadeFromTopRight(1.0)}) {
        testkit::Driver driver;
        Probe a, b;
        Director::shared().runWithScene(makeScene(a));
        int incomingTimer = 0;
        Director::shared().replaceScene(makeScene(b), t);
        // The incoming scene's timers run during the transition.
        Scheduler::shared().schedule(b.node, "t", [&](float) { ++incomingTimer; }, 0.5);
        driver.frames(1);
        EXPECT_TRUE(Director::shared().isInTransition());
        EXPECT_EQ(Director::shared().outgoingScene(), a.scene);
        driver.tap({10, 10});  // nobody hears it
        EXPECT_EQ(a.touches + b.touches, 0);
        // Stops just short of the transition's end, so that the single frame below is the one that
        // finishes it.
        driver.advance(1.0 - 3.0 / 60);
        EXPECT_TRUE(Director::shared().isInTransition());
        driver.frames(1);
        EXPECT_FALSE(Director::shared().isInTransition());
        // The 0.5 s timer has fired at 0.5 s and at 1.0 s.
        EXPECT_EQ(incomingTimer, 2);
        driver.tap({10, 10});
        EXPECT_EQ(b.touches, 1);
    }
}

TEST(Director, StoppedAnimationFreezesTimeAndEndIsReported) {
    testkit::Driver driver;
    Probe a;
    Director::shared().runWithScene(makeScene(a));
    runAction(a.node, moveBy(1, {60, 0}));
    Director::shared().stopAnimation();
    driver.advance(1);
    EXPECT_EQ(a.node->position().x, 0);
    Director::shared().startAnimation();
    // The stopped second did not count: half of the one-second move gives 30 of the 60 points.
    driver.advance(0.5);
    EXPECT_NEAR(a.node->position().x, 30, 1e-3);
    Director::shared().end();
    EXPECT_TRUE(Director::shared().hasEnded());
}

TEST(Director, ExactFitMapsTheWindowOntoTheDesignSpace) {
    testkit::Driver driver({540, 960});
    Director& d = Director::shared();
    EXPECT_EQ(d.windowSize(), (Size{768, 1024}));
    // Window y runs down and design y runs up, so the window's origin is the design space's top
    // left corner.
    const Vec2 topLeft = d.windowToDesign({0, 0});
    EXPECT_EQ(topLeft, Vec2(0, 1024));
    const Vec2 centre = d.windowToDesign({270, 480});
    // The axes scale separately: 270 * 768 / 540 = 384 and 480 * 1024 / 960 = 512.
    EXPECT_NEAR(centre.x, 384, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
}

TEST(Director, OldSceneIsReleased) {
    const long before = Node::liveCount();
    {
        // The driver lives inside the block because the last check needs the running scene to be
        // gone along with it.
        testkit::Driver driver;
        Probe a, b;
        Director::shared().runWithScene(makeScene(a));
        // This action has no end of its own, so the live count can reach zero only if dropping the
        // scene stops it.
        runAction(a.node, repeatForever(rotateBy(1, 10)));
        Director::shared().replaceScene(makeScene(b), Transition::crossFade(1));
        driver.advance(1.1);
        // What is left is the second scene and its one child.
        EXPECT_EQ(Node::liveCount(), before + 2);
        EXPECT_EQ(liveActionCount(), 0u);
        EXPECT_EQ(EventDispatcher::shared().listenerCount(), 1u);
    }
    EXPECT_EQ(Node::liveCount(), before);
}

namespace {

// Plays nothing; counts what it was asked to let go of.
class TrimCountingAudio final : public Audio {
public:
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    bool isMusicPlaying() const override { return false; }
    unsigned playEffect(const std::string&, bool) override { return 1; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    // Records the budget of each call in order, so the tests see both how often and with what
    // limit it was asked.
    void trimUnusedEffects(std::size_t keepBytes) override { trims.push_back(keepBytes); }

    std::vector<std::size_t> trims;
};

}  // namespace

// The sounds a gone scene decoded are let go, past a 4 MB budget, once the scene is
// dropped: at the end of its transition, not while it still shows.
TEST(Director, AFinishedSceneChangeTrimsTheDecodedSoundsToTheirBudget) {
    constexpr std::size_t kSoundBudgetBytes = 4u * 1024 * 1024;
    testkit::Driver driver;
    auto owned = std::make_unique<TrimCountingAudio>();
    // Moving the owning pointer leaves the object where it is, so this reference holds until the
    // audio is replaced at the end of the test.
    TrimCountingAudio& audio = *owned;
    setAudio(std::move(owned));
    Probe a, b, c;
    Director::shared().runWithScene(makeScene(a));
    driver.frames(2);
    EXPECT_TRUE(audio.trims.empty()) << "nothing has gone yet";

    Director::shared().replaceScene(makeScene(b), Transition::crossFade(1));
    driver.advance(0.5);
    EXPECT_TRUE(audio.trims.empty()) << "the outgoing scene still shows";
    // Now 1.1 s in total, past the one-second transition.
    driver.advance(0.6);
    EXPECT_EQ(audio.trims, std::vector<std::size_t>{kSoundBudgetBytes});

    // Without a transition the old scene goes within a single frame, which brings a second trim.
    Director::shared().replaceScene(makeScene(c));
    driver.frames(1);
    EXPECT_EQ(audio.trims, (std::vector<std::size_t>{kSoundBudgetBytes, kSoundBudgetBytes}));
    setAudio(nullptr);
}
