#pragma once
// Background music and sound effects. The game plays through engine::audio(), the
// process's one instance: silent until the host installs a real one, so that logic
// tests and headless runs need no sound device.
//
// Sounds are named like every other asset ("FruteTap.mp3"); a missing or undecodable
// sound plays nothing.

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;

    // One track at a time: playing a track replaces the one before, from its start.
    virtual void playMusic(const std::string& name, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;   // only a paused track; a stopped one stays stopped
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;   // 0 to 1, clamped; kept across tracks
    // True while a track is started and neither paused, stopped nor finished.
    virtual bool isMusicPlaying() const = 0;

    // The id of the playing effect, never 0 and not reused while it plays; 0 when nothing
    // plays. Stopping an id that has finished does nothing.
    virtual unsigned playEffect(const std::string& name, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;   // 0 to 1, clamped
    // Decodes the effect now, so that its first play does not wait for the file.
    virtual void preloadEffect(const std::string& name) = 0;
    // Effects playing now, loops included: a loop that its screen never stopped plays on
    // after the screen is gone (leak checks).
    virtual int playingEffectCount() const { return 0; }
    // Frees decoded effects that are not playing, least recently played first, until those
    // left hold at most keepBytes; a freed one is decoded again when next played. Where the
    // platform decodes and keeps the sounds itself this does nothing.
    virtual void trimUnusedEffects(std::size_t keepBytes) { (void)keepBytes; }
    // Decoded effect samples held, in bytes.
    virtual std::size_t effectBytes() const { return 0; }
};

Audio& audio();
// Installs the process's instance; null goes back to silence.
void setAudio(std::unique_ptr<Audio> instance);

// A volume in 0 to 1; anything else (NaN included) is brought into the range.
float clampVolume(float volume);

}  // namespace engine
