// What the director lets go of the images of scenes that have gone, with a GL context
// (only images with pixels behind them count against the budget).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/image.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "sched/director.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"
#include "testing/driver.h"

namespace engine {
namespace {

// What the cache may keep of gone scenes: 16 MB.
constexpr std::int64_t kBudgetBytes = 16ll * 1024 * 1024;
// Five 1024 x 1024 images, 4 MB each: more than the budget.
constexpr int kSide = 1024;
constexpr int kImages = 5;

class DirectorImages : public gvtest::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        Files::shared().setAssetRoots({folder_.path()});
        TextureCache::shared().clear();
        TextureCache::shared().setDensity(1);
        const std::vector<std::uint8_t> png = encodePng(Image(kSide, kSide));
        for (int i = 0; i < kImages; ++i)
            gvtest::writeText(folder_ / name(i), std::string(png.begin(), png.end()));
    }
    void TearDown() override {
        Director::shared().reset();
        TextureCache::shared().clear();
        Files::shared().setAssetRoots({});
    }
    static std::string name(int i) { return "gone_" + std::to_string(i) + ".png"; }

    gvtest::TempFolder folder_;
};

// The images older scenes left are trimmed to the budget when the next scene comes in,
// before its transition draws two scenes at once, not only once the transition is over.
TEST_F(DirectorImages, ASceneChangeTrimsWhatGoneScenesLeftBeforeItsTransitionDraws) {
    testkit::Driver driver;
    Director::shared().runWithScene(Scene::create());
    for (int i = 0; i < kImages; ++i) ASSERT_TRUE(TextureCache::shared().get(name(i)));
    ASSERT_EQ(TextureCache::shared().unusedBytes(), kImages * kSide * kSide * 4);

    Director::shared().replaceScene(Scene::create(), Transition::crossFade(1));
    driver.frames(1);
    ASSERT_TRUE(Director::shared().isInTransition());
    EXPECT_LE(TextureCache::shared().unusedBytes(), kBudgetBytes);
    EXPECT_GT(TextureCache::shared().unusedBytes(), kBudgetBytes - kSide * kSide * 4) << "no more than that goes";
}

}  // namespace
}  // namespace engine
