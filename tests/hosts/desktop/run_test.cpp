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
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        if (entry.starts_with("ASAN_OPTIONS=")) asan = std::string(entry) + ":detect_leaks=0";
        else env.emplace_back(entry);
    }
    env.push_back(asan);
    return env;
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const TempFolder& folder) {
    const std::string outputPath = folder / "output.txt";
    std::vector<std::string> all{GLOAMVEIL_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = childEnvironment();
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

TEST(DesktopRun, MonkeyPlaysItsEventsWithoutAFault) {
    TempFolder folder;
    const ProgramRun run = runProgram({"--headless", "--monkey", "11", "--events", "40", "--data-dir", folder / "data"},
                                      folder);
    ASSERT_NE(run.output.find("monkey: 40 events"), std::string::npos) << run.output;
    // A frame over a second is a fault of the program, but on a machine that is busy with
    // other work a frame that builds a screen can take that long; only that may fail here.
    if (run.status == 1) {
        for (const std::string& line : linesOf(run.output)) {
            if (line.find("monkey: ") != std::string::npos && line.find("monkey: 40 events") == std::string::npos) {
                EXPECT_NE(line.find("a frame took"), std::string::npos) << line;
            }
        }
    } else {
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

TEST(DesktopRun, WindowedPlayFollowsTheRealClock) {
    TempFolder folder;
    // A window on the tests' offscreen video driver, with the real clock and no sound.
    const ProgramRun run = runProgram({"--seconds", "1.5", "--mute", "--data-dir", folder / "data"}, folder);
    ASSERT_EQ(run.status, 0) << run.output;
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
}

}  // namespace
