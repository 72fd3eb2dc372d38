// A child who opens and closes an activity's exit prompt again and again, within one
// visit: the scene must not grow with every opening.

#include <gtest/gtest.h>

#include <memory>

#include "app/game_state.h"
#include "common/hand_indication.h"
#include "input/events.h"
#include "platform/host_calls.h"
#include "scene/scene.h"
#include "sched/director.h"
#include "testing/driver.h"

namespace {

TEST(ExitPromptToggles, LeaveTheSceneAsLargeAsTheFirstOpeningDid) {
    constexpr int kToggles = 200;
    engine::testkit::Driver driver;
    engine::HostCalls::shared().clear();
    resetGameState();
    auto scene = engine::Scene::create();
    Hand_Indication* overlay = scene->addChild(Hand_Indication::create());
    engine::Director::shared().runWithScene(std::move(scene));
    driver.frames(1);

    const auto openAndClose = [&] {
        overlay->ToggleExitPrompt();
        driver.advance(0.5);
        overlay->ToggleExitPrompt();
        driver.advance(0.5);
    };
    openAndClose();
    const long nodes = engine::Node::liveCount();
    const std::size_t listeners = engine::EventDispatcher::shared().listenerCount();
    for (int n = 1; n < kToggles; ++n) openAndClose();
    EXPECT_EQ(engine::Node::liveCount(), nodes);
    EXPECT_EQ(engine::EventDispatcher::shared().listenerCount(), listeners);
    engine::Director::shared().reset();
}

}  // namespace
