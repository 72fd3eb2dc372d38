#pragma once
// Audio that plays nothing and remembers what it was asked, so that a test of a screen
// can check that a tap played its sound or that the music switch paused the music.
// It is also the process's audio until the host installs another: that one keeps no
// record, since headless and muted runs play through it for as long as the game runs.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/audio.h"

namespace engine {

class SilentAudio final : public Audio {
public:
    struct Event {
        enum class Kind { PlayMusic, PauseMusic, ResumeMusic, StopMusic, SetMusicVolume,
                          PlayEffect, StopEffect, StopAllEffects, SetEffectsVolume,
                          PreloadEffect };
        Kind kind;
        std::string name;   // PlayMusic, PlayEffect, PreloadEffect
        bool loop = false;  // PlayMusic, PlayEffect
        float volume = 0;   // SetMusicVolume, SetEffectsVolume: the clamped value
        unsigned id = 0;    // PlayEffect: the id it returned; StopEffect: the id asked for

        bool operator==(const Event&) const = default;
    };
    enum class MusicState { Stopped, Playing, Paused };

    explicit SilentAudio(bool recordEvents = true) : record_(recordEvents) {}

    void playMusic(const std::string& name, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return musicState_ == MusicState::Playing; }

    // Every effect "plays", so each call gets a fresh id and a test can follow it.
    unsigned playEffect(const std::string& name, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& name) override;
    // Nothing sounds, so a one-shot effect is over at once; a loop plays until stopped.
    int playingEffectCount() const override { return int(loopsPlaying_.size()); }

    // Every call in order, the ones that changed nothing included.
    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // How many times the effect was played.
    int effectPlays(std::string_view name) const;

    MusicState musicState() const { return musicState_; }
    const std::string& musicName() const { return musicName_; }   // the last track asked for
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

private:
    void note(Event event) {
        if (record_) events_.push_back(std::move(event));
    }
    bool record_;
    std::vector<Event> events_;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicName_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned lastEffectId_ = 0;
    std::vector<unsigned> loopsPlaying_;
};

}  // namespace engine
