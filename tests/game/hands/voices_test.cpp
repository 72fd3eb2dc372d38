// Spoken tool names: once a visit, on the pick, and never over praise.
#include "hands_fixture.h"
#include "app/player_options.h"
#include "common/voices.h"

namespace {

using namespace handstest;
namespace L = spa_layout;

constexpr double kWord = 1.3;  // the longest word the voice says, with its tail

class Voices : public HandsFixture {
protected:
    void pickAndDrop(Vec2 at) {
        down(at);
        up(at);
    }
};

TEST_F(Voices, AToolsNameIsSaidTheFirstTimeItIsPickedInAVisit) {
    startAtFirstCream();
    pickAndDrop(kFirstCreamRest);
    EXPECT_EQ(countAudio("effect Name_Cream.mp3"), 1);
    driver.advance(2);
    pickAndDrop(kFirstCreamRest);
    EXPECT_EQ(countAudio("effect Name_Cream.mp3"), 1) << "once a visit";

    startAtFirstCream();  // a new visit
    pickAndDrop(kFirstCreamRest);
    EXPECT_EQ(countAudio("effect Name_Cream.mp3"), 2);

    playerOptions.toolNames = false;
    startAtFirstCream();
    pickAndDrop(kFirstCreamRest);
    EXPECT_EQ(countAudio("effect Name_Cream.mp3"), 2) << "names switched off";
}

TEST_F(Voices, PraiseWaitsForANameAndANameIsDroppedWhilePraiseTalks) {
    start();
    ASSERT_TRUE(voices::speakToolName("Name_Towel.mp3"));
    voices::speakPraise(spa, "Amazing.mp3");
    EXPECT_EQ(countAudio("effect Amazing.mp3"), 0) << "not over the name";
    driver.advance(kWord - 0.1);
    EXPECT_EQ(countAudio("effect Amazing.mp3"), 0);
    driver.advance(0.2);
    EXPECT_EQ(countAudio("effect Amazing.mp3"), 1);

    EXPECT_FALSE(voices::speakToolName("Name_Cream.mp3")) << "not over the praise";
    driver.advance(kWord);
    EXPECT_TRUE(voices::speakToolName("Name_Cream.mp3"));
    EXPECT_EQ(countAudio("effect Name_Cream.mp3"), 1);

    playerOptions.praiseVoices = false;
    driver.advance(kWord);
    voices::speakPraise(spa, "Amazing.mp3");
    driver.advance(kWord);
    EXPECT_EQ(countAudio("effect Amazing.mp3"), 1) << "praise switched off";

    // A cheer waits for a name as praise does, but is no praise word.
    ASSERT_TRUE(voices::speakToolName("Name_Towel.mp3"));
    voices::speakAfterName(spa, "cheer.mp3");
    EXPECT_EQ(countAudio("effect cheer.mp3"), 0);
    driver.advance(kWord + 0.1);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 1);
}

TEST_F(Voices, ANameDroppedForPraiseIsSaidAtALaterPick) {
    startAtFirstCream();
    rubWithHeldFinger(kFirstCreamRest);
    // Praise comes 0.3 s after the step; the shower opens once the jar is back, 0.5 s after.
    driver.advance(0.65);
    ASSERT_EQ(countAudio("effect Amazing.mp3") + countAudio("effect beautiful.mp3") + countAudio("effect Excellent.mp3") +
                  countAudio("effect fantastic.mp3") + countAudio("effect perfect_01.mp3") +
                  countAudio("effect perfect.mp3") + countAudio("effect Vary_Good.mp3") +
                  countAudio("effect Well_Done.mp3"),
              1);
    ASSERT_EQ(spa->panelTool(2)->opacity(), L::kEnabled);
    pickAndDrop(kShowerRest);
    EXPECT_EQ(countAudio("effect Name_Shower.mp3"), 0) << "the praise is still talking";
    driver.advance(kWord);
    pickAndDrop(kShowerRest);
    EXPECT_EQ(countAudio("effect Name_Shower.mp3"), 1);
}

}  // namespace
