#pragma once
// The grown-up's choices: how loud, which voices speak, and how the tools are held.
// The grown-up's corner changes them and the settings store keeps them between
// launches; the desktop program's switches may override them for one run without
// storing anything. Read wherever they apply (audio, the activity kit); main thread only.

struct PlayerOptions {
    int musicVolume = 100;     // percent of the game's own music level
    int soundVolume = 100;     // percent, effects and voices
    bool praiseVoices = true;  // spoken praise at the end of steps
    bool toolNames = true;     // a tool's name spoken the first time it is picked in a visit
    bool noDrag = false;       // a tap picks a tool up and a second tap puts it back
    bool leftHanded = false;   // tool panels mirrored across the screen's centre line
};

inline PlayerOptions playerOptions;

// Switches of the desktop program for one run: laid over the stored choices (also after
// they are loaded again) and never stored.
struct PlayerOptionOverrides {
    bool noDrag = false;
    bool leftHanded = false;
    bool muteVoices = false;  // no praise and no tool names
};
inline PlayerOptionOverrides playerOptionOverrides;

inline void applyPlayerOptionOverrides() {
    if (playerOptionOverrides.noDrag) playerOptions.noDrag = true;
    if (playerOptionOverrides.leftHanded) playerOptions.leftHanded = true;
    if (playerOptionOverrides.muteVoices) playerOptions.praiseVoices = playerOptions.toolNames = false;
}
