#pragma once
// A running scene over a folder of plain images, driven headless: what the button and
// scroll view tests share.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/texture_cache.h"
#include "input/events.h"
#include "platform/files.h"
#include "scene/scene.h"
#include "sched/director.h"
#include "support/temp_folder.h"
#include "testing/driver.h"
#include "ui/push_button.h"

namespace ui_test {

using namespace engine;

struct ImageFixture {
    const char* name;
    int width, height;
};
// Sizes chosen so the boxes are easy to reason about.
constexpr ImageFixture kImages[] = {
    {"Button.png", 100, 50},
    {"Backdrop.png", 400, 400},
    {"Thumb.png", 80, 80},
};

struct Record {
    const PushButton* sender;
    TouchEventType event;
    bool operator==(const Record&) const = default;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(assets_.path().empty());
        for (const ImageFixture& f : kImages) ASSERT_TRUE(savePng(Image(f.width, f.height), assets_ / f.name));
        Files::shared().setAssetRoots({assets_.path()});
        Files::shared().clearMissingAssets();
        TextureCache::shared().clear();

        auto scene = Scene::create();
        layer = scene->addChild(Layer::create());
        // What lies under everything: hears every touch nothing above it swallowed.
        TouchHandlers below;
        below.began = [this](const Touch&) {
            ++touchesBelow;
            return true;
        };
        addTouchListener(layer, std::move(below));
        Director::shared().runWithScene(std::move(scene));
    }
    void TearDown() override {
        EXPECT_TRUE(Files::shared().missingAssets().empty());
        TextureCache::shared().clear();
    }

    PushButton* addButton(Node* parent, Vec2 at, const char* image = "Button.png", int z = 0) {
        PushButton* b = parent->addChild(PushButton::create(image), z);
        b->setPosition(at);
        b->addTouchEventListener([this](PushButton* sender, TouchEventType e) { heard.push_back({sender, e}); });
        return b;
    }

    testkit::Driver driver;
    Layer* layer = nullptr;
    int touchesBelow = 0;
    std::vector<Record> heard;

private:
    gvtest::TempFolder assets_;
};

}  // namespace ui_test
