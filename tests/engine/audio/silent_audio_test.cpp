// The silent recorder: what game tests assert their sounds and music switches against.

#include "audio/silent_audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SilentAudio; inside the unnamed namespace below it would not be found.
void PrintTo(const SilentAudio::Event& e, std::ostream* os) {
    *os << "{kind " << int(e.kind) << ", \"" << e.name << "\", loop " << e.loop << ", volume "
        << e.volume << ", id " << e.id << "}";
}

namespace {

using ::testing::ElementsAre;
using Event = SilentAudio::Event;
using Kind = Event::Kind;
using MusicState = SilentAudio::MusicState;

TEST(SilentAudioTest, IsTheProcessAudioUntilAnotherIsInstalledAndAfterItIsRemoved) {
    // The cast gives null for another kind of audio. This holds only while no earlier test in the
    // process leaves its own audio installed.
    EXPECT_NE(dynamic_cast<SilentAudio*>(&audio()), nullptr);

    auto installed = std::make_unique<SilentAudio>();
    // Kept because the move empties the unique_ptr; it must not be followed once the instance is
    // removed.
    SilentAudio* expected = installed.get();
    setAudio(std::move(installed));
    EXPECT_EQ(&audio(), expected);
    audio().playEffect("FruteTap.mp3");
    EXPECT_EQ(expected->effectPlays("FruteTap.mp3"), 1);

    // The removed instance is freed, so the fallback may well sit at its address: what
    // proves it is a fresh one is that it remembers nothing of the calls made before.
    setAudio(nullptr);
    auto* silent = dynamic_cast<SilentAudio*>(&audio());
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(silent->events().empty());
}

TEST(SilentAudioTest, RecordsEveryCallInOrderAndGivesEachEffectItsOwnId) {
    SilentAudio a;
    a.setMusicVolume(0.1f);
    a.playMusic("BackgrounMusic.mp3", true);
    a.preloadEffect("FruteTap.mp3");
    // The ids are kept for the expected events below. The test asks only that they differ and that
    // the first is not 0, not for particular numbers.
    const unsigned tap = a.playEffect("FruteTap.mp3");
    const unsigned loop = a.playEffect("bubbles.mp3", true);
    const unsigned again = a.playEffect("FruteTap.mp3");
    a.stopEffect(loop);
    a.stopAllEffects();
    a.setEffectsVolume(0.5f);
    a.pauseMusic();
    a.resumeMusic();
    a.stopMusic();

    EXPECT_NE(tap, 0u);
    EXPECT_NE(loop, tap);
    EXPECT_NE(again, loop);
    EXPECT_NE(again, tap);
    // Fields come in the order kind, name, loop, volume, id, and those left out take their
    // defaults. Stopping an effect is recorded by its id, with no name.
    EXPECT_THAT(a.events(),
                ElementsAre(Event{Kind::SetMusicVolume, "", false, 0.1f},
                            Event{Kind::PlayMusic, "BackgrounMusic.mp3", true},
                            Event{Kind::PreloadEffect, "FruteTap.mp3"},
                            Event{Kind::PlayEffect, "FruteTap.mp3", false, 0, tap},
                            Event{Kind::PlayEffect, "bubbles.mp3", true, 0, loop},
                            Event{Kind::PlayEffect, "FruteTap.mp3", false, 0, again},
                            Event{Kind::StopEffect, "", false, 0, loop},
                            Event{Kind::StopAllEffects},
                            Event{Kind::SetEffectsVolume, "", false, 0.5f},
                            Event{Kind::PauseMusic}, Event{Kind::ResumeMusic},
                            Event{Kind::StopMusic}));
    // Only plays count: this sound was preloaded once and played twice, which gives 2.
    EXPECT_EQ(a.effectPlays("FruteTap.mp3"), 2);
    EXPECT_EQ(a.effectPlays("bubbles.mp3"), 1);
    EXPECT_EQ(a.effectPlays("never.mp3"), 0);

    a.clearEvents();
    EXPECT_TRUE(a.events().empty());
    // The count of plays starts again from 0 once the events are cleared.
    EXPECT_EQ(a.effectPlays("FruteTap.mp3"), 0);
}

// A run of calls and the music state they must lead to; the first field names the case in a
// failure.
struct MusicCase {
    const char* what;
    std::function<void(SilentAudio&)> calls;
    MusicState state;
};

// The rules behind the table: a pause takes hold only while music plays, a resume only while it is
// paused, and a new track plays even if the last one was paused. A pause before any track is not
// remembered.
const MusicCase kMusicCases[] = {
    {"nothing started", [](SilentAudio&) {}, MusicState::Stopped},
    {"played", [](SilentAudio& a) { a.playMusic("m.mp3", true); }, MusicState::Playing},
    {"paused", [](SilentAudio& a) { a.playMusic("m.mp3", true); a.pauseMusic(); }, MusicState::Paused},
    {"resumed",
     [](SilentAudio& a) { a.playMusic("m.mp3", true); a.pauseMusic(); a.resumeMusic(); },
     MusicState::Playing},
    {"paused before it started", [](SilentAudio& a) { a.pauseMusic(); a.resumeMusic(); },
     MusicState::Stopped},
    {"resumed after a stop",
     [](SilentAudio& a) { a.playMusic("m.mp3", true); a.stopMusic(); a.resumeMusic(); },
     MusicState::Stopped},
    {"paused while paused",
     [](SilentAudio& a) { a.playMusic("m.mp3", true); a.pauseMusic(); a.pauseMusic(); },
     MusicState::Paused},
    {"played again while paused",
     [](SilentAudio& a) { a.playMusic("m.mp3", true); a.pauseMusic(); a.playMusic("n.mp3", false); },
     MusicState::Playing},
};

TEST(SilentAudioTest, FollowsTheMusicStateAsTheMixerWould) {
    for (const MusicCase& c : kMusicCases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case, so no state carries over from the one before.
        SilentAudio a;
        c.calls(a);
        EXPECT_EQ(a.musicState(), c.state);
        // Paused music counts as not playing, just like stopped music.
        EXPECT_EQ(a.isMusicPlaying(), c.state == MusicState::Playing);
    }
}

TEST(SilentAudioTest, ClampsVolumesIntoZeroToOne) {
    struct Case {
        float asked, kept;
    };
    // NaN has its own case because it compares false with both bounds, so a plain pair of range
    // checks would let it through; it has to come out as 0.
    const Case cases[] = {{0.1f, 0.1f}, {0, 0}, {1, 1}, {-0.5f, 0}, {3, 1}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        SilentAudio a;
        a.setMusicVolume(c.asked);
        a.setEffectsVolume(c.asked);
        EXPECT_EQ(a.musicVolume(), c.kept);
        EXPECT_EQ(a.effectsVolume(), c.kept);
        // The last event is the effects volume, set second. It holds the clamped value: asking for
        // 3 records 1.
        EXPECT_EQ(a.events().back().volume, c.kept);
    }
}

}  // namespace
}  // namespace engine
