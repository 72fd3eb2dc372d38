// Actions on image sprites and bar progress nodes: flips, frame animations and progress.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "action/sprite_actions.h"
#include "gfx/image.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "scene/progress_bar.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "sched/director.h"
#include "support/temp_folder.h"
#include "testing/driver.h"

using namespace engine;

namespace {

struct Frame {
    const char* name;
    int width;
};
// Each frame a different width, so the content size tells which one is shown.
constexpr Frame kFrames[] = {{"Base.png", 10}, {"Anim_1.png", 11}, {"Anim_2.png", 12}, {"Anim_3.png", 13},
                             {"Bar.png", 200}};

// Gives each test real PNG files on disk and a running scene with a sprite, a bar and a plain
// node. The three node pointers do not own anything: the nodes belong to the scene handed to the
// director.
class SpriteActions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(assets_.path().empty());
        for (const Frame& f : kFrames) ASSERT_TRUE(savePng(Image(f.width, 20), assets_ / f.name));
        Files::shared().setAssetRoots({assets_.path()});
        // The cache is shared by the whole process, so a texture left under the same name by an
        // earlier test must not stand in for the file just written.
        TextureCache::shared().clear();

        auto scene = Scene::create();
        // The pointers are taken here because the scene is moved away below.
        sprite = scene->addChild(Sprite::create("Base.png"));
        bar = scene->addChild(ProgressBar::create("Bar.png"));
        plain = scene->addChild(Node::create());
        Director::shared().runWithScene(std::move(scene));
    }
    void TearDown() override {
        TextureCache::shared().clear();
    }

    testkit::Driver driver;
    Sprite* sprite = nullptr;
    ProgressBar* bar = nullptr;
    Node* plain = nullptr;

private:
    gvtest::TempFolder assets_;
};

const std::vector<std::string> kThree = {"Anim_1.png", "Anim_2.png", "Anim_3.png"};

// The images shown at the end of each frame, until the sprite runs no action.
std::vector<std::string> shownEachFrame(testkit::Driver& d, Sprite* s, int limit = 200) {
    std::vector<std::string> out;
    // The limit ends the loop for an action that never finishes; a test then fails on the size
    // instead of hanging.
    while (isRunningAnyAction(s) && static_cast<int>(out.size()) < limit) {
        d.frames(1);
        // Read after the frame has run, so entry 0 is what frame 1 shows.
        out.push_back(s->imageName());
    }
    return out;
}

TEST_F(SpriteActions, FlipsTakeEffectOnTheirFrame) {
    runAction(sprite, sequence(flipX(true), flipY(true)));
    // Starting an action changes nothing by itself; both flips then happen within the first frame.
    EXPECT_FALSE(sprite->isFlippedX());
    driver.frames(1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    runAction(sprite, sequence(delay(0.5), flipX(false)));
    // At 60 frames a second the delay lasts 30 frames, so the flip is still there after 29 and
    // goes on the next one.
    driver.frames(29);
    EXPECT_TRUE(sprite->isFlippedX());
    driver.frames(1);
    EXPECT_FALSE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
}

TEST_F(SpriteActions, AnAnimationShowsEachFrameForItsTimeAndKeepsTheLast) {
    runAction(sprite, animate(kThree, 0.2));
    const std::vector<std::string> shown = shownEachFrame(driver, sprite);
    // 0.2 s is 12 frames: frames 1 to 11 show the first image, 12 to 23 the second, 24 on
    // the third; the action ends on frame 36.
    ASSERT_EQ(shown.size(), 36u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::size_t frame = i + 1;
        // Frame 11 gives index 0, frame 12 gives 1 and frame 24 gives 2; frame 36 would give 3, so
        // the cap keeps it on the last image.
        EXPECT_EQ(shown[i], kThree[std::min<std::size_t>(frame / 12, 2)]) << "frame " << frame;
    }
    EXPECT_EQ(sprite->contentSize(), (Size{13, 20}));
}

TEST_F(SpriteActions, RestoringAnAnimationPutsBackTheImageItStartedFrom) {
    runAction(sprite, animate(kThree, 0.1, /*restoreOriginal=*/true));
    const std::vector<std::string> shown = shownEachFrame(driver, sprite);
    // Three images of 0.1 s take 18 frames. Index 16 is frame 17, the last to show the third
    // image; frame 18 already has the original back.
    ASSERT_EQ(shown.size(), 18u);
    EXPECT_EQ(shown[16], "Anim_3.png");
    EXPECT_EQ(shown.back(), "Base.png");
    EXPECT_EQ(sprite->contentSize(), (Size{10, 20}));
}

TEST_F(SpriteActions, ARepeatedAnimationLoopsWithoutDrift) {
    runAction(sprite, repeatForever(animate({"Anim_1.png", "Anim_2.png"}, 0.2)));
    // Every 24 frames the loop starts over; frame 12 of each pass switches to the second.
    for (int pass = 0; pass < 5; ++pass) {
        // 11 + 1 + 12 frames make up one pass of 24, so an error of one frame in a pass would show
        // in a later one.
        driver.frames(11);
        EXPECT_EQ(sprite->imageName(), "Anim_1.png") << "pass " << pass;
        driver.frames(1);
        EXPECT_EQ(sprite->imageName(), "Anim_2.png") << "pass " << pass;
        driver.frames(12);
    }
}

TEST_F(SpriteActions, ProgressGoesFromTheCurrentOrAGivenValue) {
    bar->setPercentage(20);
    // Starts from the 20 set above, so half way is 20 + 80 / 2 = 60.
    runAction(bar, progressTo(1.0, 100));
    driver.frames(30);
    EXPECT_NEAR(bar->percentage(), 60, 0.01);
    driver.frames(30);
    EXPECT_FLOAT_EQ(bar->percentage(), 100);
    EXPECT_FALSE(isRunningAnyAction(bar));

    // The bar stands at 100 here, yet the action begins at its own 0 and is at 25 after half of
    // its 30 frames.
    runAction(bar, progressFromTo(0.5, 0, 50));
    driver.frames(15);
    EXPECT_NEAR(bar->percentage(), 25, 0.01);
    driver.frames(15);
    EXPECT_FLOAT_EQ(bar->percentage(), 50);
}

TEST_F(SpriteActions, DoNothingOnOtherNodesAndKeepTheirTime) {
    const Vec2 before = plain->position();
    runAction(plain, sequence(flipX(true), animate(kThree, 0.1), progressTo(0.5, 100)));
    // A bar has a sprite inside it; an animation run on the bar must leave that sprite's image
    // alone.
    runAction(bar, animate(kThree, 0.1));
    // The instant shares its frame with what follows: 0.3 s + 0.5 s is 48 frames.
    int frames = 0;
    while (isRunningAnyAction(plain) && frames < 200) {
        driver.frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 48);
    EXPECT_EQ(plain->position(), before);
    EXPECT_EQ(bar->sprite()->imageName(), "Bar.png");
}

}  // namespace
