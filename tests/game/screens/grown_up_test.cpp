// The grown-ups' gate in front of the rating prompt and the grown-up's corner, played on
// the main menu as a parent would: reading the question off the card and tapping the keys.
#include <map>
#include <sstream>

#include "action/action.h"
#include "app/player_options.h"
#include "common/trace.h"
#include "platform/settings.h"
#include "scene/label.h"
#include "screens/main_menu.h"
#include "../support/game_test.h"

namespace {

using engine::Label;
using engine::Node;
using engine::Sprite;

// The words a parent reads, and the digits they stand for.
const std::map<std::string, int> kWords = {{"zero", 0}, {"one", 1}, {"two", 2},   {"three", 3}, {"four", 4},
                                           {"five", 5}, {"six", 6}, {"seven", 7}, {"eight", 8}, {"nine", 9}};

// "Tap four, one, seven" as digits.
std::vector<int> digitsAsked(const std::string& question) {
    std::vector<int> digits;
    std::string text = question;
    for (char& c : text) c = c == ',' ? ' ' : c;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (auto it = kWords.find(word); it != kWords.end()) digits.push_back(it->second);
    }
    return digits;
}

class GrownUpTest : public gvtest::GameTest {
protected:
    GrownUpTest() {
        trace::setSink([this](const std::string& line) { traceLines.push_back(line); });
    }
    ~GrownUpTest() override { trace::setSink(nullptr); }

    MainScreen* startSettled() {
        installFullHost();
        run(MainScreen::createScene());
        driver.advance(2.5);
        clearRecords();
        return screen<MainScreen>();
    }
    // Opens the gate and lets the card pop open.
    ParentalGate* openGate(MainScreen* menu, const Node* button) {
        driver.tapNode(button);
        driver.advance(0.3);
        return menu->gate();
    }
    // The key whose label shows the digit.
    Sprite* keyFor(ParentalGate* gate, int digit) {
        for (Sprite* key : gate->keys()) {
            for (const auto& child : key->children()) {
                auto* label = dynamic_cast<Label*>(child.get());
                if (label && label->string() == std::to_string(digit)) return key;
            }
        }
        return nullptr;
    }
    void tapDigits(ParentalGate* gate, const std::vector<int>& digits) {
        for (int digit : digits) {
            Sprite* key = keyFor(gate, digit);
            ASSERT_NE(key, nullptr) << digit;
            driver.tapNode(key);
        }
    }
    void answerRight(ParentalGate* gate) {
        const std::vector<int> asked = digitsAsked(gate->question()->string());
        ASSERT_EQ(asked.size(), 3u) << gate->question()->string();
        tapDigits(gate, asked);
    }
    // Three digits that are not the answer.
    void answerWrong(ParentalGate* gate) {
        std::vector<int> wrong = digitsAsked(gate->question()->string());
        ASSERT_EQ(wrong.size(), 3u);
        std::swap(wrong[0], wrong[1]);
        tapDigits(gate, wrong);
    }
    int countTrace(const std::string& line) const {
        return static_cast<int>(std::count(traceLines.begin(), traceLines.end(), line));
    }
    std::vector<std::string> traceLines;
};

TEST_F(GrownUpTest, TheRatingPromptIsAskedOnlyAfterAPassedGate) {
    MainScreen* menu = startSettled();
    ParentalGate* gate = openGate(menu, menu->rateButton());
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(countHost("Review_Popup"), 0);  // not on the tap
    EXPECT_EQ(countAudio("effect AskAGrownUp.mp3"), 1);
    EXPECT_EQ(countAudio("effect FruteTap.mp3"), 1);  // the rate button's sound, as before

    answerWrong(gate);
    EXPECT_EQ(countHost("Review_Popup"), 0);  // not after a wrong answer
    driver.tapNode(gate->closeButton());
    EXPECT_EQ(menu->gate(), nullptr);
    EXPECT_EQ(countHost("Review_Popup"), 0);  // not after the close button

    driver.advance(1.1);  // past the rate button's lock
    gate = openGate(menu, menu->rateButton());
    ASSERT_NE(gate, nullptr);
    driver.back();
    driver.frames(1);
    EXPECT_EQ(menu->gate(), nullptr);
    EXPECT_EQ(countHost("Review_Popup"), 0);  // not after the back key

    driver.advance(1.1);
    gate = openGate(menu, menu->rateButton());
    ASSERT_NE(gate, nullptr);
    answerRight(gate);
    EXPECT_EQ(countHost("Review_Popup"), 1);
    EXPECT_EQ(menu->gate(), nullptr);
    EXPECT_EQ(countTrace("gate passed"), 1);
}

TEST_F(GrownUpTest, TheRateButtonKeepsItsOneSecondLock) {
    MainScreen* menu = startSettled();
    ParentalGate* gate = openGate(menu, menu->rateButton());
    ASSERT_NE(gate, nullptr);
    driver.tapNode(gate->closeButton());
    driver.advance(0.2);  // 0.5 s after the first tap
    driver.tapNode(menu->rateButton());
    EXPECT_EQ(menu->gate(), nullptr);
    driver.advance(0.6);
    driver.tapNode(menu->rateButton());
    EXPECT_NE(menu->gate(), nullptr);
}

TEST_F(GrownUpTest, WhileTheGateIsOpenNothingBelowAnswers) {
    MainScreen* menu = startSettled();
    ParentalGate* gate = openGate(menu, menu->cornerButton());
    ASSERT_NE(gate, nullptr);
    clearRecords();
    // The play and sound buttons stand outside the card: the shade takes the touches.
    driver.tapNode(menu->playButton());
    driver.tapNode(menu->soundButton());
    EXPECT_EQ(menu->playButton()->opacity(), 255);
    EXPECT_EQ(sound, 0);
    EXPECT_TRUE(audioLines.empty()) << ::testing::PrintToString(audioLines);
    // The back key closes the gate and opens no exit prompt below it.
    driver.back();
    driver.frames(1);
    EXPECT_EQ(menu->gate(), nullptr);
    EXPECT_FALSE(menu->exitPromptOpen());
    EXPECT_TRUE(hostCalls.empty());
    // Closed, the menu answers again.
    driver.back();
    EXPECT_TRUE(menu->exitPromptOpen());
}

// One finger held on the card, others land on the menu's buttons around it: none reaches
// them. Every finger is the card's own, so one landing on a key still presses it: a
// parent's thumb resting on the glass does not lock the keypad.
TEST_F(GrownUpTest, FingersBesideAHeldOneReachNothingBelow) {
    for (bool cornerCard : {false, true}) {
        SCOPED_TRACE(cornerCard ? "the corner's card" : "the gate");
        MainScreen* menu = startSettled();
        ParentalGate* gate = openGate(menu, menu->cornerButton());
        ASSERT_NE(gate, nullptr);
        if (cornerCard) {
            answerRight(gate);
            driver.advance(0.3);
            ASSERT_NE(menu->corner(), nullptr);
        }
        clearRecords();
        driver.touchDown({384, 512}, 0);
        int finger = 1;
        for (const Node* below : {menu->playButton(), menu->soundButton(), menu->cornerButton(), menu->rateButton(),
                                  menu->playButton()}) {
            driver.touchDown(engine::testkit::Driver::worldCenter(below), finger++);
        }
        EXPECT_EQ(menu->playButton()->opacity(), 255);
        EXPECT_EQ(sound, 0);
        EXPECT_FALSE(engine::isRunningAnyAction(menu->background()));  // the rate button's lock
        EXPECT_TRUE(audioLines.empty()) << ::testing::PrintToString(audioLines);
        if (cornerCard) {
            driver.touchDown(engine::testkit::Driver::worldCenter(menu->corner()->musicDown()), finger++);
            EXPECT_EQ(menu->corner()->musicValue()->string(), "90%");
        } else {
            driver.touchDown(engine::testkit::Driver::worldCenter(keyFor(gate, 5)), finger++);
            EXPECT_EQ(gate->entry()->string(), "5 _ _");
        }
        EXPECT_EQ(countAudio("effect FruteTap.mp3"), 1);
        for (int k = 0; k < finger; ++k) driver.touchUp({384, 512}, k);
        EXPECT_EQ(menu->gate() != nullptr, !cornerCard);
        if (cornerCard) {
            driver.back();
        } else {
            driver.tapNode(gate->closeButton());
        }
        driver.advance(1.1);
        clearRecords();
    }
}

TEST_F(GrownUpTest, EachWrongAnswerAsksAgainAndTheThirdClosesTheGate) {
    MainScreen* menu = startSettled();
    ParentalGate* gate = openGate(menu, menu->cornerButton());
    ASSERT_NE(gate, nullptr);
    std::vector<std::string> questions = {gate->question()->string()};
    for (int wrong = 1; wrong <= 2; ++wrong) {
        answerWrong(gate);
        ASSERT_EQ(menu->gate(), gate) << wrong;
        EXPECT_EQ(gate->entry()->string(), "Try again");
        questions.push_back(gate->question()->string());
        EXPECT_NE(questions[wrong], questions[wrong - 1]);
    }
    answerWrong(gate);
    EXPECT_EQ(menu->gate(), nullptr);
    EXPECT_EQ(menu->corner(), nullptr);
    EXPECT_EQ(countTrace("gate passed"), 0);
}

TEST_F(GrownUpTest, TheEntryShowsTheDigitsTappedSoFar) {
    MainScreen* menu = startSettled();
    ParentalGate* gate = openGate(menu, menu->cornerButton());
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->entry()->string(), "_ _ _");
    const std::vector<int> asked = digitsAsked(gate->question()->string());
    tapDigits(gate, {asked[0]});
    EXPECT_EQ(gate->entry()->string(), std::to_string(asked[0]) + " _ _");
    // Touches off the keys, on the card or the shade, count for nothing.
    driver.tap({384, 512 + (880 - 512) * 0.8f});
    driver.tap({30, 30});
    tapDigits(gate, {asked[1], asked[2]});
    EXPECT_NE(menu->corner(), nullptr);
}

TEST_F(GrownUpTest, TheQuestionIsThreeDifferentDigitsDrawnBySeed) {
    MainScreen* menu = startSettled();
    std::vector<std::string> drawn;
    for (std::uint64_t seed : {11u, 12u, 11u}) {
        engine::Random::shared().seed(seed);
        ParentalGate* gate = openGate(menu, menu->cornerButton());
        ASSERT_NE(gate, nullptr);
        const std::vector<int> asked = digitsAsked(gate->question()->string());
        ASSERT_EQ(asked.size(), 3u) << gate->question()->string();
        EXPECT_TRUE(asked[0] != asked[1] && asked[1] != asked[2] && asked[0] != asked[2]) << gate->question()->string();
        drawn.push_back(gate->question()->string());
        driver.tapNode(gate->closeButton());
    }
    EXPECT_EQ(drawn[0], drawn[2]);
    EXPECT_NE(drawn[0], drawn[1]);
}

TEST_F(GrownUpTest, TheKeypadHoldsEveryDigitOnceOutOfReadingOrder) {
    MainScreen* menu = startSettled();
    ParentalGate* gate = openGate(menu, menu->cornerButton());
    ASSERT_NE(gate, nullptr);
    struct Read {
        engine::Vec2 at;
        int digit;
    };
    std::vector<Read> read;
    for (int digit = 0; digit <= 9; ++digit) {
        Sprite* key = keyFor(gate, digit);
        ASSERT_NE(key, nullptr) << digit;
        read.push_back({engine::testkit::Driver::worldCenter(key), digit});
    }
    // Rows from the top, left to right.
    std::sort(read.begin(), read.end(), [](const Read& a, const Read& b) {
        return std::abs(a.at.y - b.at.y) > 1 ? a.at.y > b.at.y : a.at.x < b.at.x;
    });
    std::vector<int> order;
    for (const Read& r : read) order.push_back(r.digit);
    EXPECT_NE(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));  // a phone's keypad
    EXPECT_NE(order, (std::vector<int>{7, 8, 9, 4, 5, 6, 1, 2, 3, 0}));  // a calculator's
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
    // No two keys overlap: a thumb lands on one.
    for (std::size_t a = 0; a < gate->keys().size(); ++a) {
        for (std::size_t b = a + 1; b < gate->keys().size(); ++b) {
            EXPECT_FALSE(gate->keys()[a]->boundingBox().intersects(gate->keys()[b]->boundingBox())) << a << " " << b;
        }
    }
}

TEST_F(GrownUpTest, TheCornerOpensOnlyThroughTheGateAndItsChangesApplyAtOnce) {
    MainScreen* menu = startSettled();
    ParentalGate* gate = openGate(menu, menu->cornerButton());
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(menu->corner(), nullptr);
    answerRight(gate);
    driver.advance(0.3);
    GrownUpCorner* corner = menu->corner();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(countTrace("corner open"), 1);
    EXPECT_EQ(corner->musicValue()->string(), "100%");
    clearRecords();

    // Music is the game's 0.1 times the percentage; steps of ten; never past 0 or 100.
    driver.tapNode(corner->musicDown());
    driver.tapNode(corner->musicDown());
    EXPECT_EQ(playerOptions.musicVolume, 80);
    EXPECT_EQ(corner->musicValue()->string(), "80%");
    EXPECT_EQ(audioLines[0], "volume 0.09");
    EXPECT_EQ(countAudio("volume 0.08"), 1);
    driver.tapNode(corner->musicUp());
    driver.tapNode(corner->musicUp());
    driver.tapNode(corner->musicUp());
    EXPECT_EQ(playerOptions.musicVolume, 100);
    EXPECT_EQ(countAudio("volume 0.10"), 2);  // the third tap stays at the top
    for (int k = 0; k < 12; ++k) driver.tapNode(corner->soundDown());
    EXPECT_EQ(playerOptions.soundVolume, 0);
    EXPECT_EQ(corner->soundValue()->string(), "0%");
    EXPECT_EQ(audioLines.back(), "effect FruteTap.mp3");
    EXPECT_EQ(countAudio("effects volume 0.00"), 3);  // the tenth tap and the two past it
    clearRecords();
    driver.tapNode(corner->soundUp());
    EXPECT_EQ(playerOptions.soundVolume, 10);
    EXPECT_EQ(countAudio("effects volume 0.10"), 1);

    struct Flip {
        Sprite* button;
        bool* option;
        bool before;
    };
    const Flip flips[] = {{corner->praiseSwitch(), &playerOptions.praiseVoices, true},
                          {corner->noDragSwitch(), &playerOptions.noDrag, false},
                          {corner->leftHandedSwitch(), &playerOptions.leftHanded, false},
                          {corner->toolNamesSwitch(), &playerOptions.toolNames, true}};
    for (const Flip& flip : flips) {
        EXPECT_EQ(*flip.option, flip.before);
        driver.tapNode(flip.button);
        EXPECT_EQ(*flip.option, !flip.before);
        EXPECT_EQ(flip.button->imageName(), flip.before ? "GrownUp_SwitchOff.png" : "GrownUp_SwitchOn.png");
    }
}

TEST_F(GrownUpTest, ClosingTheCornerStoresItsChoicesBesideTheLaunchKeys) {
    // The store is process-wide and keeps the folder of its first use: CTest gives each
    // case a process of its own.
    if (engine::Settings::shared().path() != folder_ / "data" + "/" + engine::Settings::kFileName) {
        GTEST_SKIP() << "needs its own process";
    }
    MainScreen* menu = startSettled();
    engine::Settings::shared().setBool("isFirst", true);
    for (auto closeIt : {+[](engine::testkit::Driver& d, GrownUpCorner* c) { d.tapNode(c->closeButton()); },
                         +[](engine::testkit::Driver& d, GrownUpCorner*) { d.back(); }}) {
        ParentalGate* gate = openGate(menu, menu->cornerButton());
        ASSERT_NE(gate, nullptr);
        answerRight(gate);
        driver.advance(0.3);
        GrownUpCorner* corner = menu->corner();
        ASSERT_NE(corner, nullptr);
        driver.tapNode(corner->musicDown());
        driver.tapNode(corner->leftHandedSwitch());
        driver.tapNode(corner->praiseSwitch());
        closeIt(driver, corner);
        driver.frames(1);
        EXPECT_EQ(menu->corner(), nullptr);
        EXPECT_FALSE(menu->exitPromptOpen());  // the back key closed the card only

        engine::Settings reread(engine::Settings::shared().path());
        EXPECT_EQ(reread.getInt("musicVolume"), playerOptions.musicVolume);
        EXPECT_EQ(reread.getBool("leftHanded"), playerOptions.leftHanded);
        EXPECT_EQ(reread.getBool("praiseVoices", true), playerOptions.praiseVoices);
        EXPECT_TRUE(reread.getBool("isFirst"));
        driver.advance(1.1);
    }
    EXPECT_EQ(playerOptions.musicVolume, 80);
    EXPECT_FALSE(playerOptions.leftHanded);  // flipped twice
}

}  // namespace
