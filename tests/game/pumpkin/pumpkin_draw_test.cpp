// The pumpkin drawn with the real assets in a 540 x 960 offscreen window at the moments worth
// looking at, with the draw calls of a frame while each full list is open. With
// GV_SCREENSHOT_DIR set the frames are saved there as PNGs.
#include <cstdio>
#include <cstdlib>

#include "gfx/counters.h"
#include "gfx/screenshot.h"
#include "pumpkin_fixture.h"
#include "support/headless_gl.h"

namespace {

using namespace pumpkintest;

class PumpkinDraw : public PumpkinFixture {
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
    }
    // Draws a frame, saves it when asked, and gives its draw calls.
    int shoot(const std::string& name) {
        engine::Director::shared().draw(*gl->context);
        const int calls = engine::renderCounters().drawCalls;
        if (const char* dir = std::getenv("GV_SCREENSHOT_DIR")) {
            EXPECT_TRUE(engine::saveScreenshot(*gl->context, std::string(dir) + "/pumpkin_" + name + ".png"));
        }
        return calls;
    }

    inline static std::unique_ptr<gvtest::HeadlessGl> gl;
};

TEST_F(PumpkinDraw, ThePumpkinAtItsMoments) {
    start();
    driver.advance(kCategoriesInAfter);
    shoot("0_start");
    // A part of each category, most of them from low down their lists.
    constexpr int kChoices[5] = {7, 4, 10, 2, 9};
    for (int k = 1; k <= 5; ++k) {
        openCategory(k);
        const int calls = shoot(engine::log::format("%d_list_open", k));
        std::printf("draw calls with the list of category %d open: %d\n", k, calls);
        EXPECT_LE(calls, 30) << "category " << k;
        tapItem(k, kChoices[k - 1]);
        driver.advance(0.45);  // the burst under way
        shoot(engine::log::format("%d_chosen", k));
    }
    driver.advance(0.6);
    shoot("6_ending");
    driver.advance(3);
    shoot("7_finished");
    EXPECT_TRUE(view->nextButton()->isVisible());
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

}  // namespace
