#pragma once
// The grown-up's corner: a settings card over the main menu, opened through the grown-ups'
// gate. Music and sound volume, spoken praise, and how the tools are held (no-drag mode,
// left-handed panels, spoken tool names). Each change applies at once; closing the card
// (its close button or the back key) stores them. While open it takes every touch and
// the back key.
#include <string>
#include <vector>

#include "input/events.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class GrownUpCorner : public engine::Layer {
public:
    static GrownUpCorner* open(engine::Node* screen, int z);
    GrownUpCorner();

    engine::Sprite* closeButton() const { return closeButton_; }
    engine::Sprite* musicDown() const { return music_.down; }
    engine::Sprite* musicUp() const { return music_.up; }
    engine::Label* musicValue() const { return music_.value; }
    engine::Sprite* soundDown() const { return sound_.down; }
    engine::Sprite* soundUp() const { return sound_.up; }
    engine::Label* soundValue() const { return sound_.value; }
    engine::Sprite* praiseSwitch() const { return switches_[0].sprite; }
    engine::Sprite* noDragSwitch() const { return switches_[1].sprite; }
    engine::Sprite* leftHandedSwitch() const { return switches_[2].sprite; }
    engine::Sprite* toolNamesSwitch() const { return switches_[3].sprite; }
    bool isClosed() const { return closed_; }

    void close();

private:
    struct Volume {
        int* percent = nullptr;
        engine::Sprite* down = nullptr;
        engine::Sprite* up = nullptr;
        engine::Label* value = nullptr;
    };
    struct Switch {
        bool* on = nullptr;
        engine::Sprite* sprite = nullptr;
    };
    engine::Label* addText(const std::string& text, engine::Vec2 position, float size, bool leftAligned);
    Volume addVolume(const char* name, float y, int* percent);
    Switch addSwitch(const char* name, float y, bool* on);
    void showVolume(const Volume& volume);
    bool touchBegan(engine::Vec2 location);

    engine::Node* panel_ = nullptr;
    engine::Sprite* closeButton_ = nullptr;
    Volume music_, sound_;
    std::vector<Switch> switches_;
    bool closed_ = false;
};
