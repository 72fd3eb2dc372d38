// The spa drawn with the real assets in a 540 x 960 offscreen window while the autoplay
// plays it, stopping at the moments worth looking at. With GV_SCREENSHOT_DIR set the
// frames are saved there as PNGs.
#include <cstdlib>
#include <functional>

#include "gfx/render_context.h"
#include "gfx/screenshot.h"
#include "gfx/texture_cache.h"
#include "platform/window.h"
#include "spa_fixture.h"

namespace {

using namespace spatest;

class SpaDraw : public SpaFixture {
protected:
    static void SetUpTestSuite() {
        engine::WindowOptions options;
        options.headless = true;
        options.vsync = false;
        window = engine::Window::open(options).release();
        ASSERT_NE(window, nullptr);
        window->makeCurrent();
        ctx = engine::RenderContext::create().release();
    }
    static void TearDownTestSuite() {
        engine::Director::shared().reset();
        engine::TextureCache::shared().clear();
        delete ctx;
        delete window;
    }
    void SetUp() override {
        ASSERT_NE(ctx, nullptr);
        const engine::PixelSize drawable = window->drawableSize();
        engine::Director::shared().setFrameSize({float(drawable.width), float(drawable.height)});
    }

    void shoot(const std::string& name) {
        engine::Director::shared().draw(*ctx);
        if (const char* dir = std::getenv("GV_SCREENSHOT_DIR")) {
            EXPECT_TRUE(engine::saveScreenshot(*ctx, std::string(dir) + "/spa_" + name + ".png"));
        }
        shots.push_back(name);
    }

    struct Moment {
        std::string name;
        std::function<bool()> reached;
        std::function<void()> check;
    };

    // Plays the whole level, taking each shot the first frame its moment holds.
    void playShooting(std::vector<Moment> moments) {
        autoplay::GesturePlan plan;
        autoplay::LevelRun levelRun{1, plan};
        autoplay::playSpa(levelRun);
        std::vector<autoplay::Event> events;
        std::size_t next = 0;
        for (int frame = 0; frame < 200 * 60 && next < moments.size(); ++frame) {
            if (moments[next].reached()) {
                shoot(moments[next].name);
                if (moments[next].check) moments[next].check();
                ++next;
                continue;
            }
            events.clear();
            plan.nextFrame(events);
            feed(events);
            driver.frames(1);
        }
    }

    bool ready3rdTool() const { return spa->panelTool(3)->position().distance(SpaView::restPosition(3)) < 0.5f; }

    inline static engine::Window* window = nullptr;
    inline static engine::RenderContext* ctx = nullptr;
    std::vector<std::string> shots;
};

TEST_F(SpaDraw, TheSpaAtItsMoments) {
    start();
    // The first group has arrived and the cream pulses, untouched.
    for (int frame = 0; frame < 600 && !(ready(1) && ready3rdTool()); ++frame) driver.frames(1);
    shoot("1_start");
    playShooting({
        {"2_mid_cream", [&] { return spa->toolStep() == 1 && spa->stepCounter() >= 12; },
         [&] {
             // Where the sponge went, the snapshot is gone and the mask shows through;
             // elsewhere on the face the canvas still shows the face as it was.
             const engine::Image pixels = spa->maskCanvas()->readPixels();
             ASSERT_FALSE(pixels.empty());
             auto alphaAt = [&](Vec2 p) { return pixels.at(int(p.x), pixels.height - 1 - int(p.y)).a; };
             EXPECT_EQ(alphaAt(spa->useTool(1)->position()), 0);
             EXPECT_EQ(alphaAt({370, 900}), 0);  // above the head: nothing was drawn there
             int covered = 0;
             for (int k = 1; k <= 27; ++k) covered += spa->checkpoint(k)->opacity() == 255 ? 1 : 0;
             EXPECT_GT(covered, 0);
             EXPECT_TRUE(spa->faceMask(1)->isVisible());
             EXPECT_EQ(alphaAt(spa->character()->position()), 255);
         }},
        {"3_after_tweezers", [&] { return ready(8); }, nullptr},
        {"4_eye_pads", [&] { return spa->eyePad(2)->isVisible() && spa->eyePad(1)->isVisible(); }, nullptr},
        {"5_eye_covers", [&] { return spa->eyeCover(2)->isVisible() && spa->eyeCover(1)->isVisible(); }, nullptr},
        {"6_celebration",
         [&] { return spa->nextButton()->isVisible() && spa->finalStars()->particleCount() > 40; }, nullptr},
    });
    EXPECT_EQ(shots.size(), 6u) << ::testing::PrintToString(shots);
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

}  // namespace
