#pragma once
// A suite fixture drawing on a headless window, with a frame of kFrameSide x kFrameSide
// pixels showing a design space of the same size, so one point is one pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "gfx/image.h"
#include "gfx/render_context.h"
#include "gfx/texture.h"
#include "support/headless_gl.h"

namespace engine {

inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace engine

namespace gvtest {

inline constexpr int kFrameSide = 128;

inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};
inline constexpr engine::Color4B kOpaqueWhite{255, 255, 255, 255};
inline constexpr engine::Color4B kBlackPixel{0, 0, 0, 255};

// Within `tolerance` on every channel: linear filtering and 8-bit rounding move values
// by a step or two.
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 3) {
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
inline engine::Color4B at(const engine::Image& image, int x, int y) { return image.at(x, image.height - 1 - y); }

// A solid image, straight alpha.
inline engine::TexturePtr solid(int width, int height, engine::Color4B color) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {color.r, color.g, color.b, color.a});
    return engine::Texture::fromPixels(width, height, px);
}

// One kFrameSide x kFrameSide window and context for the whole suite.
class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gl_ = std::make_unique<HeadlessGl>(headlessWindow(kFrameSide, kFrameSide)); }
    static void TearDownTestSuite() { gl_.reset(); }
    void SetUp() override { ASSERT_NE(gl_->context, nullptr) << "no headless GL context"; }

    engine::RenderContext& ctx() { return *gl_->context; }

    // Draws one frame cleared to `background` and returns it as read back.
    engine::Image frame(const std::function<void(engine::RenderContext&)>& draw,
                        engine::Color4F background = {0, 0, 0, 1}) {
        ctx().beginFrame(kFrameSide, kFrameSide, {float(kFrameSide), float(kFrameSide)});
        ctx().clear(background);
        draw(ctx());
        ctx().endFrame();
        return ctx().readPixels();
    }

    static inline std::unique_ptr<HeadlessGl> gl_;
};

}  // namespace gvtest
