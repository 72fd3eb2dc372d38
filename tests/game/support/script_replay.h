#pragma once
// A hand-written touch script (tools/touch-scripts/) read with the desktop program's own
// parser and played through the touch dispatch as --touch-script plays it: each event on
// the virtual second it names, one frame each.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "input/events.h"
#include "sched/director.h"
#include "testing/driver.h"
#include "touch_script.h"

namespace gvtest {

// The script's events, from the first line that starts with `fromComment` on (all of them
// when it is empty), at the times written.
inline std::vector<host::TimedEvent> scriptEvents(const char* path, std::string_view fromComment = {}) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::ostringstream kept;
    std::string line;
    bool keeping = fromComment.empty();
    while (std::getline(in, line)) {
        if (line.rfind(fromComment, 0) == 0) keeping = true;
        if (keeping) kept << line << '\n';
    }
    host::ParsedTouchScript script = host::parseTouchScript(kept.str());
    EXPECT_EQ(script.error, "") << path;
    return std::move(script.events);
}

// Plays the events, the script's second `scriptNow` being the driver's present moment.
inline void replay(engine::testkit::Driver& driver, const std::vector<host::TimedEvent>& events,
                   double scriptNow = 0) {
    auto& dispatch = engine::EventDispatcher::shared();
    const double start = engine::Director::shared().time() - scriptNow;
    for (const host::TimedEvent& timed : events) {
        while (engine::Director::shared().time() + 1e-6 < start + timed.seconds) driver.frames(1);
        const host::SyntheticEvent& e = timed.event;
        using T = host::SyntheticEvent::Type;
        switch (e.type) {
            case T::TouchBegan: dispatch.touchBegan(e.touchId, e.location); break;
            case T::TouchMoved: dispatch.touchMoved(e.touchId, e.location); break;
            case T::TouchEnded: dispatch.touchEnded(e.touchId, e.location); break;
            case T::TouchCancelled: dispatch.touchCancelled(e.touchId, e.location); break;
            case T::PointerMoved: dispatch.pointerMoved(e.location); break;
            case T::BackKey: dispatch.backKey(); break;
            case T::EnterBackground:
            case T::EnterForeground: break;  // scripts have no verb for these
        }
        driver.frames(1);
    }
}

}  // namespace gvtest
