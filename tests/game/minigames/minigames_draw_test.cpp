// The hub and the three games drawn with the real assets in a 540 x 960 offscreen window,
// at the moments worth looking at. With GV_SCREENSHOT_DIR set the frames are saved there
// as PNGs.
#include <cstdlib>

#include "action/action.h"
#include "gfx/screenshot.h"
#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/hub/minigame_sub_level_screen.h"
#include "minigames/minigame_common.h"
#include "support/headless_gl.h"
#include "minigame_fixture.h"

namespace {

using engine::Vec2;

class MinigamesDraw : public mgtest::MinigameFixture {
protected:
    static void SetUpTestSuite() {
        gl = std::make_unique<gvtest::HeadlessGl>(gvtest::headlessGameWindow());
        ASSERT_NE(gl->window, nullptr);
    }
    static void TearDownTestSuite() {
        engine::Director::shared().reset();
        gl.reset();
    }
    void SetUp() override {
        ASSERT_NE(gl->context, nullptr);
        const engine::PixelSize drawable = gl->window->drawableSize();
        engine::Director::shared().setFrameSize({float(drawable.width), float(drawable.height)});
        minigame::setFixedSeed(5);
    }
    void TearDown() override { minigame::setFixedSeed(std::nullopt); }

    void shoot(const std::string& name) {
        engine::Director::shared().draw(*gl->context);
        if (const char* dir = std::getenv("GV_SCREENSHOT_DIR")) {
            EXPECT_TRUE(engine::saveScreenshot(*gl->context, std::string(dir) + "/minigames_" + name + ".png"));
        }
    }

    inline static std::unique_ptr<gvtest::HeadlessGl> gl;
};

TEST_F(MinigamesDraw, TheHubWithALockedGameAndItsOffer) {
    setGameOpen(1, false);
    run(Minigame_MainLevelScreen::createScene());
    driver.advance(2.5);
    shoot("hub_locked");
    tapLayer({204, 581}, 0.8f);
    driver.advance(0.5);
    shoot("hub_video_offer");
}

TEST_F(MinigamesDraw, ThePictureChoices) {
    for (int game : {1, 3}) {
        WhichMinigame = game;
        run(Minigame_SubLevelScreen::createScene());
        driver.advance(2.5);
        shoot(engine::log::format("pictures_%d", game));
    }
}

TEST_F(MinigamesDraw, BalloonsRisingWithABadOneAndTheGameOver) {
    run(Minigame_BallonView::createScene());
    auto* game = screen<Minigame_BallonView>();
    driver.advance(2);
    bool badSeen = false;
    for (int i = 0; i < 12 || !badSeen; ++i) {
        game->BallonAction();
        badSeen = badSeen || game->liveBalloons().back().bad;
        driver.advance(1.6);
    }
    shoot("balloons_rising");
    int popped = 0;
    while (game->livesLost() < 3 && popped < 100) {
        game->BallonAction();
        const auto& b = game->liveBalloons().back();
        engine::stopAllActions(b.node);
        b.node->setPosition(384, 500);
        tapLayer({384, 610}, 0.8f);
        driver.advance(0.7);
        ++popped;
    }
    driver.advance(1.5);
    shoot("balloons_game_over");
}

}  // namespace
