#pragma once
// Audio on SDL_mixer: the music streams from its file, effects are decoded into memory
// and kept by name until trimUnusedEffects() lets them go, and each playing effect has a
// mixer channel of its own.
//
// Sounds are found through Files::shared(). A sound that is missing or does not decode
// is remembered as such and plays nothing, without another report. An effect file larger
// than kMaxEffectFileBytes is refused unread: decoded whole, it would take many times its
// size in memory and stall the frame that asked for it.
//
// Only one instance may be open at a time (SDL_mixer's device is process-wide). Give it
// back (setAudio(nullptr)) before SDL_Quit.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class MixerAudio final : public Audio {
public:
    // Enough for every sound a busy screen overlaps (taps, praise, bursts, loops).
    static constexpr int kChannels = 32;
    // About a minute of MP3; the game's longest effect is under 50 KB.
    static constexpr std::size_t kMaxEffectFileBytes = 1u << 20;

    // Null, with the reason logged, when no audio device opens. Headless uses SDL's dummy
    // driver, which consumes the sound in real time and plays it nowhere.
    static std::unique_ptr<MixerAudio> open(bool headless = false);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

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
    void trimUnusedEffects(std::size_t keepBytes) override;
    std::size_t effectBytes() const override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    MixerAudio() = default;
    Mix_Chunk* effect(const std::string& name);   // null when it cannot play
    void unloadMusic();

    struct Effect {
        Chunk chunk;  // null: missing or undecodable, kept so that it is reported once
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, Effect> effects_;
    std::uint64_t uses_ = 0;
    std::array<unsigned, kChannels> channelEffect_{};  // the id last started on each channel
    unsigned lastEffectId_ = 0;

    std::string musicName_;
    _Mix_Music* music_ = nullptr;
};

}  // namespace engine
