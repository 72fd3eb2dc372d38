// The page's address as the browser program's options.
#include <gtest/gtest.h>

#include "web_run.h"

namespace host {
namespace {

TEST(WebQuery, EachPartIsTheDesktopProgramsOption) {
    // A part without a value, like trace, is a switch. Speed sits beside the host options in the
    // result, not among them.
    const ParsedWebOptions parsed = parseWebQuery("?seed=7&monkey=3&events=500&speed=8&host=minimal&trace");
    ASSERT_EQ(parsed.error, "");
    const HostOptions& o = parsed.options.host;
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.monkeySeed, 3u);
    EXPECT_EQ(o.monkeyEvents, 500);
    EXPECT_EQ(o.behaviour, HostBehaviour::Minimal);
    EXPECT_EQ(parsed.options.speed, 8);

    EXPECT_TRUE(parseWebQuery("?autoplay").options.host.autoplay);
    const ParsedWebOptions plain = parseWebQuery("");
    EXPECT_EQ(plain.error, "");
    // Zero stands for no speed given; it cannot be mistaken for a request, because "?speed=0" is
    // refused.
    EXPECT_EQ(plain.options.speed, 0);
    EXPECT_FALSE(plain.options.host.autoplay);
    // Escapes as a browser writes them, and the page script's own flag.
    const ParsedWebOptions escaped = parseWebQuery("?seconds=%31%2E5&no-offline&&");
    // %31 is "1" and %2E is ".", so the value reads 1.5. The empty parts left by "&&" are skipped.
    EXPECT_EQ(escaped.error, "");
    EXPECT_EQ(escaped.options.host.seconds, 1.5);
}

TEST(WebQuery, RefusesWhatTheProgramWouldRefuse) {
    // A speed must be a whole value within 1 to 64: "2x" fails for its tail, and a bare "speed"
    // for having none.
    for (const char* query : {"?speed=0", "?speed=65", "?speed=2x", "?speed", "?no-such-option", "?seed=-1",
                              "?help", "?version", "?seconds=abc"})
        EXPECT_NE(parseWebQuery(query).error, "") << query;
    // Both ends of the range are accepted.
    EXPECT_EQ(parseWebQuery("?speed=1").options.speed, 1);
    EXPECT_EQ(parseWebQuery("?speed=64").options.speed, 64);
}

}  // namespace
}  // namespace host
