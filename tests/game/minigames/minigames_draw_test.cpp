// The hub and the three games drawn with the real assets in a 540 x 960 offscreen window,
// at the moments worth looking at. With GV_SCREENSHOT_DIR set the frames are saved there
// as PNGs.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "action/action.h"
#include "gfx/counters.h"
#include "gfx/image.h"
#include "gfx/screenshot.h"
#include "gfx/texture_cache.h"
#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/colouring/colordraw_view10.h"
#include "minigames/jigsaw/jigsaw_view10.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/hub/minigame_sub_level_screen.h"
#include "minigames/minigame_common.h"
#include "../support/decoding_worker.h"
#include "../support/drawn.h"
#include "minigame_fixture.h"

namespace {

using engine::Vec2;

class MinigamesDraw : public gvtest::Drawn<mgtest::MinigameFixture> {
protected:
    void SetUp() override {
        Drawn::SetUp();
        minigame::setFixedSeed(5);
    }
    void TearDown() override { minigame::setFixedSeed(std::nullopt); }

    void shoot(const std::string& name) { drawFrame("minigames_" + name); }

    // The host, with the names the colouring hands to its gallery kept in galleryArguments.
    void installHostKeepingGallery() {
        installFullHost();
        engine::HostCalls::shared().registerMethod(AppActivityClassName, "SaveImageToGallery", "(Ljava/lang/String;)V",
                                                   [this](const std::vector<std::string>& arguments) {
                                                       galleryArguments.insert(galleryArguments.end(),
                                                                               arguments.begin(), arguments.end());
                                                       return engine::HostValue{};
                                                   });
    }
    std::vector<std::string> galleryArguments;
};

TEST_F(MinigamesDraw, TheHubWithALockedGameAndItsOffer) {
    setGameOpen(1, false);
    run(Minigame_MainLevelScreen::createScene());
    driver.advance(2.5);
    shoot("hub_locked");
    tapLayer({204, 581}, 0.8f);
    driver.advance(0.5);
    shoot("hub_video_offer");
}

// Each game's images are decoded and made into textures while the screen that opens it
// runs (the hub for the balloons, the picture choice for the other two): opening the
// game, on whichever picture, decodes nothing on the main thread.
TEST_F(MinigamesDraw, EachGameOpensWithItsImagesMadeAheadByTheScreenBeforeIt) {
    using Factory = std::unique_ptr<engine::Scene> (*)();
    struct Case {
        int game, picture;
        Factory before, game_scene;
    };
    const Case cases[] = {
        {2, 1, &Minigame_MainLevelScreen::createScene, &Minigame_BallonView::createScene},
        {1, 1, &Minigame_SubLevelScreen::createScene, &Jigsaw_View10::createScene},
        {1, 3, &Minigame_SubLevelScreen::createScene, &Jigsaw_View10::createScene},
        {3, 2, &Minigame_SubLevelScreen::createScene, &ColorDraw_View10::createScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::log::format("game %d picture %d", c.game, c.picture));
        engine::Director::shared().reset();
        engine::TextureCache::shared().clear();
        WhichMinigame = c.game;
        run(c.before());
        // Real time for the worker, the screen's frames making textures of what it decoded.
        gvtest::waitForTheDecodingWorker([&] { driver.frames(1); });
        driver.advance(0.5);
        const double decodedBefore = engine::renderCounters().decodeSeconds;
        WhichMG_SubItm = c.picture;
        engine::Director::shared().replaceScene(c.game_scene(), engine::Transition::fade(0.5));
        driver.advance(1);
        EXPECT_EQ(engine::renderCounters().decodeSeconds - decodedBefore, 0);
    }
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty());
}

TEST_F(MinigamesDraw, ThePictureChoices) {
    for (int game : {1, 3}) {
        WhichMinigame = game;
        run(Minigame_SubLevelScreen::createScene());
        driver.advance(2.5);
        shoot(engine::log::format("pictures_%d", game));
    }
}

TEST_F(MinigamesDraw, BalloonsRisingWithABadOneAndTheGameOver) {
    run(Minigame_BallonView::createScene());
    auto* game = screen<Minigame_BallonView>();
    driver.advance(2);
    bool badSeen = false;
    for (int i = 0; i < 12 || !badSeen; ++i) {
        game->BallonAction();
        badSeen = badSeen || game->liveBalloons().back().bad;
        driver.advance(1.6);
    }
    shoot("balloons_rising");
    int popped = 0;
    while (game->livesLost() < 3 && popped < 100) {
        game->BallonAction();
        const auto& b = game->liveBalloons().back();
        engine::stopAllActions(b.node);
        b.node->setPosition(384, 500);
        tapLayer({384, 610}, 0.8f);
        driver.advance(0.7);
        ++popped;
    }
    driver.advance(1.5);
    shoot("balloons_game_over");
}

TEST_F(MinigamesDraw, ColouringHalfPaintedThenSavedIntoTheWritableFolderAndHandedToTheHost) {
    installHostKeepingGallery();
    WhichMG_SubItm = 1;
    run(ColorDraw_View10::createScene());
    auto* view = screen<ColorDraw_View10>();
    driver.advance(1.2);
    constexpr float kSquash = 0.7f;
    // The colour tray's strip starts at layer (84, 26); bucket k stands at x 80 + 100 (k - 1).
    auto bucket = [&](int k) { tapLayer({84.0f + 80 + 100 * (k - 1), 26 + 20 + 50}, kSquash); };
    auto paint = [&](std::vector<Vec2> path) {
        std::vector<Vec2> points;
        for (Vec2 p : path) points.push_back(onScreen(p, kSquash));
        driver.drag(points, 6);
    };
    // Back and forth across a box, rows 20 points apart.
    auto fill = [&](float left, float right, float bottom, float top) {
        std::vector<Vec2> path;
        bool rightward = true;
        for (float y = bottom; y <= top; y += 20, rightward = !rightward) {
            path.push_back({rightward ? left : right, y});
            path.push_back({rightward ? right : left, y});
        }
        paint(path);
    };
    bucket(4);  // the hat
    fill(290, 330, 800, 930);
    fill(250, 370, 740, 800);
    bucket(1);  // the pumpkin's left half
    fill(180, 300, 500, 640);
    bucket(3);  // the brim and a star
    fill(200, 440, 712, 724);
    fill(640, 670, 860, 890);
    driver.advance(0.5);
    shoot("colouring_half_painted");

    const std::string photo = engine::Files::shared().writableDir() + "PhotoShoot_Photo.png";
    const auto texturesBefore = engine::TextureCache::shared().size();
    tapLayer({307, 260}, kSquash);  // camera
    // The picture is written beside the game; the camera's frame comes back after 0.5 s,
    // and the save is said then.
    driver.advance(0.5);
    EXPECT_EQ(countLog("message box: Image Save: Successfully!"), 1);
    EXPECT_EQ(galleryArguments, (std::vector<std::string>{"/PhotoShoot_Photo.png"}));
    ASSERT_TRUE(std::filesystem::exists(photo));
    std::ifstream file(photo, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto picture = engine::pngSize(bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(*picture, (engine::ImageSize{768, 1024}));
    // The menu button (layer (68, -90), so design y 512 - 0.7 * 602) is left out: the
    // photo shows the brown floor there, not the button's teal.
    const auto photoPixels = engine::decodePng(bytes);
    ASSERT_TRUE(photoPixels);
    const engine::Color4B underMenu = photoPixels->at(68, 1024 - 91);
    EXPECT_GT(underMenu.r, underMenu.b) << "the menu button is in the saved picture";
    EXPECT_TRUE(view->menuButton()->isVisible());
    // The images on screen keep their one texture: the cache still hands out the same one.
    EXPECT_EQ(engine::TextureCache::shared().get("ColorView_BG.png"), view->background()->texture());
    EXPECT_LE(engine::TextureCache::shared().size(), texturesBefore);
    driver.advance(0.2);
    EXPECT_EQ(countAudio("effect Name_Camera.mp3"), 1);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 0) << "the cheer waits for the camera's name (1.3 s)";
    driver.advance(0.7);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
    shoot("colouring_saved");
    if (const char* dir = std::getenv("GV_SCREENSHOT_DIR")) {
        std::filesystem::copy_file(photo, std::string(dir) + "/minigames_colouring_photo.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // A second save replaces the file and celebrates no more.
    paint({{400, 500}, {460, 470}, {500, 520}});
    tapLayer({307, 260}, kSquash);
    driver.advance(0.7);
    EXPECT_EQ(countLog("message box: Image Save: Successfully!"), 2);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
    EXPECT_EQ(view->savesMade(), 2);
}

// Leaving the colouring at once after the camera's tap: the picture is still written and
// handed to the host, as the child was told by the shutter.
TEST_F(MinigamesDraw, APhotoTakenJustBeforeLeavingIsStillSavedAndHandedToTheHost) {
    installHostKeepingGallery();
    WhichMG_SubItm = 1;
    run(ColorDraw_View10::createScene());
    driver.advance(1.2);
    constexpr float kSquash = 0.7f;
    tapLayer({84 + 80, 26 + 20 + 50}, kSquash);  // bucket 1
    driver.drag({onScreen({200, 600}, kSquash), onScreen({500, 620}, kSquash)}, 6);
    const std::string photo = engine::Files::shared().writableDir() + "PhotoShoot_Photo.png";
    std::filesystem::remove(photo);
    tapLayer({307, 260}, kSquash);  // camera
    engine::Director::shared().reset();
    EXPECT_TRUE(std::filesystem::exists(photo));
    EXPECT_EQ(galleryArguments, (std::vector<std::string>{"/PhotoShoot_Photo.png"}));
}

// The colouring's undo, read back from the canvas: each undo leaves the pixels exactly as
// they were before the change it takes back.
class ColouringUndoDraw : public MinigamesDraw {
protected:
    static constexpr float kSquash = 0.7f;
    static constexpr Vec2 kUndoTool{615, 260}, kClearTool{461, 260};

    ColorDraw_View10* start() {
        WhichMG_SubItm = 2;
        run(ColorDraw_View10::createScene());
        driver.advance(1.2);
        return screen<ColorDraw_View10>();
    }
    // The strip starts at layer (84, 26); bucket k stands at x 80 + 100 (k - 1).
    void bucket(int k) { tapLayer({84.0f + 80 + 100 * (k - 1), 26 + 20 + 50}, kSquash); }
    void paint(Vec2 from, Vec2 to) { driver.drag({onScreen(from, kSquash), onScreen(to, kSquash)}, 6); }
    void tapTool(Vec2 tool) {
        tapLayer(tool, kSquash);
        driver.advance(0.6);  // the tool's 0.5 s lock
    }
    std::vector<std::uint8_t> canvasPixels(ColorDraw_View10* view) { return view->canvas()->readPixels().pixels; }
    // The frame above the trays: the paper, the picture and the paint (540 x 960 pixels;
    // the tool tray's top, layer y 340, shows at screen row 960 - 0.9375 (512 - 0.7 * 172)).
    std::vector<std::uint8_t> screenAboveTrays(const std::string& name) {
        shoot(name);
        const engine::Image frame = engine::captureScreen(*gl->context);
        constexpr int kRows = 590;
        return {frame.pixels.begin(), frame.pixels.begin() + std::ptrdiff_t{kRows} * frame.width * 4};
    }
};

TEST_F(ColouringUndoDraw, AnUndoneStrokeLeavesTheScreenAsBeforeIt) {
    auto* view = start();
    bucket(5);
    driver.advance(0.5);
    const auto canvasBefore = canvasPixels(view);
    const auto screenBefore = screenAboveTrays("colouring_before_stroke");
    paint({200, 600}, {560, 760});
    const auto screenAfter = screenAboveTrays("colouring_after_stroke");
    EXPECT_NE(canvasPixels(view), canvasBefore);
    EXPECT_NE(screenAfter, screenBefore);
    tapTool(kUndoTool);
    EXPECT_EQ(canvasPixels(view), canvasBefore);
    EXPECT_EQ(screenAboveTrays("colouring_after_undo"), screenBefore);
}

TEST_F(ColouringUndoDraw, TenUndosWalkBackStrokeByStrokeAndAnEleventhDoesNothing) {
    auto* view = start();
    // Eleven strokes in turns of colour, all crossing the middle of the picture, so each
    // undo must bring back the paint under the stroke it takes away.
    std::vector<std::vector<std::uint8_t>> afterStroke;
    for (int i = 0; i < 11; ++i) {
        bucket(1 + i % 9);
        paint({200, 450 + 30.0f * i}, {560, 850 - 30.0f * i});
        afterStroke.push_back(canvasPixels(view));
    }
    for (int undone = 1; undone <= 10; ++undone) {
        tapTool(kUndoTool);
        EXPECT_EQ(canvasPixels(view), afterStroke[10 - undone]) << "after " << undone << " undos";
    }
    tapTool(kUndoTool);
    EXPECT_EQ(canvasPixels(view), afterStroke[0]) << "the first stroke is older than ten changes";
}

TEST_F(ColouringUndoDraw, UndoingAClearBringsTheStrokesBack) {
    auto* view = start();
    const auto blank = canvasPixels(view);
    bucket(3);
    paint({200, 600}, {560, 600});
    bucket(7);
    paint({380, 450}, {380, 900});
    const auto painted = canvasPixels(view);
    tapTool(kClearTool);
    EXPECT_EQ(canvasPixels(view), blank);
    tapTool(kUndoTool);
    EXPECT_EQ(canvasPixels(view), painted);
    tapTool(kUndoTool);
    tapTool(kUndoTool);
    EXPECT_EQ(canvasPixels(view), blank);
}

TEST_F(MinigamesDraw, JigsawShuffledHalfDoneAndComplete) {
    constexpr float kSquash = 0.7f;
    constexpr Vec2 kHomes[12] = {{209, 851}, {390, 823}, {566, 850}, {178, 669}, {390, 668}, {599, 668},
                                 {209, 484}, {388, 483}, {568, 484}, {178, 331}, {388, 302}, {600, 331}};
    constexpr Vec2 kSlots[4] = {{148, 60}, {312, 55}, {461, 60}, {628, 61}};
    WhichMG_SubItm = 1;
    run(Jigsaw_View10::createScene());
    auto* view = screen<Jigsaw_View10>();
    driver.advance(1.5);
    shoot("jigsaw_shuffled");
    for (int i = 0; i < 12; ++i) {
        const int piece = view->pieceOrder()[i] + 1;
        driver.drag({onScreen(kSlots[i % 4], kSquash), onScreen(kHomes[piece - 1], kSquash)}, 12);
        // A refill fades in by 0.1 s per place in the order; the last piece settles in 0.3 s,
        // then the full picture takes 0.5 s to come in.
        driver.advance(i == 11 ? 1.0 : i % 4 == 3 ? 2.0 : 0.7);
        if (i == 5) shoot("jigsaw_half_done");
    }
    shoot("jigsaw_complete");
    EXPECT_EQ(view->placedCount(), 12);
}

}  // namespace
