#pragma once
// A headless window and its render context, for drawing without a screen.

#include <memory>

#include "gfx/render_context.h"
#include "gfx/texture_cache.h"
#include "platform/window.h"

namespace gvtest {

// A fixed-size offscreen window of `width` x `height` points, one pixel each.
inline engine::WindowOptions headlessWindow(int width, int height) {
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.resizable = false;
    options.highDpi = false;
    options.vsync = false;
    options.headless = true;
    return options;
}

// The game's own window, at its default size, offscreen and without vsync.
inline engine::WindowOptions headlessGameWindow() {
    engine::WindowOptions options;
    options.headless = true;
    options.vsync = false;
    return options;
}

// A window and its render context, current on this thread; `context` is null when no
// GL is to be had. The texture cache is emptied before the context goes.
struct HeadlessGl {
    explicit HeadlessGl(const engine::WindowOptions& options) : window(engine::Window::open(options)) {
        if (!window) return;
        window->makeCurrent();
        context = engine::RenderContext::create();
    }
    ~HeadlessGl() {
        engine::TextureCache::shared().clear();
        context.reset();
        window.reset();
    }
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderContext> context;
};

}  // namespace gvtest
