/*
 * Puts the process-wide variables back to their starting values, and on top of that prepares the
 * state from which a level can be opened directly.
 */
#include "app/game_state.h"

#include "app/player_options.h"

void resetGameState() {
    // Assigning a fresh struct also covers fields added later; the plain variables below need a
    // line each.
    playerOptions = PlayerOptions{};
    playerOptionOverrides = PlayerOptionOverrides{};
    whichLevel = 0;
    Counter = 0;
    LevelMaintain = 0.0f;
    WhichSubLevel = 0;
    WhichCharacter = 0;
    MaintainMKToDP.fill(0);
    MaintainItem.fill(0);
    WhichMinigame = 1;
    WhichMG_SubItm = 1;
    storeTag = 0;

    sound = 0;
    isPopupOpen = false;
    isMainScreen = 0;
    AppOpen_Show = 0;
    isVideoWatch = false;
    isIphone5 = false;
    i5Width = 0;

    // Only the pointers are cleared; no overlay is deleted here.
    Spa_hint = nullptr;
    BackSpa_Hint = nullptr;
    Makeup_Hint = nullptr;
    Dressup_Hint = nullptr;
    NailSalon_Hint = nullptr;
    Pumkin_Hint = nullptr;
    ClsObj_HandLV = nullptr;
    Cotail_Hint = nullptr;
    Ballon_Hint = nullptr;
    ColorDraw_Hint = nullptr;
    Jigsaw_hint = nullptr;
}

void freshStateForLevel(int level, int character) {
    resetGameState();
    // Same two values as the launch writes; keep them in step.
    isIphone5 = true;
    i5Width = 130;
    isMainScreen = 1;
    WhichCharacter = character;
    whichLevel = level;
}
