#pragma once
// What outlives a change of scene. Screens never hold references to each other, so the
// few values one screen leaves for the next live here as plain process-wide variables.
// None is saved: every launch starts from these initial values. Main thread only.

#include <array>
#include <cstdint>

class Hand_Indication;

// Navigation and choices.
inline std::int32_t whichLevel = 0;        // level to open next, 1 to 9
inline std::int32_t Counter = 0;           // page shown by the level select, 0 to 8
inline float LevelMaintain = 0.0f;         // level-select pager x, -1200 per page
inline std::int32_t WhichSubLevel = 0;     // pass of the nail salon
inline std::int32_t WhichCharacter = 0;    // chosen character, 1 to 3
inline std::array<std::int32_t, 20> MaintainMKToDP{};  // make-up choice per category
inline std::array<std::int32_t, 20> MaintainItem{};    // dress-up item memory
inline std::int32_t WhichMinigame = 1;
inline std::int32_t WhichMG_SubItm = 1;
inline std::int32_t storeTag = 0;

// Flags and services.
inline std::int32_t sound = 0;             // 0 music playing, 1 music paused
inline bool isPopupOpen = false;
inline std::int32_t isMainScreen = 0;
inline std::int32_t AppOpen_Show = 0;      // non-zero once a rewarded video was started
inline bool isVideoWatch = false;
inline bool isIphone5 = false;
inline std::int32_t i5Width = 0;

// The host's classes, in its package "org/gloamveil/app" (a build setting of the host
// application; the exported entry points' names follow it).
inline const char* AppActivityClassName = "org/gloamveil/app/AppActivity";
inline constexpr const char* kConnectivityClassName = "org/gloamveil/app/Connectivity";

// Each activity's hint overlay, overwritten when the activity is built again.
inline Hand_Indication* Spa_hint = nullptr;
inline Hand_Indication* BackSpa_Hint = nullptr;
inline Hand_Indication* Makeup_Hint = nullptr;
inline Hand_Indication* Dressup_Hint = nullptr;
inline Hand_Indication* NailSalon_Hint = nullptr;
inline Hand_Indication* Pumkin_Hint = nullptr;
inline Hand_Indication* ClsObj_HandLV = nullptr;
inline Hand_Indication* Cotail_Hint = nullptr;
inline Hand_Indication* Ballon_Hint = nullptr;
inline Hand_Indication* ColorDraw_Hint = nullptr;
inline Hand_Indication* Jigsaw_hint = nullptr;

// Keys of the settings store.
inline constexpr const char* kIsFirstKey = "isFirst";
inline constexpr const char* kIsLevelOpenKey = "isLevelOpen%d";  // n = 1 to 3

// Puts every variable above, and the player options, back to their initial values (tests
// start each case fresh).
void resetGameState();
// That, then the state a launch and the normal flow (main menu, character, level select)
// leave for the loading screen of `level` with `character` chosen: tests and benchmarks
// open a level from here as a player would.
void freshStateForLevel(int level, int character);
