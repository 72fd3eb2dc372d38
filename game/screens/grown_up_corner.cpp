/*
 * Builds a settings card whose rows edit playerOptions directly through pointers. The constructor
 * lays out the rows and registers the listeners; touchBegan then finds the key or switch under a
 * touch, changes the value behind it and redraws that row. Nothing is written to storage until
 * close, which saves all the options together and removes the card from its screen.
 */
#include "screens/grown_up_corner.h"

#include <algorithm>

#include "action/action.h"
#include "app/player_options.h"
#include "app/player_settings.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "common/trace.h"
#include "platform/settings.h"
#include "screens/grown_up_corner_layout.h"

using namespace engine;
namespace L = grown_up_corner_layout;

// The screen owns the card; the returned pointer must not be used once the card has closed and
// left its parent.
GrownUpCorner* GrownUpCorner::open(Node* screen, int z) {
    return screen->addChild(std::make_unique<GrownUpCorner>(), z);
}

GrownUpCorner::GrownUpCorner() {
    createSprite(this, L::kShade.image, L::kShade.position, L::kShade.scaleX, L::kShade.scaleY, 0);
    // The panel's origin is the centre of the card, so the opening animation grows from there.
    // Children therefore take their layout position less the card's: the close button at (636,
    // 884) goes to (252, 372).
    auto panel = Node::create();
    panel->setPosition(L::kCard.position);
    panel_ = addChild(std::move(panel), 1);
    createSprite(panel_, L::kCard.image, {0, 0}, L::kCard.scaleX, L::kCard.scaleY, 0);
    closeButton_ = createSprite(panel_, L::kClose.image, L::kClose.position - L::kCard.position, L::kClose.scaleX,
                                L::kClose.scaleY, 0);
    addText(L::kTitle, L::kTitlePosition, L::kTitleSize, false);

    music_ = addVolume(L::kMusicRow.name, L::kMusicRow.y, &playerOptions.musicVolume);
    sound_ = addVolume(L::kSoundRow.name, L::kSoundRow.y, &playerOptions.soundVolume);
    // The order of these four calls is fixed: the header's accessors read the switches by index, 0
    // for praise to 3 for tool names.
    switches_.push_back(addSwitch(L::kPraiseRow.name, L::kPraiseRow.y, &playerOptions.praiseVoices));
    switches_.push_back(addSwitch(L::kNoDragRow.name, L::kNoDragRow.y, &playerOptions.noDrag));
    switches_.push_back(addSwitch(L::kLeftHandedRow.name, L::kLeftHandedRow.y, &playerOptions.leftHanded));
    switches_.push_back(addSwitch(L::kToolNamesRow.name, L::kToolNamesRow.y, &playerOptions.toolNames));

    // The card grows from nothing and overshoots slightly before it settles at 1; touchBegan
    // ignores taps until the scale is exactly 1.
    panel_->setScale(0);
    runAction(panel_, easeBackOut(scaleTo(L::kOpenSeconds, 1)));

    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return touchBegan(touch.location); };
    handlers.takesEveryTouch = true;  // however many fingers are down, none reaches the menu
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [this] { close(); }, true);
    trace::cornerOpened();
}

// Takes the position in screen space, like the layout constants, and converts it to the panel's. A
// left-aligned text has its left edge at x, so names of different lengths line up.
Label* GrownUpCorner::addText(const std::string& text, Vec2 position, float size, bool leftAligned) {
    auto label = Label::create(text, L::kFont, size);
    label->setTextColor(L::kTextColour);
    label->enableOutline(L::kOutlineColour, L::kOutlineWidth);
    if (leftAligned) label->setAnchorPoint({0, 0.5f});
    label->setPosition(position - L::kCard.position);
    return panel_->addChild(std::move(label), 1);
}

// The pointer is kept for as long as the card lives, so it must refer to something that outlasts
// it, as playerOptions does.
GrownUpCorner::Volume GrownUpCorner::addVolume(const char* name, float y, int* percent) {
    Volume volume;
    volume.percent = percent;
    addText(name, {L::kLabelX, y}, L::kRowTextSize, true);
    const Vec2 centre = L::kCard.position;
    auto addKey = [&](float x, const char* sign) {
        Sprite* key = createSprite(panel_, L::kStepKey, Vec2{x, y} - centre, L::kStepKeyScale, L::kStepKeyScale, 0);
        const Size size = key->contentSize();
        // The sign is a child of the key and shrinks with it: size 84 at scale 0.75 shows as 63.
        auto label = Label::create(sign, L::kFont, L::kStepSignSize);
        label->setTextColor(L::kTextColour);
        label->enableOutline(L::kOutlineColour, L::kOutlineWidth);
        label->setPosition({size.width / 2, size.height / 2});
        key->addChild(std::move(label), 1);
        return key;
    };
    volume.down = addKey(L::kMinusX, "-");
    volume.up = addKey(L::kPlusX, "+");
    // Created empty because showVolume writes the number straight after.
    volume.value = addText("", {L::kValueX, y}, L::kRowTextSize, false);
    showVolume(volume);
    return volume;
}

GrownUpCorner::Switch GrownUpCorner::addSwitch(const char* name, float y, bool* on) {
    addText(name, {L::kLabelX, y}, L::kRowTextSize, true);
    Sprite* sprite = createSprite(panel_, *on ? L::kSwitchOn : L::kSwitchOff, Vec2{L::kSwitchX, y} - L::kCard.position,
                                  1, 1, 0);
    return {on, sprite};
}

void GrownUpCorner::showVolume(const Volume& volume) {
    volume.value->setString(log::format(L::kValueFormat, *volume.percent));
}

bool GrownUpCorner::touchBegan(Vec2 location) {
    if (closed_ || panel_->scaleX() != 1) return true;
    if (hitTest(closeButton_, location)) {
        TapSound();
        close();
        return true;
    }
    for (Volume* volume : {&music_, &sound_}) {
        // Minus lowers and plus raises by one step of 10, so 70 becomes 60 or 80; the clamp holds
        // the value at its limit, where a tap still sounds.
        const int sign = hitTest(volume->down, location) ? -1 : hitTest(volume->up, location) ? 1 : 0;
        if (sign == 0) continue;
        *volume->percent = std::clamp(*volume->percent + sign * L::kVolumeStep, kMinVolume, kMaxVolume);
        applyPlayerVolumes();
        showVolume(*volume);
        audio().playEffect(L::kTapSound);  // at the new sound volume, so the change is heard
        return true;
    }
    // Taken by reference; the flip goes through the pointer into playerOptions, and the picture
    // must be swapped with it or the row would show the old state.
    for (Switch& entry : switches_) {
        if (!hitTest(entry.sprite, location)) continue;
        *entry.on = !*entry.on;
        entry.sprite->setImage(*entry.on ? L::kSwitchOn : L::kSwitchOff);
        audio().playEffect(L::kTapSound);
        return true;
    }
    return true;
}

// The flag makes a second call harmless, so the options are saved once. A failed save is only
// logged and the card closes anyway.
void GrownUpCorner::close() {
    if (closed_) return;
    closed_ = true;
    if (!savePlayerOptions(Settings::shared())) log::warn("the grown-up's settings could not be stored");
    // The listeners capture this card, so they go before it leaves its parent. Leaving may destroy
    // it, so no member may be touched afterwards.
    EventDispatcher::shared().removeListenersOf(this);
    removeFromParent();
}
