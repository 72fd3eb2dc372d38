// The real program, run headless as a user would run it.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "gfx/image.h"
#include "test_support.h"

extern char** environ;

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// The environment the program runs in: this one, except that a sanitizer build does not
// count the GL driver's start-up allocations, which the driver's unloading at exit leaves
// nameless (this code's own leaks are caught by the tests that run without GL).
// `replaced` entries ("NAME=value") take the place of those of the same name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& replaced = {}) {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    const auto isReplaced = [&](std::string_view entry) {
        for (const std::string& r : replaced) {
            if (entry.substr(0, entry.find('=') + 1) == r.substr(0, r.find('=') + 1)) return true;
        }
        return false;
    };
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        if (entry.starts_with("ASAN_OPTIONS=")) asan = std::string(entry) + ":detect_leaks=0";
        else if (!isReplaced(entry)) env.emplace_back(entry);
    }
    env.insert(env.end(), replaced.begin(), replaced.end());
    env.push_back(asan);
    return env;
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const TempFolder& folder,
                      const std::vector<std::string>& environment = {}) {
    const std::string outputPath = folder / "output.txt";
    std::vector<std::string> all{GLOAMVEIL_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = childEnvironment(environment);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    ProgramRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = readText(outputPath);
    return run;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(DesktopRun, HeadlessRunSavesScreenshotsSettingsAndTheHostLog) {
    TempFolder folder;
    const ProgramRun run = runProgram({"--headless", "--seconds", "10", "--size", "450x800", "--screenshots",
                                folder / "shots", "--host-log", folder / "host.log", "--data-dir", folder / "data",
                                "--pictures-dir", folder / "pictures", "--show-ads"},
                               folder);
    ASSERT_EQ(run.status, 0) << run.output;

    // The first scene, the main menu once the splash is done, and the end.
    const std::vector<std::string> shots = folderNames(folder / "shots");
    ASSERT_GE(shots.size(), 3u) << run.output;
    EXPECT_EQ(shots.front().rfind("000-scene-", 0), 0u);
    EXPECT_EQ(shots.back(), "00" + std::to_string(shots.size() - 1) + "-end-10.00s.png");
    for (const std::string& name : shots) {
        const std::string bytes = readText(folder / "shots/" + name);
        const auto image = engine::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, 450);
        EXPECT_EQ(image->height, 800);
    }

    const std::regex line(R"(\d+\.\d{3} \S+/AppActivity|\d+\.\d{3} \S+/Connectivity)");
    const std::vector<std::string> calls = linesOf(readText(folder / "host.log"));
    ASSERT_FALSE(calls.empty());
    for (const std::string& call : calls) EXPECT_TRUE(std::regex_search(call, line)) << call;
    EXPECT_NE(readText(folder / "host.log").find("AppActivity isAdLoader\n"), std::string::npos);

    EXPECT_FALSE(readText(folder / "data/settings.txt").empty());
    EXPECT_NE(run.output.find("ran 10.00 s of play"), std::string::npos) << run.output;
}

// The autoplay photographs the finished look of every level from 1 to 8; unattended and
// given no --pictures-dir, it keeps them in its data folder and leaves the user's home,
// where the pictures folder is, untouched.
TEST(DesktopRun, TheAutoplayPhotographsEveryFinishedLookAndLeavesTheUsersPicturesAlone) {
    TempFolder folder;
    const std::string home = folder / "home";
    const ProgramRun run = runProgram({"--headless", "--autoplay", "--seed", "3", "--draw-every", "60", "--mute",
                                       "--data-dir", folder / "data"},
                                      folder, {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"});
    ASSERT_EQ(run.status, 0) << run.output;
    for (int level = 1; level <= 8; ++level) {
        const std::string picture = folder / ("data/Look_Level" + std::to_string(level) + ".png");
        const std::string bytes = readText(picture);
        const auto image = engine::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(image) << picture;
        EXPECT_EQ(image->width, 768);
        EXPECT_EQ(image->height, 1024);
    }
    EXPECT_GE(countOf(run.output, "left in the writable folder (unattended run without --pictures-dir)"), 8)
        << run.output;
    EXPECT_EQ(countOf(run.output, "host: picture saved to"), 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(home)) << "the run wrote into the user's home";
}

TEST(DesktopRun, AHostLogThatCannotBeWrittenFailsTheRun) {
    TempFolder folder;
    const ProgramRun run = runProgram({"--headless", "--seconds", "3", "--host-log", "/dev/full", "--data-dir",
                                       folder / "data"},
                                      folder);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_EQ(countOf(run.output, "cannot write the host log /dev/full: No space left on device"), 1) << run.output;
}

TEST(DesktopRun, EachMissingAssetIsReportedOnce) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "no-assets");
    const ProgramRun run = runProgram({"--headless", "--seconds", "4", "--assets", folder / "no-assets", "--data-dir",
                                folder / "data", "--host", "minimal"},
                               folder);
    ASSERT_EQ(run.status, 0) << run.output;
    // The splash asks for its pumpkin frames over and over while it animates; each name
    // is one plain line, with no level before it.
    const std::vector<std::string> lines = linesOf(run.output);
    for (const char* name : {"Load_bg.png", "Load_Pumpkin_2.png"}) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("missing asset ") + name), 1) << run.output;
        EXPECT_EQ(countOf(run.output, std::string("missing asset ") + name), 1) << run.output;
    }
}

// A frame over a second is a fault of the program, but on a machine that is busy with
// other work a frame that builds a screen can take that long; only that may fail here.
void expectNoFaultButSlowFrames(const ProgramRun& run, const std::string& summary) {
    ASSERT_NE(run.output.find(summary), std::string::npos) << run.output;
    if (run.status == 1) {
        for (const std::string& line : linesOf(run.output)) {
            if (line.find("monkey: ") != std::string::npos && line.find(summary) == std::string::npos) {
                EXPECT_NE(line.find("a frame took"), std::string::npos) << line;
            }
        }
    } else {
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

// The trace's scene lines, in order.
std::vector<std::string> sceneLines(const std::string& output) {
    std::vector<std::string> scenes;
    for (const std::string& line : linesOf(output))
        if (line.starts_with("scene ")) scenes.push_back(line);
    return scenes;
}

TEST(DesktopRun, MonkeyPlaysItsEventsWithoutAFault) {
    TempFolder folder;
    const ProgramRun run = runProgram({"--headless", "--monkey", "11", "--events", "40", "--data-dir", folder / "data"},
                                      folder);
    expectNoFaultButSlowFrames(run, "monkey: 40 events");
}

TEST(DesktopRun, TheGameSurvivesTheMonkeysCancelledTouchesAndFocusLosses) {
    TempFolder folder;
    const ProgramRun run = runProgram({"--headless", "--monkey", "5", "--events", "600", "--draw-every", "30",
                                       "--trace", "--data-dir", folder / "data"},
                                      folder);
    expectNoFaultButSlowFrames(run, "monkey: 600 events");
    std::smatch sent, relaunched;
    ASSERT_TRUE(std::regex_search(run.output, sent,
                                  std::regex(R"(monkey sent (\d+) cancelled touches and (\d+) focus losses)")))
        << run.output;
    EXPECT_GT(std::stoi(sent[1]), 0);
    EXPECT_GT(std::stoi(sent[2]), 0);
    // The trace follows the monkey through relaunches: the splash again each time.
    ASSERT_TRUE(std::regex_search(run.output, relaunched, std::regex(R"(monkey: 600 events, \d+ faults, (\d+) relaunches)")));
    const std::vector<std::string> scenes = sceneLines(run.output);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "scene First_Screen level 0");
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "scene MainScreen level 0"), scenes.end());
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "scene First_Screen level 0"), 1 + std::stoi(relaunched[1]));
    // The frame times at the end: one line a screen, however often it came in.
    const std::regex screenLine(R"(MainScreen: entered (\d+) time\(s\), longest frame \d+ ms, longest of the first 3 frames \d+ ms)");
    std::smatch menuLine;
    ASSERT_TRUE(std::regex_search(run.output, menuLine, screenLine)) << run.output;
    EXPECT_EQ(std::stoi(menuLine[1]), std::count_if(scenes.begin(), scenes.end(), [](const std::string& scene) {
                  return scene.starts_with("scene MainScreen ");
              }));
    EXPECT_EQ(countOf(run.output, "MainScreen: entered "), 1);
    EXPECT_EQ(countOf(run.output, "First_Screen: entered " + std::to_string(1 + std::stoi(relaunched[1])) + " time(s)"), 1);
}

TEST(DesktopRun, TouchScriptTapsPlayAndTheTraceShowsTheCharacterSelection) {
    TempFolder folder;
    // Written by hand from the main menu's layout: see the comments in the script.
    const ProgramRun run = runProgram({"--headless", "--trace", "--touch-script",
                                       GV_SOURCE_DIR "/tools/touch-scripts/to-character-selection.txt",
                                       "--screenshots", folder / "shots", "--data-dir", folder / "data"},
                                      folder);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(sceneLines(run.output), (std::vector<std::string>{"scene First_Screen level 0", "scene MainScreen level 0",
                                                                "scene CharacterSelection level 0"}))
        << run.output;
    // The last line is at 11.1 s; the run ends 2 s later.
    EXPECT_NE(run.output.find("ran 13.10 s of play"), std::string::npos) << run.output;
    EXPECT_EQ(folderNames(folder / "shots").size(), 4u) << run.output;  // three scenes and the end
}

TEST(DesktopRun, AHandWrittenTouchScriptPlaysLevelOneToItsEnding) {
    TempFolder folder;
    // tools/touch-scripts/make_level1_spa.py wrote it from the level's own numbers.
    const ProgramRun run = runProgram({"--headless", "--trace", "--draw-every", "60", "--touch-script",
                                       GV_SOURCE_DIR "/tools/touch-scripts/level1-spa.txt", "--data-dir",
                                       folder / "data"},
                                      folder);
    ASSERT_EQ(run.status, 0) << run.output;
    for (int step = 1; step <= 13; ++step) {
        EXPECT_NE(run.output.find("step level 1 step " + std::to_string(step) + "\n"), std::string::npos)
            << "step " << step << "\n" << run.output;
    }
    EXPECT_NE(run.output.find("ending level 1\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scene LoadingScreen level 2"), std::string::npos) << run.output;
}

TEST(DesktopRun, HandWrittenTouchScriptsPlayTheTreatMakersToTheirEndings) {
    // tools/touch-scripts/make_treats.py wrote them from the levels' own numbers.
    const struct {
        const char* script;
        int level, steps;
    } cases[] = {{"level7-lollipop.txt", 7, 8}, {"level8-cocktail.txt", 8, 6}};
    for (const auto& c : cases) {
        TempFolder folder;
        const ProgramRun run = runProgram({"--headless", "--trace", "--draw-every", "60", "--touch-script",
                                           std::string(GV_SOURCE_DIR "/tools/touch-scripts/") + c.script, "--data-dir",
                                           folder / "data"},
                                          folder);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string level = std::to_string(c.level);
        for (int step = 1; step <= c.steps; ++step) {
            EXPECT_NE(run.output.find("step level " + level + " step " + std::to_string(step) + "\n"),
                      std::string::npos)
                << c.script << " step " << step << "\n" << run.output;
        }
        EXPECT_NE(run.output.find("ending level " + level + "\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("scene LoadingScreen level " + std::to_string(c.level + 1)), std::string::npos)
            << run.output;
    }
}

TEST(DesktopRun, HandWrittenTouchScriptsPlayTheMakeUpAndTheDressUpToTheirEndings) {
    // tools/touch-scripts/make_levels3_4.py wrote them from the levels' own numbers: the
    // make-up and on into the dress-up wearing it, and the dress-up with no make-up pass.
    struct Case {
        const char* script;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"level3-4-makeup-dressup.txt",
         {"scene MakeUpView level 3", "step level 3 step 1", "step level 3 step 8", "ending level 3",
          "scene DressupView level 4", "step level 4 step 1", "step level 4 step 5", "ending level 4"}},
        {"level4-dressup-alone.txt",
         {"scene DressupView level 4", "step level 4 step 1", "step level 4 step 5", "ending level 4",
          "scene LoadingScreen level 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempFolder folder;
        const ProgramRun run = runProgram({"--headless", "--trace", "--draw-every", "60", "--touch-script",
                                           std::string(GV_SOURCE_DIR "/tools/touch-scripts/") + c.script,
                                           "--data-dir", folder / "data"},
                                          folder);
        ASSERT_EQ(run.status, 0) << run.output;
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            at = run.output.find(line + "\n", at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << run.output;
            if (at == std::string::npos) break;
        }
        EXPECT_EQ(run.output.find("missing asset"), std::string::npos) << run.output;
    }
}

TEST(DesktopRun, WindowedPlayFollowsTheRealClock) {
    TempFolder folder;
    // A window on the tests' offscreen video driver, with the real clock and no sound; the
    // script's touches and the trace work there too (the splash takes no touches).
    writeText(folder / "taps.txt", "0.2 down 384 512\n0.3 up 384 512\n");
    const ProgramRun run = runProgram({"--seconds", "1.5", "--mute", "--data-dir", folder / "data", "--trace",
                                       "--touch-script", folder / "taps.txt"},
                                      folder);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(sceneLines(run.output), std::vector<std::string>{"scene First_Screen level 0"}) << run.output;
    const std::smatch match = [&] {
        std::smatch m;
        std::regex_search(run.output, m, std::regex(R"(ran ([0-9.]+) s of play in ([0-9.]+) s of real time)"));
        return m;
    }();
    ASSERT_EQ(match.size(), 3u) << run.output;
    const double played = std::stod(match[1]), real = std::stod(match[2]);
    // The game steps by the real clock: never ahead of it (a busy machine may leave it
    // behind, which is not a fault), and it does move.
    EXPECT_GE(real, 1.5);
    EXPECT_LE(played, real + 1.0 / 60) << run.output;
    EXPECT_GT(played, 0.1) << run.output;
}

TEST(DesktopRun, HelpAndBadCommandLines) {
    TempFolder folder;
    const ProgramRun help = runProgram({"--help"}, folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--host-log FILE"), std::string::npos);
    const ProgramRun bad = runProgram({"--host", "phone"}, folder);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("Try --help."), std::string::npos);

    writeText(folder / "bad.txt", "# a tap\n1 down 100 200\n0.5 up 100 200\n");
    const ProgramRun badScript = runProgram({"--headless", "--touch-script", folder / "bad.txt"}, folder);
    EXPECT_EQ(badScript.status, 2);
    EXPECT_NE(badScript.output.find("bad.txt, line 3: the time 0.5 is before the previous line's 1"), std::string::npos)
        << badScript.output;
    const ProgramRun noScript = runProgram({"--headless", "--touch-script", folder / "none.txt"}, folder);
    EXPECT_EQ(noScript.status, 2);
    EXPECT_NE(noScript.output.find("cannot read the touch script"), std::string::npos) << noScript.output;
}

}  // namespace
