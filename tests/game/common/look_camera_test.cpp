// The camera at a level's ending, without GL: where it comes out, when, and what a picture
// that cannot be made does (here no picture can be drawn at all).
#include <filesystem>

#include "app/levels.h"
#include "scene/label.h"
#include "look_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using namespace looktest;

Rect worldBox(const engine::Node* node) {
    const Rect box = node->boundingBox();
    const Vec2 a = node->parent()->convertToWorldSpace(box.origin);
    const Vec2 b = node->parent()->convertToWorldSpace({box.maxX(), box.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

TEST_F(LookTest, TheCameraComesOutWithTheNextButtonAndNotBefore) {
    LookFixture* view = start();
    ASSERT_NE(view->cameraButton(), nullptr);
    EXPECT_FALSE(view->cameraButton()->isVisible());
    driver.advance(1);
    tapLayer(cameraPlace());
    driver.advance(1);
    EXPECT_EQ(view->camera().picturesTried(), 0) << "a hidden camera took a picture";
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 0);

    view->finish();
    EXPECT_TRUE(view->cameraButton()->isVisible());
    EXPECT_TRUE(view->nextButton()->isVisible());
    EXPECT_EQ(view->cameraButton()->position(), cameraPlace());
    driver.advance(1);
    tapLayer(cameraPlace());
    EXPECT_EQ(view->camera().picturesTried(), 1);
}

// Every level from 1 to 8 has the camera beside its next-level button, clear of that
// button, of the menu button and of the banner along the top (the top 7.5 % of the
// screen, from y 947.2), and on the screen.
TEST_F(LookTest, EveryLevelsCameraStandsClearOfItsButtonsAndTheBanner) {
    for (int level = 1; level <= 8; ++level) {
        whichLevel = level;
        run(createLevelScene(level));
        driver.frames(2);
        const Activity* view = screen<Activity>();
        ASSERT_NE(view, nullptr) << level;
        ASSERT_NE(view->cameraButton(), nullptr) << level;
        const Rect camera = worldBox(view->cameraButton());
        EXPECT_GE(camera.size.width, 90) << level << ": a child's finger needs about 90 points";
        EXPECT_FALSE(overlap(camera, worldBox(view->nextButton()))) << level;
        EXPECT_FALSE(overlap(camera, worldBox(view->menuButton()))) << level;
        EXPECT_LT(camera.maxY(), 947.2f) << level;
        EXPECT_GE(camera.minX(), 0) << level;
        EXPECT_GE(camera.minY(), 0) << level;
    }
}

TEST_F(LookTest, APictureThatCannotBeDrawnIsSaidOnScreenAndCelebratesNothing) {
    installFullHost();
    LookFixture* view = start();
    view->finish();
    driver.advance(1);
    clearRecords();
    tapLayer(cameraPlace());

    EXPECT_FALSE(std::filesystem::exists(engine::Files::shared().writableDir() + "Look_Level3.png"));
    EXPECT_EQ(countHost("SaveImageToGallery"), 0);
    EXPECT_EQ(countAudio("effect Camera.mp3"), 0);
    ASSERT_NE(view->camera().message(), nullptr);
    EXPECT_EQ(view->camera().message()->string(), "The picture could not be saved.");
    EXPECT_TRUE(view->camera().message()->isVisible());
    // The buttons hidden for the picture are back.
    EXPECT_TRUE(view->cameraButton()->isVisible());
    EXPECT_TRUE(view->nextButton()->isVisible());
    EXPECT_TRUE(view->menuButton()->isVisible());
    EXPECT_TRUE(view->panel->isVisible());

    // The message goes after a while, and the camera can be tried again.
    driver.advance(3.1);
    EXPECT_EQ(view->camera().message(), nullptr);
    tapLayer(cameraPlace());
    EXPECT_EQ(view->camera().picturesTried(), 2);
}

}  // namespace
