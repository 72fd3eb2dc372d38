#pragma once
// The grown-up's choices kept in the settings store, beside the launch keys: read at
// launch, written when the grown-up's corner closes, and the volumes handed to the audio.
#include "platform/settings.h"

inline constexpr const char* kMusicVolumeKey = "musicVolume";
inline constexpr const char* kSoundVolumeKey = "soundVolume";
inline constexpr const char* kPraiseVoicesKey = "praiseVoices";
inline constexpr const char* kToolNamesKey = "toolNames";
inline constexpr const char* kNoDragKey = "noDrag";
inline constexpr const char* kLeftHandedKey = "leftHanded";

inline constexpr int kMinVolume = 0;
inline constexpr int kMaxVolume = 100;

// playerOptions from the store; a missing key, or a value that is not one of its choices
// (a volume outside 0 to 100, a switch other than 0 or 1), reads as the default.
void loadPlayerOptions(engine::Settings& settings);
// Stores playerOptions and flushes; false when the file could not be replaced.
bool savePlayerOptions(engine::Settings& settings);
// The music at the game's own level scaled by the music volume, effects and voices by the
// sound volume.
void applyPlayerVolumes();
