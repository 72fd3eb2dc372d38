// Runs without a sound device (headless, muted, or a machine with none) play through the
// process's default audio for as long as the game runs: whatever it keeps per sound must
// not grow with the length of play.

#include <gtest/gtest.h>

#include "audio/audio.h"
#include "audio/silent_audio.h"

namespace {

constexpr int kSoundsOfALongGame = 100000;

TEST(DefaultAudio, KeepsNoRecordThatGrowsWithEverySound) {
    engine::setAudio(nullptr);
    const auto* silent = dynamic_cast<const engine::SilentAudio*>(&engine::audio());
    ASSERT_NE(silent, nullptr);
    for (int i = 0; i < kSoundsOfALongGame; ++i) {
        const unsigned loop = engine::audio().playEffect("Shower.mp3", true);
        engine::audio().playEffect("Tool Entry & Exit 1.mp3");
        engine::audio().stopEffect(loop);
    }
    EXPECT_EQ(engine::audio().playingEffectCount(), 0);
    EXPECT_LT(silent->events().size(), std::size_t(kSoundsOfALongGame));
}

}  // namespace
