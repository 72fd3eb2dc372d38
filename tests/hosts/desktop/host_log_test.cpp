/*
 * Tests the log of host calls: its line format, its watch over the shared call registry while it
 * is open, and its behaviour when the file cannot be opened or written. The registry outlives a
 * test, so those that use it clear it before and after.
 */
#include "host_log.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.h"

namespace host {
namespace {

TEST(HostLog, LineIsVirtualSecondsClassAndMethod) {
    EXPECT_EQ(HostLog::formatLine(0, "org/x/AppActivity", "isAdLoader"), "0.000 org/x/AppActivity isAdLoader");
    // Seconds are padded to three decimals, so 63.95 is written as 63.950.
    EXPECT_EQ(HostLog::formatLine(63.95, "org/x/Connectivity", "isConnectedToInternet"),
              "63.950 org/x/Connectivity isConnectedToInternet");
}

TEST(HostLog, RecordsEveryCallFoundOrNotAsItHappens) {
    TempFolder folder;
    engine::HostCalls& calls = engine::HostCalls::shared();
    calls.clear();
    calls.registerMethod("a/AppActivity", "isAdLoader", "()Z", [](const auto&) { return engine::HostValue(true); });
    double clock = 1.5;
    {
        // The clock is read at each call, not once at opening: the two lines below carry 1.5 and
        // 2.25. The inner block ends the log's life before the registry is called again.
        auto log = HostLog::open(folder / "host.log", [&] { return clock; });
        ASSERT_TRUE(log);
        log->watch(calls);
        calls.callBool("a/AppActivity", "isAdLoader", "()Z");
        clock = 2.25;
        calls.callVoid("a/AppActivity", "Review_Popup", "()V");  // not offered: still a call the game made
        // Flushed line by line: readable before the log closes.
        EXPECT_EQ(readText(folder / "host.log"),
                  "1.500 a/AppActivity isAdLoader\n2.250 a/AppActivity Review_Popup\n");
    }
    calls.callVoid("a/AppActivity", "Review_Popup", "()V");  // the closed log no longer watches
    EXPECT_EQ(readText(folder / "host.log"), "1.500 a/AppActivity isAdLoader\n2.250 a/AppActivity Review_Popup\n");
    calls.clear();
}

TEST(HostLog, UnwritablePathIsReportedNotFatal) {
    LogCapture capture;
    EXPECT_EQ(HostLog::open("/nonexistent-folder/host.log", [] { return 0.0; }), nullptr);
    EXPECT_TRUE(capture.contains("cannot write the host log"));
}

TEST(HostLog, AFailedWriteIsReportedOnceAndRemembered) {
    engine::HostCalls& calls = engine::HostCalls::shared();
    calls.clear();
    LogCapture capture;
    {
        // On Linux /dev/full opens normally and fails on writing with "No space left on device",
        // so the log is made and the failure shows only once a call is recorded.
        auto log = HostLog::open("/dev/full", [] { return 0.0; });
        ASSERT_TRUE(log);
        EXPECT_FALSE(log->failed());
        log->watch(calls);
        for (int i = 0; i < 3; ++i) calls.callVoid("a/AppActivity", "Review_Popup", "()V");
        EXPECT_TRUE(log->failed());
    }
    // Three calls fail to be written, yet the message, compared as a whole line, may appear just
    // once.
    EXPECT_EQ(std::count_if(capture.lines.begin(), capture.lines.end(),
                            [](const std::string& line) {
                                return line == "cannot write the host log /dev/full: No space left on device";
                            }),
              1);
    calls.clear();
}

}  // namespace
}  // namespace host
