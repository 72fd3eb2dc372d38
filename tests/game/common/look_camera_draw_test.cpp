// The camera at a level's ending, drawn: the saved picture holds the look and none of the
// buttons, panels or overlay; a saved picture flashes and goes to the host's gallery, a
// picture that cannot be written is said and not celebrated; and the desktop host keeps
// every picture taken.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop_host.h"
#include "gfx/screenshot.h"
#include "scene/label.h"
#include "support/gl_fixture.h"
#include "support/headless_gl.h"
#include "support/temp_folder.h"
#include "look_fixture.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using gvtest::near;
using namespace looktest;

constexpr Color4B kFlashWhite{255, 255, 255, 255};
// A point of plain background, away from every node and from the message.
constexpr Vec2 kPlainBackground{100, 300};

std::optional<engine::Image> readPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return engine::decodePng(bytes);
}

class LookDrawTest : public LookTest {
protected:
    static void SetUpTestSuite() { gl = std::make_unique<gvtest::HeadlessGl>(gvtest::headlessWindow(768, 1024)); }
    static void TearDownTestSuite() {
        engine::Director::shared().reset();
        gl.reset();
    }
    void SetUp() override {
        ASSERT_NE(gl->context, nullptr) << "no headless GL context";
        engine::Director::shared().setFrameSize({768, 1024});
    }

    void recordGallery() {
        engine::HostCalls::shared().registerMethod(AppActivityClassName, "SaveImageToGallery", "(Ljava/lang/String;)V",
                                                   [this](const std::vector<std::string>& arguments) {
                                                       galleryArguments.insert(galleryArguments.end(),
                                                                               arguments.begin(), arguments.end());
                                                       return engine::HostValue{};
                                                   });
    }
    // The screen as the player sees it now, one pixel a point.
    engine::Image screenNow() {
        engine::Director::shared().draw(*gl->context);
        return engine::captureScreen(*gl->context);
    }
    static Color4B pixel(const engine::Image& image, Vec2 screenPoint) {
        return gvtest::at(image, int(screenPoint.x), int(screenPoint.y));
    }
    LookFixture* startAtTheEnding() {
        LookFixture* view = start();
        view->finish();
        driver.advance(1.2);  // the camera's one pulse is over
        return view;
    }

    std::vector<std::string> galleryArguments;
    inline static std::unique_ptr<gvtest::HeadlessGl> gl;
};

TEST_F(LookDrawTest, ThePictureShowsTheLookWithoutTheButtonsThePanelsAndTheOverlay) {
    recordGallery();
    LookFixture* view = startAtTheEnding();
    const Vec2 overlayItem{600, 500};  // in the overlay, which shares the layer's squash
    auto mark = engine::Sprite::createWithTexture(solidTexture(60, 60, {255, 0, 255, 255}));
    mark->setPosition(overlayItem);
    view->hint()->addChild(std::move(mark), 1);
    const Vec2 overlayOnScreen = view->hint()->convertToWorldSpace(overlayItem);

    // On the screen every one of them shows.
    const engine::Image shown = screenNow();
    for (Vec2 layerPoint : {kMenu, kNext, cameraPlace()})
        EXPECT_FALSE(near(pixel(shown, onScreen(layerPoint)), kBackgroundColour, 20)) << layerPoint.x;
    EXPECT_TRUE(near(pixel(shown, onScreen(kPanel)), kPanelColour));
    EXPECT_TRUE(near(pixel(shown, overlayOnScreen), {255, 0, 255, 255}));

    tapLayer(cameraPlace());
    // The picture is written beside the game; the shutter sounds 0.2 s after the tap.
    EXPECT_EQ(countAudio("effect Camera.mp3"), 0);
    EXPECT_TRUE(galleryArguments.empty());
    driver.advance(0.2);
    const std::string saved = engine::Files::shared().writableDir() + "Look_Level3.png";
    const auto picture = readPng(saved);
    ASSERT_TRUE(picture.has_value()) << saved;
    EXPECT_EQ(picture->width, 768);
    EXPECT_EQ(picture->height, 1024);
    for (Vec2 layerPoint : {kMenu, kNext, cameraPlace(), kPanel})
        EXPECT_TRUE(near(pixel(*picture, onScreen(layerPoint)), kBackgroundColour)) << layerPoint.x;
    EXPECT_TRUE(near(pixel(*picture, overlayOnScreen), kBackgroundColour));
    EXPECT_TRUE(near(pixel(*picture, onScreen(kItem)), kItemColour));
    EXPECT_TRUE(near(pixel(*picture, kPlainBackground), kBackgroundColour));

    EXPECT_EQ(galleryArguments, (std::vector<std::string>{"/Look_Level3.png"}));
    EXPECT_EQ(countAudio("effect Camera.mp3"), 1);
    // The flash whitens the screen at once and is gone within half a second, buttons back.
    EXPECT_TRUE(near(pixel(screenNow(), kPlainBackground), kFlashWhite, 30));
    driver.advance(0.5);
    const engine::Image after = screenNow();
    EXPECT_TRUE(near(pixel(after, kPlainBackground), kBackgroundColour));
    EXPECT_FALSE(near(pixel(after, onScreen(kNext)), kBackgroundColour, 20));
    EXPECT_TRUE(near(pixel(after, onScreen(kPanel)), kPanelColour));
}

TEST_F(LookDrawTest, APictureThatCannotBeWrittenIsSaidAndCelebratesNothing) {
    installFullHost();
    // A writable folder that even root cannot write into: its parent is a plain file.
    std::ofstream(folder_ / "blocked") << "not a folder";
    engine::Files::shared().setWritableDir(folder_ / "blocked/data");
    LookFixture* view = startAtTheEnding();
    clearRecords();
    tapLayer(cameraPlace());
    driver.advance(0.2);  // when the shutter would have sounded

    EXPECT_EQ(countHost("SaveImageToGallery"), 0);
    EXPECT_EQ(countAudio("effect Camera.mp3"), 0);
    ASSERT_NE(view->camera().message(), nullptr);
    EXPECT_EQ(view->camera().message()->string(), "The picture could not be saved.");
    const engine::Image shown = screenNow();
    EXPECT_TRUE(near(pixel(shown, kPlainBackground), kBackgroundColour)) << "no flash";
    // The message is on the screen, at its centre, in light letters.
    const Color4B centre = pixel(shown, {384, 512});
    EXPECT_FALSE(near(centre, kBackgroundColour, 20));
}

TEST_F(LookDrawTest, TheDesktopHostKeepsEveryPictureTakenUnderANameOfItsOwn) {
    gvtest::TempFolder pictures;
    engine::HostCalls::shared().clear();
    host::DesktopHost::Config config;
    config.picturesDir = pictures.path();
    config.now = [] { return engine::Director::shared().time(); };
    host::DesktopHost desktop(host::HostClasses{AppActivityClassName, kConnectivityClassName}, config);
    desktop.install(engine::HostCalls::shared());

    startAtTheEnding();
    tapLayer(cameraPlace());
    driver.advance(0.2 + 0.5 + 0.05);  // the shutter, then ready again half a second later
    tapLayer(cameraPlace());
    driver.advance(0.2);
    ASSERT_EQ(desktop.copiedPictures().size(), 2u);
    const std::string first = desktop.copiedPictures()[0];
    const std::string second = desktop.copiedPictures()[1];
    EXPECT_NE(first, second);
    for (const std::string& copy : {first, second}) {
        EXPECT_EQ(copy.rfind(pictures.path() + "/", 0), 0u) << copy;
        const auto image = readPng(copy);
        ASSERT_TRUE(image.has_value()) << copy;
        EXPECT_TRUE(near(pixel(*image, onScreen(kItem)), kItemColour)) << copy;
    }
}

// A child who leaves the moment after the tap still has the picture, in the writable
// folder and in the gallery.
TEST_F(LookDrawTest, APictureStillBeingWrittenWhenTheLevelGoesIsKeptAllTheSame) {
    recordGallery();
    startAtTheEnding();
    tapLayer(cameraPlace());
    engine::Director::shared().reset();  // the level's scene is gone before the shutter

    EXPECT_EQ(galleryArguments, (std::vector<std::string>{"/Look_Level3.png"}));
    const auto picture = readPng(engine::Files::shared().writableDir() + "Look_Level3.png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(near(pixel(*picture, onScreen(kItem)), kItemColour));
}

}  // namespace
