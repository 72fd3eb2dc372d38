// A store killed at a random moment of flush() must leave a file that holds one whole
// state: never a mix, never a damaged file. Each round forks a writer that flushes two
// alternating states as fast as it can and kills it with SIGKILL.
#include "platform/settings.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr int kKeys = 40;
constexpr int kRounds = 1000;

std::string key(int i) { return "isLevelOpen" + std::to_string(i); }

[[noreturn]] void writeForever(const std::string& path) {
    Settings store(path);
    for (bool value = true;; value = !value) {
        for (int i = 0; i < kKeys; ++i) store.setBool(key(i), value);
        store.flush();
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SettingsKillTest, AKilledFlushLeavesTheWholeOldOrTheWholeNewState) {
    TempFolder temp;
    const std::string path = temp / "settings.txt";
    {
        Settings initial(path);
        for (int i = 0; i < kKeys; ++i) initial.setBool(key(i), false);
        ASSERT_TRUE(initial.flush());
    }
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int sawTrue = 0, sawFalse = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(path);
        usleep(static_cast<useconds_t>(delayMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const auto entries = parseSettings(readFile(path));
        ASSERT_TRUE(entries.has_value()) << "damaged file after round " << round;
        ASSERT_EQ(entries->size(), static_cast<std::size_t>(kKeys)) << "round " << round;
        const bool first = entries->begin()->second;
        for (const auto& [name, value] : *entries) ASSERT_EQ(value, first) << name << ", round " << round;
        (first ? sawTrue : sawFalse)++;
    }
    // The kills landed at different moments: both states were seen.
    EXPECT_GT(sawTrue, 0);
    EXPECT_GT(sawFalse, 0);
}

}  // namespace
}  // namespace engine
