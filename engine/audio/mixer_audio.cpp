/*
 * Plays streamed music and decoded effects through SDL_mixer. open() brings up SDL audio, the MP3
 * decoder and the device, and the destructor releases them in reverse once the sounds are freed.
 * An effect's name goes to effect(), which finds or loads its chunk in effects_; playEffect() puts
 * that chunk on a free channel and records a new id in channelEffect_, where stopEffect() looks it
 * up. Music is a single track apart from those channels, replaced when another name is asked for.
 */
#include "audio/mixer_audio.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/log.h"
#include "platform/files.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;   // about 23 ms: a tap is heard with the touch

int mixerVolume(float volume) { return int(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)); }

// The stream borrows the bytes, so the vector must outlive it. Setting SDL's error lets the
// caller's Mix_GetError() report these refusals too.
SDL_RWops* readOnlyStream(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) {
        SDL_SetError(bytes.empty() ? "the file is empty" : "the file is too large");
        return nullptr;
    }
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(bool headless) {
    // The driver is chosen when the subsystem starts, so the hint has to come first; override
    // priority beats the environment variable.
    if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("no audio: %s", SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log::warn("no MP3 decoder, sounds will be silent: %s", Mix_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        log::warn("no audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio);
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    // Member destructors run after this body, when the mixer is already closed, so the chunks must
    // go here.
    effects_.clear();
    unloadMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

void MixerAudio::unloadMusic() {
    if (music_) Mix_FreeMusic(music_);  // halts it first
    music_ = nullptr;
    musicName_.clear();
}

void MixerAudio::playMusic(const std::string& name, bool loop) {
    // The track already loaded restarts without reopening its file. For another name the old one
    // is freed first, so a failed load leaves silence.
    if (!music_ || name != musicName_) {
        unloadMusic();
        // Streamed from the file as it plays, so its length costs no memory.
        const std::string path = Files::shared().assetPath(name);
        if (path.empty()) return;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            log::warn("cannot decode music %s: %s", name.c_str(), Mix_GetError());
            return;
        }
        musicName_ = name;
    }
    // Looping inside the mixer has no gap between the end and the start.
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
        log::warn("cannot play music %s: %s", name.c_str(), Mix_GetError());
}

void MixerAudio::pauseMusic() { Mix_PauseMusic(); }

void MixerAudio::resumeMusic() { Mix_ResumeMusic(); }

void MixerAudio::stopMusic() { Mix_HaltMusic(); }

void MixerAudio::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

// SDL_mixer still counts paused music as playing, hence the second test.
bool MixerAudio::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

Mix_Chunk* MixerAudio::effect(const std::string& name) {
    auto cached = effects_.find(name);
    if (cached != effects_.end()) {
        cached->second.lastUse = ++uses_;
        return cached->second.chunk.get();
    }

    Chunk chunk;
    if (std::optional<std::vector<std::uint8_t>> bytes = Files::shared().readAsset(name, kMaxEffectFileBytes)) {
        SDL_RWops* stream = readOnlyStream(*bytes);
        // The 1 makes the loader close the stream, even on failure. The chunk holds decoded
        // samples of its own, so the file's bytes may go.
        chunk.reset(stream ? Mix_LoadWAV_RW(stream, 1) : nullptr);
        if (!chunk) log::warn("cannot decode sound %s: %s", name.c_str(), Mix_GetError());
    }
    return effects_.emplace(name, Effect{std::move(chunk), ++uses_}).first->second.chunk.get();
}

std::size_t MixerAudio::effectBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, effect] : effects_)
        if (effect.chunk) bytes += effect.chunk->alen;
    return bytes;
}

// Drops the least recently used chunks until the rest fit. With keepBytes 300 and idle chunks of
// 200, 100 and 150 bytes, oldest first, dropping the 200 leaves 250 and the loop ends. Playing
// chunks are passed over, so the total may stay above the limit.
void MixerAudio::trimUnusedEffects(std::size_t keepBytes) {
    std::size_t bytes = effectBytes();
    if (bytes <= keepBytes) return;
    std::set<const Mix_Chunk*> playing;
    // Freeing a chunk halts its channels, so playing ones are spared. A finished channel keeps its
    // last chunk pointer, perhaps freed since, hence the Mix_Playing() test.
    for (int channel = 0; channel < kChannels; ++channel)
        if (Mix_Playing(channel)) playing.insert(Mix_GetChunk(channel));
    std::vector<std::pair<std::uint64_t, std::string>> byAge;
    for (const auto& [name, effect] : effects_)
        if (effect.chunk && !playing.contains(effect.chunk.get())) byAge.emplace_back(effect.lastUse, name);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [lastUse, name] : byAge) {
        if (bytes <= keepBytes) break;
        const auto it = effects_.find(name);
        bytes -= it->second.chunk->alen;
        effects_.erase(it);
    }
}

void MixerAudio::preloadEffect(const std::string& name) { effect(name); }

int MixerAudio::playingEffectCount() const { return Mix_Playing(-1); }

unsigned MixerAudio::playEffect(const std::string& name, bool loop) {
    Mix_Chunk* chunk = effect(name);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        log::debug("sound %s dropped: %s", name.c_str(), Mix_GetError());
        return 0;
    }
    // Zero means no effect, so the count skips it when it wraps.
    if (++lastEffectId_ == 0) lastEffectId_ = 1;
    channelEffect_[std::size_t(channel)] = lastEffectId_;
    return lastEffectId_;
}

void MixerAudio::stopEffect(unsigned id) {
    if (id == 0) return;
    for (std::size_t channel = 0; channel < channelEffect_.size(); ++channel) {
        if (channelEffect_[channel] != id) continue;
        // The channel is the effect's only while the effect plays; a finished effect's
        // channel is free or plays a later effect with another id.
        if (Mix_Playing(int(channel))) Mix_HaltChannel(int(channel));
        channelEffect_[channel] = 0;
        return;
    }
}

void MixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    channelEffect_.fill(0);
}

// Channels keep their volume, so later effects get it too.
void MixerAudio::setEffectsVolume(float volume) { Mix_Volume(-1, mixerVolume(volume)); }

}  // namespace engine
