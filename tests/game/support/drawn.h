#pragma once
// A game fixture drawn with the real assets in the game's own offscreen window (540 x 960),
// one window for the whole suite. drawFrame draws the running scene and, with
// GV_SCREENSHOT_DIR set, saves the frame there, so the moments a test checks can be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gfx/counters.h"
#include "gfx/screenshot.h"
#include "sched/director.h"
#include "support/headless_gl.h"

namespace gvtest {

template <class Fixture>
class Drawn : public Fixture {
protected:
    static void SetUpTestSuite() {
        gl = std::make_unique<HeadlessGl>(headlessGameWindow());
        ASSERT_NE(gl->window, nullptr);
    }
    static void TearDownTestSuite() {
        engine::Director::shared().reset();
        gl.reset();
    }
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_NE(gl->context, nullptr);
        const engine::PixelSize drawable = gl->window->drawableSize();
        engine::Director::shared().setFrameSize({float(drawable.width), float(drawable.height)});
    }

    // Draws a frame and gives its draw calls; saves it as "<fileName>.png" when asked to.
    int drawFrame(const std::string& fileName) {
        engine::Director::shared().draw(*gl->context);
        const int calls = engine::renderCounters().drawCalls;
        if (const char* dir = std::getenv("GV_SCREENSHOT_DIR")) {
            EXPECT_TRUE(engine::saveScreenshot(*gl->context, std::string(dir) + "/" + fileName + ".png"));
        }
        return calls;
    }

    inline static std::unique_ptr<HeadlessGl> gl;
};

}  // namespace gvtest
