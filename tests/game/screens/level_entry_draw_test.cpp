// A level opened through the loading screen with the real assets, drawn offscreen: its
// images decoded ahead and made into textures while the bar fills, or dropped before (the
// prefetch cancelled), or never asked for. The level must open the same in every case.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/game_state.h"
#include "app/levels.h"
#include "gfx/counters.h"
#include "gfx/screenshot.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "scene/sprite.h"
#include "screens/character_selection.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "screens/main_menu.h"
#include "screens/splash.h"
#include "../support/decoding_worker.h"
#include "../support/drawn.h"
#include "../support/game_test.h"

namespace {

using engine::Director;

// Images placed elsewhere in the atlas pages (made in another order) are sampled at
// coordinates rounded differently: a colour may differ by this much at their edges.
constexpr int kRounding = 2;

int largestDifference(const engine::Image& a, const engine::Image& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return largest;
}

// What becomes of the level's images decoded ahead.
enum class Ahead { Kept, DroppedAfterUploads, DroppedAtOnce };

class LevelEntryDraw : public gvtest::Drawn<gvtest::GameTest> {
protected:
    void SetUp() override {
        Drawn::SetUp();
        if (!std::filesystem::is_directory(GV_TEST_ASSETS)) GTEST_SKIP() << "assets not built";
        engine::Files::shared().setAssetRoots({GV_TEST_ASSETS});
    }
    void TearDown() override {
        Director::shared().reset();
        engine::TextureCache::shared().clear();
    }

    struct Entered {
        engine::Image picture;  // once its cross-fade is over
        double decodedWhileOpening = 0;  // processor seconds this thread spent decoding PNGs
    };

    // Opens the level from a fresh start.
    Entered enter(int level, Ahead ahead) {
        Director::shared().reset();
        engine::TextureCache::shared().clear();
        engine::Files::shared().clearMissingAssets();
        freshStateForLevel(level, 1);
        engine::Random::shared().seed(7);
        run(LoadingScreen::createScene());
        LoadingScreen* loading = screen<LoadingScreen>();
        if (!loading) return {};
        if (ahead == Ahead::DroppedAtOnce) loading->imagesAhead().cancel();
        // Real time for the worker (virtual time runs far faster), with the bar's frames
        // making textures of what it decoded as they do (2 MB a frame), which lets the
        // worker go on past its limit of pixels waiting: its images are decoded by now,
        // however loaded the machine, and the next second of the bar makes the rest into
        // textures.
        gvtest::waitForTheDecodingWorker(
            [&] { engine::TextureCache::shared().uploadPrefetched(loading->imagesAhead(), 2u << 20); });
        driver.advance(1);
        if (ahead == Ahead::DroppedAfterUploads) loading->imagesAhead().cancel();
        driver.advance(3.4);
        const double decodedBefore = engine::renderCounters().decodeSeconds;
        driver.advance(0.2 + 1.5);  // the level opens at 4.5 s; its cross-fade takes 1 s
        if (!Director::shared().runningScene() || screen<LoadingScreen>()) return {};
        Director::shared().draw(*gl->context);
        return {engine::captureScreen(*gl->context), engine::renderCounters().decodeSeconds - decodedBefore};
    }

    // Sprites of the running scene that show an image without pixels behind it.
    int spritesWithoutPixels() const {
        int count = 0;
        Director::shared().runningScene()->forEachInDrawOrder([&](engine::Node* node) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
            if (sprite && sprite->texture() && sprite->texture()->glName() == 0) ++count;
        });
        return count;
    }
};

TEST_F(LevelEntryDraw, ALevelOpensTheSameWhateverBecameOfItsImagesDecodedAhead) {
    // The spa, and the nail salon, whose building draws into its canvases.
    for (const int level : {1, 5}) {
        SCOPED_TRACE(level);
        const Entered kept = enter(level, Ahead::Kept);
        ASSERT_FALSE(kept.picture.empty());
        EXPECT_EQ(spritesWithoutPixels(), 0);
        for (const Ahead dropped : {Ahead::DroppedAfterUploads, Ahead::DroppedAtOnce}) {
            const Entered again = enter(level, dropped);
            ASSERT_EQ(again.picture.width, kept.picture.width);
            ASSERT_EQ(again.picture.height, kept.picture.height);
            EXPECT_LE(largestDifference(again.picture, kept.picture), kRounding) << "dropped " << int(dropped);
            EXPECT_EQ(spritesWithoutPixels(), 0);
        }
        EXPECT_GT(enter(level, Ahead::DroppedAtOnce).decodedWhileOpening, 0) << "dropped, they are decoded as the level is built";
        EXPECT_TRUE(engine::Files::shared().missingAssets().empty());
        for (const std::string& line : logLines) EXPECT_EQ(line.find("cannot decode"), std::string::npos) << line;
    }
}

// The images a level opens with, those of other levels' folders included, are all
// decoded ahead: building it, and its first second and a half, decode nothing.
TEST_F(LevelEntryDraw, EveryLevelOpensWithItsImagesDecodedAhead) {
    for (const LevelEntry& level : levels()) {
        const Entered entered = enter(level.level, Ahead::Kept);
        EXPECT_FALSE(entered.picture.empty()) << level.name;
        EXPECT_EQ(entered.decodedWhileOpening, 0) << level.name;
    }
}

// The screens before the levels make the next one's images ready while they wait for the
// child: the splash the menu's, the menu the characters', the characters the level pages.
TEST_F(LevelEntryDraw, EachMenuOpensWithItsImagesMadeAheadByTheScreenBeforeIt) {
    using Factory = std::unique_ptr<engine::Scene> (*)();
    struct Case {
        const char* next;
        Factory before, opened;
    };
    const Case cases[] = {
        {"main menu", &First_Screen::createScene, &MainScreen::createScene},
        {"character selection", &MainScreen::createScene, &CharacterSelection::createScene},
        {"level select", &CharacterSelection::createScene, &Level_Screen::createScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        Director::shared().reset();
        engine::TextureCache::shared().clear();
        freshStateForLevel(0, 1);
        run(c.before());
        // Real time for the worker, the screen's frames making textures of what it decoded.
        gvtest::waitForTheDecodingWorker([&] { driver.frames(1); });
        // A whole turn of the screen's own animations (the splash's pumpkin: 4 frames of
        // 0.5 s), whose frames are loaded as they are first shown.
        driver.advance(2);
        const double decodedBefore = engine::renderCounters().decodeSeconds;
        Director::shared().replaceScene(c.opened(), engine::Transition::fade(0.5));
        driver.advance(1);
        EXPECT_EQ(engine::renderCounters().decodeSeconds - decodedBefore, 0);
    }
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty());
}

}  // namespace
