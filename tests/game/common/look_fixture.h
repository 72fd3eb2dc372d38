#pragma once
// A small activity on the kit's frame, for the camera at a level's ending: a plain
// background, one item of the look, one panel, the frame's menu and next-level buttons at
// the places most levels have them (menu (68, 920), next (580, 920), the layer squashed to
// 0.8 about the screen centre), and an ending the test calls.
#include "common/activity.h"
#include "gfx/texture.h"
#include "../support/game_test.h"

namespace looktest {

using engine::Vec2;

inline constexpr int kLevel = 3;
inline constexpr float kSquash = 0.8f;
inline constexpr Vec2 kMenu{68, 920};
inline constexpr Vec2 kNext{580, 920};
inline constexpr Vec2 kItem{200, 600};
inline constexpr Vec2 kPanel{384, 200};
inline constexpr engine::Color4B kBackgroundColour{40, 90, 160, 255};
inline constexpr engine::Color4B kItemColour{0, 200, 60, 255};
inline constexpr engine::Color4B kPanelColour{250, 140, 20, 255};

// Where a layer point shows on the screen.
inline Vec2 onScreen(Vec2 layerPoint) { return {layerPoint.x, 512 + kSquash * (layerPoint.y - 512)}; }

inline Hand_Indication* lookHint = nullptr;

inline engine::TexturePtr solidTexture(int width, int height, engine::Color4B colour) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), {colour.r, colour.g, colour.b, colour.a});
    return engine::Texture::fromPixels(width, height, px);
}

class LookFixture : public Activity {
public:
    static constexpr ActivityFrame kFrame{
        kLevel, &lookHint, 500, {"menu.png", kMenu}, {"NextLevel.png", kNext}, 50, kSquash, -1, 0, 1, 1,
    };

    LookFixture() : Activity(kFrame) {
        background = addSolid({384, 512}, {768, 1300}, kBackgroundColour, 0);
        item = addSolid(kItem, {100, 100}, kItemColour, 1);
        panel = addSolid(kPanel, {300, 100}, kPanelColour, 2);
    }
    static std::unique_ptr<engine::Scene> createScene() { return activityScene<LookFixture>(); }

    void finish() { ShowNextButton(); }
    std::vector<engine::Node*> panelsOfLook() const override { return {panel}; }

    engine::Sprite* background = nullptr;
    engine::Sprite* item = nullptr;
    engine::Sprite* panel = nullptr;

protected:
    void touchBegan(Vec2) override {}
    void touchMoved(Vec2) override {}
    void touchEnded(Vec2) override {}

private:
    engine::Sprite* addSolid(Vec2 at, engine::Size size, engine::Color4B colour, int z) {
        auto sprite = engine::Sprite::createWithTexture(solidTexture(int(size.width), int(size.height), colour));
        sprite->setPosition(at);
        return addChild(std::move(sprite), z);
    }
};

class LookTest : public gvtest::GameTest {
protected:
    LookTest() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }

    LookFixture* start() {
        run(LookFixture::createScene());
        return screen<LookFixture>();
    }
    void tapLayer(Vec2 layerPoint) { driver.tap(onScreen(layerPoint)); }
    // The camera's place, as the test knows it: 160 points left of the next-level button.
    static Vec2 cameraPlace() { return {kNext.x - 160, kNext.y}; }
};

}  // namespace looktest
