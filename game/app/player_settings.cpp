/*
 * Moves the player's options between the settings store and the global playerOptions, and passes
 * the volumes on to the audio engine. Loading does not change what is heard; applyPlayerVolumes()
 * must follow it.
 */
#include "app/player_settings.h"

#include "app/game_application.h"
#include "app/player_options.h"
#include "audio/audio.h"

namespace {

// A stored number outside the range is replaced by the default, not moved to the nearest limit.
int storedVolume(engine::Settings& settings, const char* key, int defaultValue) {
    const int value = settings.getInt(key, defaultValue);
    return value >= kMinVolume && value <= kMaxVolume ? value : defaultValue;
}

// The cast keeps the division in floating point.
float fraction(int percent) { return static_cast<float>(percent) / kMaxVolume; }

}  // namespace

void loadPlayerOptions(engine::Settings& settings) {
    const PlayerOptions defaults;
    playerOptions.musicVolume = storedVolume(settings, kMusicVolumeKey, defaults.musicVolume);
    playerOptions.soundVolume = storedVolume(settings, kSoundVolumeKey, defaults.soundVolume);
    playerOptions.praiseVoices = settings.getBool(kPraiseVoicesKey, defaults.praiseVoices);
    playerOptions.toolNames = settings.getBool(kToolNamesKey, defaults.toolNames);
    playerOptions.noDrag = settings.getBool(kNoDragKey, defaults.noDrag);
    playerOptions.leftHanded = settings.getBool(kLeftHandedKey, defaults.leftHanded);
    // Must come last: with the noDrag switch on and false stored, the load above writes false and
    // this turns it back to true.
    applyPlayerOptionOverrides();
}

bool savePlayerOptions(engine::Settings& settings) {
    settings.setInt(kMusicVolumeKey, playerOptions.musicVolume);
    settings.setInt(kSoundVolumeKey, playerOptions.soundVolume);
    // A switch of this run only keeps what was stored before it.
    if (!playerOptionOverrides.muteVoices) {
        settings.setBool(kPraiseVoicesKey, playerOptions.praiseVoices);
        settings.setBool(kToolNamesKey, playerOptions.toolNames);
    }
    if (!playerOptionOverrides.noDrag) settings.setBool(kNoDragKey, playerOptions.noDrag);
    if (!playerOptionOverrides.leftHanded) settings.setBool(kLeftHandedKey, playerOptions.leftHanded);
    return settings.flush();
}

void applyPlayerVolumes() {
    // At kMaxVolume the fraction is 1, so music peaks at kMusicVolume, 0.1, while effects reach 1.
    engine::audio().setMusicVolume(GameApplication::kMusicVolume * fraction(playerOptions.musicVolume));
    engine::audio().setEffectsVolume(fraction(playerOptions.soundVolume));
}
