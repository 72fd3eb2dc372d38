// The mixer on SDL's dummy driver: real decoding and channels, sound played into nothing
// in real time.

#include "audio/mixer_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// Byte by byte: GCC 12 at -O2 takes a range insert into the empty vector for an overflow.
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

// A mono 16-bit WAV file of a sine tone; formatCode 1 is plain PCM.
Bytes wav(double seconds, unsigned formatCode = 1) {
    constexpr unsigned kRate = 22050;
    const auto frames = std::uint32_t(seconds * kRate);
    Bytes b;
    putTag(b, "RIFF");
    put32(b, 36 + frames * 2);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, formatCode);
    put16(b, 1);            // channels
    put32(b, kRate);
    put32(b, kRate * 2);    // bytes a second
    put16(b, 2);            // bytes a frame
    put16(b, 16);           // bits a sample
    putTag(b, "data");
    put32(b, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        put16(b, unsigned(std::int16_t(8000 * std::sin(i * 440.0 * 6.2831853 / kRate))) & 0xffff);
    return b;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

// Waits for what the mixer's thread does in real time; the deadline only ends a hang.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int playingChannels() { return Mix_Playing(-1); }

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        writeFile(folder / "short.wav", wav(0.05));
        writeFile(folder / "long.wav", wav(0.5));
        writeFile(folder / "corrupt.mp3", text("this is no sound at all, only words"));
        writeFile(folder / "empty.mp3", {});
        writeFile(folder / "odd format.wav", wav(0.1, 0x7777));
        Files::shared().setAssetRoots({folder.path(), GV_AUDIO_FIXTURES});

        log::setSink([this](log::Level, const std::string& line) { logLines.push_back(line); });
        mixer = MixerAudio::open(/*headless=*/true);
        ASSERT_NE(mixer, nullptr);
    }

    void TearDown() override {
        mixer.reset();
        log::setSink(nullptr);
        Files::shared().setAssetRoots({});
        Files::shared().clearMissingAssets();
    }

    int linesMentioning(const std::string& name) const {
        int n = 0;
        for (const std::string& line : logLines) n += line.find(name) != std::string::npos;
        return n;
    }

    gvtest::TempFolder folder;
    std::vector<std::string> logLines;
    std::unique_ptr<MixerAudio> mixer;
};

TEST_F(MixerAudioTest, OpensOnTheDummyDriverWhenHeadless) {
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_EQ(Mix_AllocateChannels(-1), MixerAudio::kChannels);
}

TEST_F(MixerAudioTest, PlaysWavAndMp3EffectsEachWithItsOwnIdAndStopsThem) {
    const unsigned wavLoop = mixer->playEffect("long.wav", true);
    const unsigned mp3Loop = mixer->playEffect("tone.mp3", true);
    const unsigned mp3Again = mixer->playEffect("tone.mp3", true);
    ASSERT_NE(wavLoop, 0u);
    ASSERT_NE(mp3Loop, 0u);
    ASSERT_NE(mp3Again, 0u);
    EXPECT_NE(wavLoop, mp3Loop);
    EXPECT_NE(mp3Loop, mp3Again);
    EXPECT_EQ(playingChannels(), 3);

    mixer->stopEffect(mp3Loop);
    EXPECT_EQ(playingChannels(), 2);
    mixer->stopEffect(mp3Loop);   // twice: nothing more stops
    mixer->stopEffect(0);
    EXPECT_EQ(playingChannels(), 2);

    mixer->stopAllEffects();
    EXPECT_EQ(playingChannels(), 0);
    EXPECT_EQ(linesMentioning("tone.mp3"), 0);
}

TEST_F(MixerAudioTest, StoppingAFinishedEffectLeavesTheOneOnItsChannelPlaying) {
    const unsigned finished = mixer->playEffect("short.wav");
    ASSERT_NE(finished, 0u);
    ASSERT_TRUE(eventually([] { return playingChannels() == 0; }));

    const unsigned later = mixer->playEffect("long.wav", true);   // takes the freed channel
    ASSERT_NE(later, 0u);
    EXPECT_NE(later, finished);
    mixer->stopEffect(finished);
    EXPECT_EQ(playingChannels(), 1);
    mixer->stopEffect(later);
    EXPECT_EQ(playingChannels(), 0);
}

TEST_F(MixerAudioTest, AnEffectThatCannotPlayGivesIdZeroAndIsReportedOnce) {
    for (const char* name : {"missing.mp3", "corrupt.mp3", "empty.mp3", "odd format.wav"}) {
        SCOPED_TRACE(name);
        for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(mixer->playEffect(name), 0u);
        EXPECT_EQ(playingChannels(), 0);
        EXPECT_EQ(linesMentioning(name), 1);
    }
    EXPECT_NE(mixer->playEffect("short.wav"), 0u);   // the mixer carries on
}

// An effect is decoded whole into memory, so a file far beyond any effect (the game's
// longest is under 50 KB; 1 MB is a minute of MP3) is refused unread; music streams from
// its file, so the same file plays as music.
TEST_F(MixerAudioTest, ASoundFileFarTooLongForAnEffectIsRefusedButPlaysAsMusic) {
    const std::string tone = readFileBytes(std::string(GV_AUDIO_FIXTURES) + "/tone.mp3");
    ASSERT_FALSE(tone.empty());
    std::string longer;
    while (longer.size() <= (1u << 20)) longer += tone;
    writeFile(folder / "long.mp3", text(longer));

    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(mixer->playEffect("long.mp3"), 0u);
    EXPECT_EQ(linesMentioning("cannot read asset long.mp3: larger than 1048576 bytes"), 1);
    mixer->playMusic("long.mp3", true);
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->stopMusic();
}

TEST_F(MixerAudioTest, APreloadedEffectPlaysFromMemory) {
    mixer->preloadEffect("long.wav");
    std::filesystem::remove(folder / "long.wav");
    EXPECT_NE(mixer->playEffect("long.wav"), 0u);
    EXPECT_TRUE(Files::shared().missingAssets().empty());
}

// Decoded effects of screens that have gone are let go past a budget: never one that is
// playing, the least recently played first; a freed one is decoded again when played.
TEST_F(MixerAudioTest, TrimmingFreesEffectsThatAreNotPlayingLeastRecentlyPlayedFirst) {
    mixer->preloadEffect("short.wav");
    const std::size_t shortBytes = mixer->effectBytes();
    mixer->preloadEffect("long.wav");
    const std::size_t longBytes = mixer->effectBytes() - shortBytes;
    ASSERT_NE(mixer->playEffect("tone.mp3", true), 0u);
    const std::size_t toneBytes = mixer->effectBytes() - shortBytes - longBytes;
    ASSERT_GT(shortBytes, 0u);
    ASSERT_GT(longBytes, shortBytes) << "ten times as long";
    ASSERT_GT(toneBytes, 0u);
    ASSERT_NE(mixer->playEffect("short.wav"), 0u);  // now played after long.wav
    ASSERT_TRUE(eventually([] { return playingChannels() == 1; }));

    mixer->trimUnusedEffects(toneBytes + shortBytes);
    EXPECT_EQ(mixer->effectBytes(), toneBytes + shortBytes) << "long.wav, played longest ago, goes first";
    mixer->trimUnusedEffects(0);
    EXPECT_EQ(mixer->effectBytes(), toneBytes) << "the playing loop stays";
    EXPECT_EQ(playingChannels(), 1) << "and plays on";

    EXPECT_NE(mixer->playEffect("long.wav"), 0u) << "a freed effect plays again";
    EXPECT_EQ(mixer->effectBytes(), toneBytes + longBytes);
    std::filesystem::remove(folder / "short.wav");
    EXPECT_EQ(mixer->playEffect("short.wav"), 0u) << "short.wav was freed: only its file could give it now";
    mixer->stopAllEffects();
}

TEST_F(MixerAudioTest, MusicLoopsPausesResumesAndStops) {
    mixer->setMusicVolume(0.1f);
    mixer->playMusic("tone.mp3", true);
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);   // the volume set before the track holds for it

    // The tone lasts 0.3 s: a looping track is still going well after that.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(mixer->isMusicPlaying());

    mixer->pauseMusic();
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_TRUE(Mix_PausedMusic());
    mixer->resumeMusic();
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->stopMusic();
    EXPECT_FALSE(mixer->isMusicPlaying());
    mixer->resumeMusic();
    EXPECT_FALSE(mixer->isMusicPlaying());

    mixer->playMusic("tone.mp3", false);
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_TRUE(eventually([&] { return !mixer->isMusicPlaying(); }));
}

TEST_F(MixerAudioTest, MusicThatCannotPlayLeavesSilence) {
    for (const char* name : {"missing.mp3", "corrupt.mp3", "empty.mp3"}) {
        SCOPED_TRACE(name);
        mixer->playMusic("tone.mp3", true);
        ASSERT_TRUE(mixer->isMusicPlaying());
        mixer->playMusic(name, true);
        EXPECT_FALSE(mixer->isMusicPlaying());
        mixer->resumeMusic();
        EXPECT_FALSE(mixer->isMusicPlaying());
    }
}

TEST_F(MixerAudioTest, VolumesAreClampedOntoTheMixersScale) {
    struct Case {
        float asked;
        int mixer;
    };
    for (const Case& c : {Case{0.5f, 64}, Case{0.1f, 13}, Case{1, 128}, Case{7, 128}, Case{-1, 0}}) {
        SCOPED_TRACE(c.asked);
        mixer->setEffectsVolume(c.asked);
        EXPECT_EQ(Mix_Volume(0, -1), c.mixer);
        EXPECT_EQ(Mix_Volume(MixerAudio::kChannels - 1, -1), c.mixer);
        mixer->setMusicVolume(c.asked);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);
    }
}

}  // namespace
}  // namespace engine
