/*
 * Pins down the touch script format and how a parsed script is played back. Two tables of scripts
 * go through parseTouchScript, one compared by events and the other by error text. The last test
 * hands parsed events to a TouchScriptSource and alternates nextFrame, which gives out what is
 * due, with frameDone, which tells it the time reached.
 */
#include "touch_script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using Type = SyntheticEvent::Type;

TEST(TouchScript, GoodScriptsGiveTheirEventsInOrder) {
    struct GoodCase {
        std::string_view text;
        std::vector<TimedEvent> events;
    };
    // The fractional coordinates, such as 1030.25 and 200.5, are exact in binary, so comparing
    // them with == is sound.
    const GoodCase cases[] = {
        {"", {}},
        {"# nothing but a comment\n\n   \n", {}},
        {"0 down 384 300\n0.1 up 384 300\n",
         {{0, {Type::TouchBegan, 0, {384, 300}}}, {0.1, {Type::TouchEnded, 0, {384, 300}}}}},
        // Tabs, a comment after the fields, a line with no newline at the end.
        {"1.5\tmove\t-20 1030.25   # off the top\n2 cancel 5 6",
         {{1.5, {Type::TouchMoved, 0, {-20, 1030.25f}}}, {2, {Type::TouchCancelled, 0, {5, 6}}}}},
        // Equal times stay in the order written; back takes no point.
        {"3 back\n3 down 1 2\r\n", {{3, {Type::BackKey, 0, {}}}, {3, {Type::TouchBegan, 0, {1, 2}}}}},
        {"1e1 up 0 0", {{10, {Type::TouchEnded, 0, {0, 0}}}}},
        // The pointer with no finger down.
        {"4 hover 100 200.5\n4.25 down 100 200.5", {{4, {Type::PointerMoved, 0, {100, 200.5f}}},
                                                  {4.25, {Type::TouchBegan, 0, {100, 200.5f}}}}},
    };
    for (const GoodCase& c : cases) {
        const ParsedTouchScript script = parseTouchScript(c.text);
        EXPECT_EQ(script.error, "") << c.text;
        EXPECT_EQ(script.events, c.events) << c.text;
    }
}

TEST(TouchScript, ABadLineIsRefusedWithItsNumberAndWhy) {
    struct BadCase {
        std::string_view text;
        std::string_view error;
    };
    const BadCase cases[] = {
        {"0 tap 1 2", "line 1: unknown action \"tap\""},
        {"# start\n\n1 down 1", "line 3: down needs x and y"},
        {"1 up 1 2 3", "line 1: up needs x and y, and nothing after them"},
        {"1 back 4 5", "line 1: back takes no x and y"},
        {"0 down 1 2\n1 hover 3", "line 2: hover needs x and y"},
        {"1", "line 1: a time needs an action"},
        {"soon down 1 2", "line 1: \"soon\" is not a number"},
        {"1 move 1 two", "line 1: \"two\" is not a number"},
        {"1 move 1,5 2", "line 1: \"1,5\" is not a number"},
        {"1 move inf 2", "line 1: \"inf\" is not a finite number"},
        {"nan down 1 2", "line 1: \"nan\" is not a finite number"},
        {"1 down 1 1e999", "line 1: \"1e999\" is not a finite number"},
        {"-1 down 1 2", "line 1: the time -1 is before the start"},
        {"2 down 1 2\n1.5 up 1 2", "line 2: the time 1.5 is before the previous line's 2"},
        {"DOWN 1 2 3", "line 1: \"DOWN\" is not a number"},
    };
    for (const BadCase& c : cases) {
        const ParsedTouchScript script = parseTouchScript(c.text);
        // Only the start of the message is compared, so the parser may add further help after it.
        EXPECT_TRUE(script.error.starts_with(c.error)) << c.text << " -> " << script.error;
        // One bad line discards the good ones before it: "0 down 1 2\n1 hover 3" yields no events.
        EXPECT_TRUE(script.events.empty()) << c.text;
    }
}

// Plays the source as the loop does: events asked for before each frame is stepped.
TEST(TouchScript, EventsArriveInTheFrameTheirTimeIsReachedAndTheRunEndsTwoSecondsLater) {
    const ParsedTouchScript script = parseTouchScript("0 down 10 10\n0.5 move 20 20\n0.5 up 20 20\n");
    ASSERT_EQ(script.error, "");
    TouchScriptSource source(script.events, true);
    std::vector<std::pair<int, Type>> seen;
    int frame = 0;
    // The cap of 1000 ends the loop if the source never finishes; the frame check below then
    // fails.
    for (; frame < 1000 && !source.finished(); ++frame) {
        std::vector<SyntheticEvent> events;
        source.nextFrame(events);
        for (const SyntheticEvent& e : events) seen.emplace_back(frame, e.type);
        // The director's clock, adding up 1/60 s a frame.
        double now = 0;
        // Summed step by step because repeated addition rounds differently from a multiplication,
        // and the events at 0.5 must still come in frame 30.
        for (int i = 0; i <= frame; ++i) now += 1.0 / 60;
        source.frameDone({now, 0, 0});
    }
    // Frame 30 starts at 0.5 s.
    EXPECT_EQ(seen, (std::vector<std::pair<int, Type>>{{0, Type::TouchBegan}, {30, Type::TouchMoved}, {30, Type::TouchEnded}}));
    // Frame 149 reports 150/60 = 2.5 s, two seconds after the last event, and the increment runs
    // before finished() is asked.
    EXPECT_EQ(frame, 150);  // 2.5 s
    EXPECT_EQ(source.exitStatus(), 0);

    TouchScriptSource bounded(script.events, false);
    // A single jump past every event time must deliver all three at the next call, dropping none.
    bounded.frameDone({1000, 0, 0});
    std::vector<SyntheticEvent> events;
    bounded.nextFrame(events);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(bounded.finished()) << "the run's own length ends it";
}

}  // namespace
}  // namespace host
