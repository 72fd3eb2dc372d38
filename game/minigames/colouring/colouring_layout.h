#pragma once
// Nodes, colours, tools and timings of the colouring game. Design points, y upward; the
// layer is shown squashed to 0.7 about the screen centre and its background stretched
// 1.2 inside it, so the layer's visible rows run from about y -219 to 1243.
#include <array>

#include "base/geometry.h"
#include "base/log.h"

namespace colouring_layout {

using engine::Vec2;

struct Placed {
    const char* image;
    Vec2 position;
};

// --- nodes -----------------------------------------------------------------------------
inline constexpr int kHintZ = 50;
inline constexpr Placed kBackground{"ColorView_BG.png", {384, 512}};
inline constexpr Placed kDrawPaper{"ColorView_DrawPaper.png", {384, 620}};
inline constexpr Placed kBottomPanel{"ColorView_BottomPnl.png", {384, 180}};
inline constexpr const char* kPanelImage = "ColorView_MainPanel.png";
inline constexpr Vec2 kToolPanelPosition{384, 260};
inline constexpr Vec2 kColourPanelPosition{384, 96};
inline constexpr int kPanelZ = 3;
// The bucket strip, in the colour panel.
inline constexpr int kStripZ = 20;
inline constexpr Vec2 kStripPosition{23, 10};
inline constexpr float kStripViewWidth = 600;
inline constexpr float kStripViewHeightPerPanel = 1.5f;
inline constexpr float kStripContentWidth = 1450;
inline constexpr int kBucketCount = 14;
inline constexpr const char* kBucketImages = "ColorView_ColorBucket_%d.png";
inline constexpr float kFirstBucketX = 80;
inline constexpr float kBucketSpacing = 100;
inline constexpr float kBucketBelowMiddle = 60;
inline constexpr Vec2 kBucketAnchor{0.5f, 0};
// Tools: 1 paint, 2 camera, 3 clear, 4 undo; four frames side by side fill the tray.
inline constexpr int kToolCount = 4;
inline constexpr const char* kToolFrameImage = "ColorView_ThumbIcon.png";
inline constexpr const char* kToolFrameChosenImage = "ColorView_ThumbIcon_1.png";
inline constexpr std::array<Vec2, kToolCount> kToolPositions = {{{153, 260}, {307, 260}, {461, 260}, {615, 260}}};
inline constexpr int kToolFrameZ = 3;
inline constexpr const char* kToolIconImages = "ColorView_MainThumb_%d.png";
inline constexpr int kToolIconZ = 10;
inline constexpr int kPaintTool = 1, kCameraTool = 2, kClearTool = 3, kUndoTool = 4;
// Strokes and clears the undo tool can take back, newest first.
inline constexpr int kUndoDepth = 10;
inline constexpr int kCanvasWidth = 768, kCanvasHeight = 1024;
inline constexpr Vec2 kCanvasPosition{384, 512};
inline constexpr int kCanvasZ = 2;
inline constexpr const char* kPictureImages = "ColorView_Object_%d.png";
inline constexpr Vec2 kPicturePosition{384, 695};
inline constexpr int kPictureZ = 3;
inline constexpr Placed kSaveBurst{"fallingstar.plist", {384, 512}};
inline constexpr int kSaveBurstZ = 20;
inline constexpr Placed kMenuButton{"menu.png", {68, -90}};
inline constexpr int kMenuZ = 50;
inline constexpr float kLayerSquash = 0.7f;
inline constexpr float kBackgroundStretch = 1.2f;

// --- tool and bucket states ------------------------------------------------------------
inline constexpr int kReady = 255;
inline constexpr int kChosen = 254;      // a bucket chosen, or the paint tool at the start
inline constexpr int kPaintUsed = 250;   // the paint tool after a tap
inline constexpr int kDisabled = 150;
inline constexpr engine::Color3B kPaintStartTint{254, 254, 254};
inline constexpr engine::Color3B kDisabledTint{100, 100, 100};
inline constexpr engine::Color3B kWhiteTint{255, 255, 255};

// --- colours, by bucket ----------------------------------------------------------------
inline constexpr std::array<engine::Color3B, kBucketCount> kColours = {{
    {255, 0, 1}, {218, 187, 196}, {38, 31, 180}, {170, 87, 190}, {250, 0, 180}, {240, 0, 80}, {220, 47, 1},
    {166, 170, 1}, {147, 80, 250}, {220, 140, 206}, {3, 224, 113}, {0, 162, 255}, {240, 168, 2}, {0, 213, 217},
}};

// --- intro -----------------------------------------------------------------------------
inline constexpr float kStripSlideSeconds = 1.0f;
inline constexpr double kIntroLock = 1.05;

// --- taps and painting -----------------------------------------------------------------
inline constexpr float kToolPressScale = 0.9f;
inline constexpr double kToolPressHalf = 0.3;
inline constexpr int kBucketsOfPaintTool = 9;  // the paint tool wakes buckets 1 to 9
inline constexpr double kBucketFadeSeconds = 0.3;
inline constexpr double kCameraWakeSeconds = 0.5;
inline constexpr double kToolSleepSeconds = 0.4;
inline constexpr double kToolLock = 0.5;
inline constexpr float kBucketPressScale = 0.8f;
inline constexpr double kBucketPressHalf = 0.3;
inline constexpr float kBucketPulseScale = 0.9f;
inline constexpr double kBucketPulseIn = 0.5, kBucketPulseOut = 0.3, kBucketPulseRest = 1.0;
inline constexpr float kTapTravel = 10;  // a touch that ends this near its start is a tap
// Paint goes only where the picture is: strictly inside these bounds.
inline constexpr float kPaintMinX = 60, kPaintMaxX = 708, kPaintMinY = 361, kPaintMaxY = 992;
inline constexpr const char* kBrushImage = "Sv_Brush.png";
inline constexpr float kBrushScale = 0.3f;
inline constexpr double kBrushSoundEvery = 1.2;

// --- sounds and the saved picture ------------------------------------------------------
inline constexpr const char* kBrushSound = "brush.mp3";
inline constexpr const char* kCameraSound = "Camera.mp3";
inline constexpr const char* kCheerSound = "cheer.mp3";
inline constexpr const char* kClearSound = "RemoveItemsSFX.mp3";
inline constexpr const char* kUndoSound = "undo.mp3";
inline constexpr const char* kPhotoFile = "PhotoShoot_Photo.png";
inline constexpr const char* kPhotoForHost = "/PhotoShoot_Photo.png";
inline constexpr const char* kSavedTitle = "Image Save";
inline constexpr const char* kSavedText = "Successfully!";
inline constexpr const char* kNotSavedText = "The picture could not be saved.";

// --- spoken names (assets/sounds/voices.toml), said the first time each is picked -----
// The tools by what their icons show: a brush, a camera, an eraser, a turning-back arrow.
inline constexpr std::array<const char*, kToolCount> kToolNames = {
    "Name_Paintbrush.mp3", "Name_Camera.mp3", "Name_Eraser.mp3", "Name_Undo.mp3",
};
// The buckets by their colours above, in words a small child knows.
inline constexpr std::array<const char*, kBucketCount> kBucketNames = {
    "Name_Red.mp3",    "Name_Light_Pink.mp3",    "Name_Dark_Blue.mp3", "Name_Purple.mp3",
    "Name_Pink.mp3",   "Name_Cherry_Red.mp3",    "Name_Orange.mp3",    "Name_Olive_Green.mp3",
    "Name_Violet.mp3", "Name_Light_Purple.mp3",  "Name_Green.mp3",     "Name_Light_Blue.mp3",
    "Name_Yellow.mp3", "Name_Turquoise.mp3",
};

}  // namespace colouring_layout
