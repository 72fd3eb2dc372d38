#pragma once
// Audio in the browser, on Web Audio: the browser decodes the game's MP3 data itself
// (asynchronously: a sound asked for before its decoding is done starts when it is).
// Browsers keep audio suspended until the first touch or key on the page; music started
// before then is heard from that moment.
//
// Sounds are read through Files::shared(); a missing or undecodable one plays nothing.

#include <string>
#include <unordered_map>

#include "audio/audio.h"

namespace engine {

class WebAudio final : public Audio {
public:
    static constexpr std::size_t kMaxSoundFileBytes = 8u << 20;

    WebAudio();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void playMusic(const std::string& name, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

    unsigned playEffect(const std::string& name, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& name) override;
    int playingEffectCount() const override;

private:
    // Hands the sound's bytes to the browser once; false when there are none.
    bool load(const std::string& name);

    std::unordered_map<std::string, bool> loaded_;  // name: handed over (false: missing)
    unsigned lastEffectId_ = 0;
};

}  // namespace engine
