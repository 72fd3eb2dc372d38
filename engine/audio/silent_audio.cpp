/*
 * Stands in for a player without making a sound: calls are passed to note() as events, and those
 * that change something also update the small state the getters read. Looping effects stay in
 * loopsPlaying_ until they are stopped.
 */
#include "audio/silent_audio.h"

#include <algorithm>

namespace engine {

using Kind = SilentAudio::Event::Kind;

void SilentAudio::playMusic(const std::string& name, bool loop) {
    note({Kind::PlayMusic, name, loop});
    musicName_ = name;
    musicState_ = MusicState::Playing;
}

void SilentAudio::pauseMusic() {
    note({Kind::PauseMusic});
    // Pausing stopped music changes nothing, so a later resume cannot start it.
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void SilentAudio::resumeMusic() {
    note({Kind::ResumeMusic});
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

void SilentAudio::stopMusic() {
    note({Kind::StopMusic});
    musicState_ = MusicState::Stopped;
}

void SilentAudio::setMusicVolume(float volume) {
    // Clamped before it is noted, so the event and the getter agree.
    musicVolume_ = clampVolume(volume);
    note({Kind::SetMusicVolume, {}, false, musicVolume_});
}

unsigned SilentAudio::playEffect(const std::string& name, bool loop) {
    if (++lastEffectId_ == 0) lastEffectId_ = 1;
    note({Kind::PlayEffect, name, loop, 0, lastEffectId_});
    if (loop) loopsPlaying_.push_back(lastEffectId_);
    return lastEffectId_;
}

void SilentAudio::stopEffect(unsigned id) {
    note({Kind::StopEffect, {}, false, 0, id});
    // The id of a one-shot effect is not in the list, so nothing is erased, though the call is
    // still noted.
    std::erase(loopsPlaying_, id);
}

void SilentAudio::stopAllEffects() {
    note({Kind::StopAllEffects});
    loopsPlaying_.clear();
}

void SilentAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    note({Kind::SetEffectsVolume, {}, false, effectsVolume_});
}

void SilentAudio::preloadEffect(const std::string& name) {
    note({Kind::PreloadEffect, name});
}

int SilentAudio::effectPlays(std::string_view name) const {
    return int(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind == Kind::PlayEffect && e.name == name;
    }));
}

}  // namespace engine
