// What a scroll view and a pressed button look like, on the offscreen GL driver.

#include <gtest/gtest.h>

#include "scene/scene.h"
#include "scene/sprite.h"
#include "sched/director.h"
#include "support/gl_fixture.h"
#include "testing/driver.h"
#include "ui/push_button.h"
#include "ui/scroll_view.h"

using namespace engine;
using namespace gvtest;

namespace {

class UiDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        auto s = Scene::create();
        scene = s.get();
        Director::shared().runWithScene(std::move(s));
    }

    // Draws the running scene; the pixel whose centre is at (x + 0.5, y + 0.5), y up.
    Color4B pixelAt(int x, int y) {
        return at(frame([&](RenderContext& c) { scene->visit(c, Affine::identity(), 255, kWhite); }), x, y);
    }

    testkit::Driver driver{{kFrameSide, kFrameSide}};
    Scene* scene = nullptr;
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
    EXPECT_TRUE(near(pixelAt(19, 30), kBlackPixel));
    EXPECT_TRUE(near(pixelAt(30, 61), kBlackPixel));
    EXPECT_TRUE(near(pixelAt(61, 30), kBlackPixel));
    EXPECT_TRUE(near(pixelAt(104, 104), kGreen));
}

TEST_F(UiDrawTest, AScrollBarIsDrawnOnlyWhenSwitchedOnAndFollowsTheOffset) {
    ScrollView* view = scene->addChild(ScrollView::create({40, 80}, ScrollDirection::Vertical));
    view->setPosition(20, 20);
    view->setInnerContainerSize({40, 160});  // the bar is half the view long
    Sprite* content = view->container()->addChild(Sprite::createWithTexture(solid(40, 160, kOpaqueWhite)));
    content->setAnchorPoint({0, 0});
    const int barX = 20 + 40 - 5;  // inside the bar along the right edge

    EXPECT_TRUE(near(pixelAt(barX, 30), kOpaqueWhite));
    view->setScrollBarEnabled(true);
    // At the bottom end the bar sits at the bottom of the view.
    EXPECT_LT(pixelAt(barX, 30).r, 230);
    EXPECT_TRUE(near(pixelAt(barX, 90), kOpaqueWhite));
    view->scrollToTop();
    EXPECT_TRUE(near(pixelAt(barX, 30), kOpaqueWhite));
    EXPECT_LT(pixelAt(barX, 90).r, 230);
    EXPECT_TRUE(near(pixelAt(30, 90), kOpaqueWhite));  // the content beside it is untouched
}

TEST_F(UiDrawTest, APressedButtonIsDrawnALittleDarker) {
    PushButton* button = scene->addChild(std::make_unique<PushButton>());
    button->setTexture(solid(40, 40, kOpaqueWhite));
    button->setPosition(64, 64);
    const Color4B idle = pixelAt(64, 64);
    EXPECT_TRUE(near(idle, kOpaqueWhite));
    // The driver's design space is 768 x 1024 over the 128-pixel frame: aim by the node.
    driver.touchDown(testkit::Driver::worldCenter(button));
    ASSERT_TRUE(button->isPressed());
    const Color4B pressed = pixelAt(64, 64);
    EXPECT_LT(pressed.r, 230);
    EXPECT_GT(pressed.r, 150);
    EXPECT_EQ(pressed.a, 255);
    driver.touchUp(testkit::Driver::worldCenter(button));
    EXPECT_TRUE(near(pixelAt(64, 64), kOpaqueWhite));
}

}  // namespace
