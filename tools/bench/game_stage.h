#pragma once
// What the benchmarks that play the game's screens stand on: the game's window (540 x 960,
// headless, no vsync), its render context, a driver, the built assets, and the game state
// as a launch leaves it.
#include <memory>
#include <optional>

#include "app/game_state.h"
#include "gfx/render_context.h"
#include "platform/files.h"
#include "platform/window.h"
#include "sched/director.h"
#include "testing/driver.h"

struct GameStage {
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    // False when no GL is to be had.
    bool open() {
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.resizable = false;
        options.highDpi = false;
        options.vsync = false;
        options.headless = true;
        window = engine::Window::open(options);
        if (!window) return false;
        window->makeCurrent();
        context = engine::RenderContext::create();
        if (!context) return false;
        driver.emplace(engine::Size{kWidth, kHeight});
        engine::Director::shared().setFrameSize({kWidth, kHeight});
        engine::Files::shared().setAssetRoots({GV_BENCH_ASSETS});
        resetGameState();
        isIphone5 = true;
        i5Width = 130;
        return true;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderContext> context;
    std::optional<engine::testkit::Driver> driver;
};
