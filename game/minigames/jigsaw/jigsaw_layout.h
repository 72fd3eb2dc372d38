#pragma once
// Nodes, home positions, tray slots and timings of the jigsaw. Design points, y upward;
// the layer is shown squashed to 0.7 about the screen centre and its background
// stretched 1.2 inside it.
#include <array>

#include "base/geometry.h"

namespace jigsaw_layout {

using engine::Vec2;

struct Placed {
    const char* image;
    Vec2 position;
};

inline constexpr int kPieceCount = 12;

// --- nodes -----------------------------------------------------------------------------
inline constexpr int kHintZ = 50;
inline constexpr Placed kBackground{"JigsawView_BG.png", {384, 512}};
inline constexpr Placed kSmoke{"SmokeParticle.plist", {320, 400}};
inline constexpr double kSmokeRestartEvery = 15;
inline constexpr Placed kGroundSmoke{"LevelSmokePart.plist", {384, -100}};
inline constexpr Placed kBoard{"JigsawView_Box.png", {384, 634}};
inline constexpr const char* kPictureNumberFormat = "%d/3";
inline constexpr const char* kPictureNumberFont = "Marker Felt.ttf";
inline constexpr float kPictureNumberSize = 45;
inline constexpr engine::Color4B kPictureNumberColour{0, 0, 255, 255};
inline constexpr engine::Color4B kPictureNumberGlow{255, 255, 255, 255};
inline constexpr Vec2 kPictureNumberPosition{356, 818};  // in the board
inline constexpr const char* kShadowImages = "JigsawView10_AnimalShadow_%d.png";
inline constexpr Vec2 kPicturePosition{388, 578};
inline constexpr const char* kPieceImages = "JigsawView10_UseItms_%d_%d.png";  // picture, piece
inline constexpr int kTargetZ = 10;
inline constexpr const char* kFullPictureImages = "JigsawView10_FullAnimal_%d.png";
inline constexpr Placed kTray{"JigsawView_MainPanl.png", {384, 60}};
inline constexpr int kTrayZ = 3;
inline constexpr const char* kThumbImages = "JigsawView10_Thumb_%d_%d.png";
inline constexpr int kThumbZ = 10;
inline constexpr int kDragZ = 20;
inline constexpr const char* kDropMarkerImage = "dummy_dot.png";
inline constexpr int kDropMarkerZ = -10;
inline constexpr const char* kPlaceBurst = "toolComplete.plist";
inline constexpr const char* kFinishBurst = "fallingstar.plist";
inline constexpr Vec2 kFinishBurstPosition{384, 512};
inline constexpr int kBurstZ = 20;
inline constexpr Placed kMenuButton{"menu.png", {68, -90}};
inline constexpr int kMenuZ = 50;
inline constexpr Vec2 kParked{100000, 100000};
inline constexpr float kLayerSquash = 0.7f;
inline constexpr float kBackgroundStretch = 1.2f;

// Where each piece's centre stands when the picture is complete.
inline constexpr std::array<Vec2, kPieceCount> kHomes = {{
    {209, 851}, {390, 823}, {566, 850},
    {178, 669}, {390, 668}, {599, 668},
    {209, 484}, {388, 483}, {568, 484},
    {178, 331}, {388, 302}, {600, 331},
}};

// The tray offers four pieces at a time.
inline constexpr int kTraySlots = 4;
inline constexpr std::array<Vec2, kTraySlots> kTraySlotPositions = {{{148, 60}, {312, 55}, {461, 60}, {628, 61}}};

// --- the tray filling in -----------------------------------------------------------------
inline constexpr double kThumbStagger = 0.1;
inline constexpr double kThumbFadeSeconds = 0.5;
inline constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";

// Said the first time in a visit that a piece is picked up (assets/sounds/voices.toml).
inline constexpr const char* kPieceName = "Name_Puzzle_Piece.mp3";

// --- dropping ----------------------------------------------------------------------------
inline constexpr int kReady = 255;
inline constexpr double kDropLock = 0.6;
inline constexpr float kPlacedStartScale = 1.5f;
inline constexpr double kPlaceSettleSeconds = 0.3;
inline constexpr double kReturnSeconds = 0.5;
inline constexpr const char* kRightSound = "Success.mp3";
inline constexpr const char* kWrongSound = "Panel Exit.mp3";
inline constexpr double kPraiseDelay = 0.3;

// --- finishing -----------------------------------------------------------------------------
inline constexpr const char* kFinishSound = "particle 2.mp3";
inline constexpr const char* kCheerSound = "cheer.mp3";
inline constexpr double kFinishLock = 2.0;
inline constexpr double kFullPictureFadeSeconds = 0.5;
inline constexpr double kPiecesFadeSeconds = 0.2;
inline constexpr double kBeforeLeaving = 1.0;
inline constexpr double kLeaveFadeSeconds = 0.5;

}  // namespace jigsaw_layout
