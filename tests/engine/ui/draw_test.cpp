// What a scroll view and a pressed button look like, on the offscreen GL driver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gfx/render_context.h"
#include "gfx/texture.h"
#include "gfx/texture_cache.h"
#include "platform/window.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "sched/director.h"
#include "testing/driver.h"
#include "ui/push_button.h"
#include "ui/scroll_view.h"

using namespace engine;

namespace {

// One point is one pixel: a 128 x 128 frame showing 128 x 128 points.
constexpr int kSide = 128;
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kWhite4{255, 255, 255, 255};

TexturePtr solid(int w, int h, Color4B c) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Texture::fromPixels(w, h, px);
}

bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

class UiDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.width = kSide;
        options.height = kSide;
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
    void SetUp() override {
        ASSERT_NE(context_, nullptr) << "no headless GL context";
        auto s = Scene::create();
        scene = s.get();
        Director::shared().runWithScene(std::move(s));
    }

    // Draws the running scene; the pixel whose centre is at (x + 0.5, y + 0.5), y up.
    Color4B pixelAt(int x, int y) {
        RenderContext& ctx = *context_;
        ctx.beginFrame(kSide, kSide, {float(kSide), float(kSide)});
        ctx.clear({0, 0, 0, 1});
        scene->visit(ctx, Affine::identity(), 255, kWhite);
        ctx.endFrame();
        const Image image = ctx.readPixels();
        return image.at(x, image.height - 1 - y);
    }

    testkit::Driver driver{{kSide, kSide}};
    Scene* scene = nullptr;
    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<RenderContext> context_;
};

TEST_F(UiDrawTest, AScrollViewShowsItsContentOnlyInsideTheView) {
    ScrollView* view = scene->addChild(ScrollView::create({40, 40}, ScrollDirection::Vertical));
    view->setPosition(20, 20);
    view->setInnerContainerSize({40, 100});
    Sprite* content = view->container()->addChild(Sprite::createWithTexture(solid(100, 100, kGreen)));
    content->setAnchorPoint({0, 0});
    content->setPosition(-30, -30);  // spills out of the view on every side
    Sprite* after = scene->addChild(Sprite::createWithTexture(solid(8, 8, kGreen)));
    after->setAnchorPoint({0, 0});
    after->setPosition(100, 100);  // drawn after the view: its clip must be gone

    EXPECT_TRUE(near(pixelAt(21, 21), kGreen));
    EXPECT_TRUE(near(pixelAt(59, 59), kGreen));
    EXPECT_TRUE(near(pixelAt(19, 30), kBlack));
    EXPECT_TRUE(near(pixelAt(30, 61), kBlack));
    EXPECT_TRUE(near(pixelAt(61, 30), kBlack));
    EXPECT_TRUE(near(pixelAt(104, 104), kGreen));
}

TEST_F(UiDrawTest, AScrollBarIsDrawnOnlyWhenSwitchedOnAndFollowsTheOffset) {
    ScrollView* view = scene->addChild(ScrollView::create({40, 80}, ScrollDirection::Vertical));
    view->setPosition(20, 20);
    view->setInnerContainerSize({40, 160});  // the bar is half the view long
    Sprite* content = view->container()->addChild(Sprite::createWithTexture(solid(40, 160, kWhite4)));
    content->setAnchorPoint({0, 0});
    const int barX = 20 + 40 - 5;  // inside the bar along the right edge

    EXPECT_TRUE(near(pixelAt(barX, 30), kWhite4));
    view->setScrollBarEnabled(true);
    // At the bottom end the bar sits at the bottom of the view.
    EXPECT_LT(pixelAt(barX, 30).r, 230);
    EXPECT_TRUE(near(pixelAt(barX, 90), kWhite4));
    view->scrollToTop();
    EXPECT_TRUE(near(pixelAt(barX, 30), kWhite4));
    EXPECT_LT(pixelAt(barX, 90).r, 230);
    EXPECT_TRUE(near(pixelAt(30, 90), kWhite4));  // the content beside it is untouched
}

TEST_F(UiDrawTest, APressedButtonIsDrawnALittleDarker) {
    PushButton* button = scene->addChild(std::make_unique<PushButton>());
    button->setTexture(solid(40, 40, kWhite4));
    button->setPosition(64, 64);
    const Color4B idle = pixelAt(64, 64);
    EXPECT_TRUE(near(idle, kWhite4));
    // The driver's design space is 768 x 1024 over the 128-pixel frame: aim by the node.
    driver.touchDown(testkit::Driver::worldCenter(button));
    ASSERT_TRUE(button->isPressed());
    const Color4B pressed = pixelAt(64, 64);
    EXPECT_LT(pressed.r, 230);
    EXPECT_GT(pressed.r, 150);
    EXPECT_EQ(pressed.a, 255);
    driver.touchUp(testkit::Driver::worldCenter(button));
    EXPECT_TRUE(near(pixelAt(64, 64), kWhite4));
}

}  // namespace
