#pragma once
// The grown-up's settings card, in the space of the screen it opens over.
#include "base/geometry.h"

namespace grown_up_corner_layout {

struct Placed {
    const char* image;
    engine::Vec2 position;
    float scaleX, scaleY;
};

inline constexpr Placed kShade{"ex_popup_bg_shadow.png", {384, 512}, 1.0f, 1.3f};
inline constexpr Placed kCard{"GrownUp_Card.png", {384, 512}, 1.0f, 1.0f};
inline constexpr Placed kClose{"CloseNormal.png", {636, 884}, 1.5f, 1.5f};

inline constexpr const char* kFont = "Marker Felt.ttf";
inline constexpr const char* kTitle = "For grown-ups";
inline constexpr engine::Vec2 kTitlePosition{384, 860};
inline constexpr float kTitleSize = 50;
inline constexpr float kRowTextSize = 40;
inline constexpr float kLabelX = 118;  // left edge of the row names
inline constexpr engine::Color4B kTextColour{255, 248, 238, 255};
inline constexpr engine::Color4B kOutlineColour{42, 20, 51, 255};
inline constexpr int kOutlineWidth = 3;

// Two volumes, in steps, each with a minus key, its value and a plus key.
inline constexpr const char* kStepKey = "GrownUp_Key.png";
inline constexpr float kStepKeyScale = 0.75f;
inline constexpr float kMinusX = 404, kValueX = 500, kPlusX = 596;
inline constexpr float kStepSignSize = 84;  // the font's plus and minus are small for their size
inline constexpr int kVolumeStep = 10;
inline constexpr const char* kValueFormat = "%d%%";
struct VolumeRow {
    const char* name;
    float y;
};
inline constexpr VolumeRow kMusicRow{"Music", 760};
inline constexpr VolumeRow kSoundRow{"Sounds", 650};

// Four switches.
inline constexpr const char* kSwitchOn = "GrownUp_SwitchOn.png";
inline constexpr const char* kSwitchOff = "GrownUp_SwitchOff.png";
inline constexpr float kSwitchX = 560;
struct SwitchRow {
    const char* name;
    float y;
};
inline constexpr SwitchRow kPraiseRow{"Spoken praise", 540};
inline constexpr SwitchRow kNoDragRow{"Tap, no drag", 430};
inline constexpr SwitchRow kLeftHandedRow{"Left-handed", 320};
inline constexpr SwitchRow kToolNamesRow{"Tool names", 210};

inline constexpr const char* kTapSound = "FruteTap.mp3";
inline constexpr double kOpenSeconds = 0.2;

}  // namespace grown_up_corner_layout
