/*
 * Holds the process's audio object, creating a silent one on demand, and limits volumes to their
 * range.
 */
#include "audio/audio.h"

#include <algorithm>

#include "audio/silent_audio.h"

namespace engine {
namespace {

std::unique_ptr<Audio>& instance() {
    static std::unique_ptr<Audio> current;
    return current;
}

}  // namespace

Audio& audio() {
    std::unique_ptr<Audio>& current = instance();
    if (!current) current = std::make_unique<SilentAudio>(/*recordEvents=*/false);
    return *current;
}

// Destroys the previous object, so references obtained from audio() earlier become invalid.
void setAudio(std::unique_ptr<Audio> replacement) { instance() = std::move(replacement); }

float clampVolume(float volume) {
    if (!(volume >= 0)) return 0;  // negative or NaN
    return std::min(volume, 1.0f);
}

}  // namespace engine
