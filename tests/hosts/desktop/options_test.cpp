/*
 * Checks how command line arguments become host options, without starting the program. Two tables
 * drive most of it: one pairs arguments with a predicate over the parsed options, the other pairs
 * refused arguments with a fragment of the expected error text. Both go through a small wrapper
 * around the parser. The remaining tests cover help, version and the argc/argv form, where the
 * outcome shows in flags or generated text.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <vector>

namespace host {
namespace {

// Taking a vector by value lets a test pass a braced list, as in parse({"--headless", "--help"}).
ParsedOptions parse(std::vector<std::string_view> args) { return parseOptions(args); }

struct GoodCase {
    std::vector<std::string_view> args;
    // Lambdas each have their own type; std::function lets them share one array. A predicate can
    // also check that neighbouring fields stayed unset, as the --left-handed row does.
    std::function<bool(const HostOptions&)> holds;
};

TEST(Options, EachOptionReachesItsField) {
    // Some rows fix rules beyond a single field. A repeated option takes its last value, so
    // 400x400 followed by 600x800 gives width 600. A touch script lets a headless run go without
    // --seconds, and --seed leaves the monkey's seed unset.
    const GoodCase cases[] = {
        {{}, [](const HostOptions& o) {
             // An empty dataDir means that no folder was given, since an explicit empty --data-dir
             // is refused in the table of bad command lines.
             return o.behaviour == HostBehaviour::Desktop && o.width == 540 && o.height == 960 && !o.headless &&
                    !o.seconds && !o.adLoadsAfter && !o.monkeySeed && o.dataDir.empty();
         }},
        {{"--host", "minimal"}, [](const HostOptions& o) { return o.behaviour == HostBehaviour::Minimal; }},
        {{"--host", "online-consent"}, [](const HostOptions& o) { return o.behaviour == HostBehaviour::OnlineConsent; }},
        {{"--host", "online-no-consent"},
         [](const HostOptions& o) { return o.behaviour == HostBehaviour::OnlineNoConsent; }},
        {{"--ad-after", "12.5"}, [](const HostOptions& o) { return o.adLoadsAfter == 12.5; }},
        {{"--ad-after", "0"}, [](const HostOptions& o) { return o.adLoadsAfter == 0.0; }},
        {{"--show-ads"}, [](const HostOptions& o) { return o.showAds; }},
        {{"--size", "720x1280"}, [](const HostOptions& o) { return o.width == 720 && o.height == 1280; }},
        {{"--fullscreen", "--mute"}, [](const HostOptions& o) { return o.fullscreen && o.mute; }},
        {{"--no-drag", "--left-handed", "--mute-voices"},
         [](const HostOptions& o) { return o.noDrag && o.leftHanded && o.muteVoices; }},
        {{"--left-handed"}, [](const HostOptions& o) { return o.leftHanded && !o.noDrag && !o.muteVoices; }},
        {{"--data-dir", "/tmp/d", "--pictures-dir", "/tmp/p", "--assets", "/tmp/a"},
         [](const HostOptions& o) { return o.dataDir == "/tmp/d" && o.picturesDir == "/tmp/p" && o.assetDir == "/tmp/a"; }},
        {{"--headless", "--seconds", "3", "--screenshots", "shots"},
         [](const HostOptions& o) { return o.headless && o.seconds == 3.0 && o.screenshotDir == "shots"; }},
        {{"--host-log", "calls.log"}, [](const HostOptions& o) { return o.hostLogPath == "calls.log"; }},
        {{"--headless", "--monkey", "7", "--events", "200"},
         [](const HostOptions& o) { return o.monkeySeed == 7u && o.monkeyEvents == 200; }},
        {{"--seed", "12345"}, [](const HostOptions& o) { return o.seed == 12345u && !o.monkeySeed; }},
        {{"--headless", "--seconds", "5", "--draw-every", "6"},
         [](const HostOptions& o) { return o.headless && o.drawEvery == 6; }},
        {{"--seconds", "5"}, [](const HostOptions& o) { return o.seconds == 5.0 && !o.headless; }},
        {{"--size", "400x400", "--size", "600x800"}, [](const HostOptions& o) { return o.width == 600; }},
        {{"--headless", "--touch-script", "play.txt", "--trace"},
         [](const HostOptions& o) { return o.touchScriptPath == "play.txt" && o.trace && !o.seconds; }},
    };
    for (const GoodCase& c : cases) {
        const ParsedOptions parsed = parse(c.args);
        // The rows share the same assertions, so the joined arguments are what identifies the
        // failing row.
        std::string line;
        for (auto a : c.args) line += std::string(a) + " ";
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
        EXPECT_EQ(parsed.error, "") << line;
        EXPECT_FALSE(parsed.help) << line;
        EXPECT_TRUE(c.holds(parsed.options)) << line;
    }
}

TEST(Options, BadCommandLinesAreRefusedWithTheReason) {
    struct BadCase {
        std::vector<std::string_view> args;
        std::string_view reason;  // part of the error text
    };
    // Each row is meant to fail for one reason only: "--monkey x" comes with --events so that the
    // number is refused, not the missing partner. For sizes, "540" and "540x960px" break the
    // format, while "10x10" is well formed but below the minimum of 64. Zero is refused for
    // --seconds yet accepted for --ad-after, where only the negative value fails.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"extra"}, "unknown option"},
        {{"--host"}, "--host needs KIND"},
        {{"--host", "phone"}, "minimal, desktop"},
        {{"--size", "540"}, "WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "64 to 8192"},
        {{"--size", "540x960px"}, "WIDTHxHEIGHT"},
        {{"--size", "-540x960"}, "WIDTHxHEIGHT"},
        {{"--seconds", "0"}, "positive"},
        {{"--seconds", "nan"}, "positive"},
        {{"--seconds", "inf"}, "positive"},
        {{"--seconds", "2s"}, "positive"},
        {{"--ad-after", "-1"}, "seconds"},
        {{"--events", "0", "--monkey", "1"}, "positive whole number"},
        {{"--monkey", "x", "--events", "3"}, "whole number"},
        {{"--seed", "-4"}, "whole number"},
        {{"--monkey", "3"}, "go together"},
        {{"--events", "3"}, "go together"},
        {{"--draw-every", "4"}, "for headless runs"},
        {{"--headless", "--seconds", "1", "--draw-every", "0"}, "positive whole number"},
        {{"--headless"}, "--headless needs --seconds"},
        {{"--host", "minimal", "--ad-after", "3"}, "minimal host has none"},
        {{"--data-dir", ""}, "needs a folder"},
        {{"--touch-script"}, "--touch-script needs FILE"},
        {{"--touch-script", "a.txt", "--autoplay"}, "choose one"},
        {{"--touch-script", "a.txt", "--monkey", "1", "--events", "3"}, "choose one"},
    };
    for (const BadCase& c : cases) {
        const ParsedOptions parsed = parse(c.args);
        std::string line;
        for (auto a : c.args) line += std::string(a) + " ";
        // A command line accepted by mistake fails here too: its error is empty, so the search
        // returns npos.
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << line << "-> " << parsed.error;
    }
}

TEST(Options, HelpWinsOverMissingCombinationsAndNamesEveryOptionAndHost) {
    // --headless alone is refused for lacking --seconds, so an empty error here shows that --help
    // lifts that demand.
    const ParsedOptions parsed = parse({"--headless", "--help"});
    EXPECT_TRUE(parsed.help);
    EXPECT_EQ(parsed.error, "");

    const std::string help = helpText("gloamveil");
    // Searching with the placeholder matters: "--host KIND" cannot be satisfied by the "--host-log
    // FILE" entry. A new option needs its own string here, whereas the hosts below come from
    // kHostProfiles.
    for (std::string_view option : {"--host KIND", "--ad-after SECONDS", "--show-ads", "--size WxH", "--fullscreen",
                                    "--mute", "--data-dir DIR", "--pictures-dir DIR", "--assets DIR", "--headless",
                                    "--seconds T", "--screenshots DIR", "--host-log FILE", "--seed N", "--monkey SEED",
                                    "--events N", "--touch-script FILE", "--trace", "--version", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    for (const HostProfile& profile : kHostProfiles) EXPECT_NE(help.find(profile.name), std::string::npos);
}

TEST(Options, VersionNeedsNothingElseAndNamesTheProgram) {
    const ParsedOptions parsed = parse({"--headless", "--version"});
    EXPECT_TRUE(parsed.version);
    EXPECT_EQ(parsed.error, "");
    // regex_match must consume the whole text, so a missing final newline or anything after the
    // three numbers fails.
    EXPECT_TRUE(std::regex_match(versionText(), std::regex(R"(gloamveil \d+\.\d+\.\d+\n)"))) << versionText();
}

TEST(Options, ArgvFormSkipsTheProgramName) {
    // As in main, the count of 3 includes the program name but not the closing null.
    const char* argv[] = {"gloamveil", "--host", "minimal", nullptr};
    // Minimal differs from the default, Desktop, so the expectation holds only if --host was
    // really read.
    EXPECT_EQ(parseOptions(3, argv).options.behaviour, HostBehaviour::Minimal);
}

}  // namespace
}  // namespace host
