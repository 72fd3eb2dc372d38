#pragma once
// A headless window and renderer shared by the drawing tests of one program, with a
// frame of kFrameSide x kFrameSide pixels showing a design space of the same size, so
// one point is one pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "gfx/image.h"
#include "gfx/render_context.h"
#include "gfx/texture.h"
#include "gfx/texture_cache.h"
#include "platform/window.h"

namespace engine {

inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace testgl {

inline constexpr int kFrameSide = 128;

// Within `tolerance` on every channel: linear filtering and 8-bit rounding move values
// by a step or two.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3) {
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (int v : d) {
        if (std::abs(v) > tolerance) {
            ::testing::Message m;
            m << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
              << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
              << int(expected.a) << ")";
            return ::testing::AssertionFailure() << m;
        }
    }
    return ::testing::AssertionSuccess();
}

// The pixel whose centre is at design point (x + 0.5, y + 0.5), y up.
inline Color4B at(const Image& image, int x, int y) { return image.at(x, image.height - 1 - y); }

// A solid image, straight alpha.
inline TexturePtr solid(int width, int height, Color4B color) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {color.r, color.g, color.b, color.a});
    return Texture::fromPixels(width, height, px);
}

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.width = kFrameSide;
        options.height = kFrameSide;
        options.resizable = false;
        options.highDpi = false;
        options.vsync = false;
        options.headless = true;
        window_ = Window::open(options);
        if (window_) context_ = RenderContext::create();
    }
    static void TearDownTestSuite() {
        TextureCache::shared().clear();
        context_.reset();
        window_.reset();
    }
    void SetUp() override { ASSERT_NE(context_, nullptr) << "no headless GL context"; }

    RenderContext& ctx() { return *context_; }

    // Draws one frame cleared to `background` and returns it as read back.
    Image frame(const std::function<void(RenderContext&)>& draw, Color4F background = {0, 0, 0, 1}) {
        ctx().beginFrame(kFrameSide, kFrameSide, {float(kFrameSide), float(kFrameSide)});
        ctx().clear(background);
        draw(ctx());
        ctx().endFrame();
        return ctx().readPixels();
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<RenderContext> context_;
};

}  // namespace testgl
}  // namespace engine
