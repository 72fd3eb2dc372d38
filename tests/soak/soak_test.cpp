// The whole game, round and round: from the main menu through the character selection,
// the level select, the loading screen and every level that is built (left by the Yes of
// its exit prompt), and home again, by taps and the back key only, with the real assets
// in an offscreen window. Each return to the main menu must find the engine holding
// exactly what it held after the first round: nodes, actions, listeners, timers,
// textures, texture memory, cached images and playing sounds. Resident memory must not
// grow once the caches are warm.
//
// GV_SOAK_CHANGES overrides the number of scene changes (at least 1,000 by default).

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "action/action.h"
#include "app/game_application.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "audio/silent_audio.h"
#include "common/hand_indication.h"
#include "gfx/counters.h"
#include "gfx/render_context.h"
#include "gfx/texture.h"
#include "gfx/texture_cache.h"
#include "input/events.h"
#include "platform/files.h"
#include "platform/host_calls.h"
#include "platform/window.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "screens/character_selection.h"
#include "app/levels.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "screens/main_menu.h"
#include "testing/driver.h"

#if defined(__SANITIZE_ADDRESS__)
#define GV_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GV_SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

using engine::Director;
using engine::Node;

constexpr int kDefaultSceneChanges = 1000;
// The first rounds choose each character once, so that every image a round can load is in
// the caches when the baseline is taken.
constexpr int kCharacters = 3;
// Rounds before the memory baseline is taken: the caches fill in the first round, the
// allocator settles in the next few.
constexpr int kWarmUpRounds = 8;
// With all nine levels a round decodes and drops a few hundred images. The image cache,
// trimmed to its budget at every scene change, comes home holding the same images each
// round, so what stays resident beside the textures holds within tens of KiB over 25
// rounds; the margin is for the allocator. A leak of the game's own, a scene or a texture
// a round, is far more.
constexpr long kMaxResidentGrowthKiB = 4096;
// What the allocator has handed out beside the textures steps up or down by an atlas page
// (4 MB), now and then, for a round or a few: which images share a page varies with the
// decoding worker's timing, and the software GL keeps some storage of its own. So the
// growth is taken between the medians of the first and of the second half of the rounds
// after the warm-up, and may be one such step more than the margin: a leak moves the whole
// second half (a scene or a texture a round: megabytes a round), the odd step no median.
constexpr long kMaxAllocatedGrowthKiB = kMaxResidentGrowthKiB + 4 * 1024;
// Resident size also counts the allocator's free space between live blocks, which the
// timing of the decoding worker moves by up to 10 MB on a loaded machine: a looser bound,
// for what does not go through the allocator.
constexpr long kMaxResidentGrowthBesideTheHeapKiB = 16 * 1024;
// Longer than any screen needs to open (splash 5 s, loading 4.5 s, a transition 1 s).
constexpr double kMaxWaitSeconds = 15;
// The main menu registers its touches 2 s after it is built; activities lock input at
// first for up to 2 s.
constexpr double kSettleSeconds = 2.5;

// What the process keeps resident, once the allocator has handed back the free memory it
// still holds.
long residentKiB() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The work other threads do in the background, done: the decoding worker holds the pixels
// of an image it is decoding (one a screen that has gone asked for, say), and the software
// GL frees a deleted texture's storage only once the frames drawn with it are done.
void waitForBackgroundWork() {
    for (int wait = 0; wait < 500 && engine::TextureCache::shared().prefetchPending() > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    glFinish();
}

// What the allocator has handed out and not had back, in every arena: growth is a leak.
long heapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// What a running game holds; at the main menu it must be the same every round.
// The image cache's budget for images of gone screens, and more than any one screen's own
// images.
constexpr std::int64_t kTextureBudgetBytes = 16ll * 1024 * 1024;
constexpr std::int64_t kLargestScreenBytes = 96ll * 1024 * 1024;
// An atlas page stays whole while any one image on it lives, and which images share a
// page depends on the order they were made in (the loading screen makes the next level's
// as the worker decodes them): the images the budget keeps may hold one page more.
constexpr std::int64_t kAtlasPageBytes = 1024ll * 1024 * 4;

struct Holdings {
    long nodes = 0;
    std::size_t actions = 0;
    std::size_t listeners = 0;
    std::size_t timers = 0;
    long textures = 0;
    std::int64_t textureBytes = 0;
    std::size_t cachedImages = 0;
    int sounds = 0;

    bool operator==(const Holdings&) const = default;

    static Holdings now() {
        return {Node::liveCount(),
                engine::liveActionCount(),
                engine::EventDispatcher::shared().listenerCount(),
                engine::Scheduler::shared().size(),
                engine::Texture::liveCount(),
                engine::renderCounters().textureBytes,
                engine::TextureCache::shared().size(),
                engine::audio().playingEffectCount()};
    }
};

void PrintTo(const Holdings& h, std::ostream* os) {
    *os << "{nodes " << h.nodes << ", actions " << h.actions << ", listeners " << h.listeners << ", timers "
        << h.timers << ", textures " << h.textures << " (" << h.textureBytes << " bytes), cached images "
        << h.cachedImages << ", sounds " << h.sounds << "}";
}

int sceneChangesWanted() {
    const char* text = std::getenv("GV_SOAK_CHANGES");
    const int wanted = text ? std::atoi(text) : 0;
    return wanted > 0 ? wanted : kDefaultSceneChanges;
}

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(GV_SOAK_ASSETS)) GTEST_SKIP() << "assets not built";
        engine::WindowOptions options;
        options.headless = true;
        options.vsync = false;
        window_ = engine::Window::open(options);
        ASSERT_NE(window_, nullptr);
        window_->makeCurrent();
        ctx_ = engine::RenderContext::create();
        ASSERT_NE(ctx_, nullptr);
        const engine::PixelSize drawable = window_->drawableSize();
        driver_ = std::make_unique<engine::testkit::Driver>(
            engine::Size{float(drawable.width), float(drawable.height)});

        std::string pattern = (std::filesystem::temp_directory_path() / "gv-soak-XXXXXX").string();
        data_ = mkdtemp(pattern.data()) ? pattern : std::string();
        engine::Files::shared().setAssetRoots({GV_SOAK_ASSETS});
        engine::Files::shared().setWritableDir(data_);
        resetGameState();
        // A bare host with an advertisement loaded: every other call is absorbed, and the
        // splash does not wait its minute.
        engine::HostCalls::shared().clear();
        engine::HostCalls::shared().registerMethod(AppActivityClassName, "isAdLoader", "()Z",
                                                   [](const std::vector<std::string>&) { return engine::HostValue{true}; });
        auto audio = std::make_unique<engine::SilentAudio>();
        audio_ = audio.get();
        engine::setAudio(std::move(audio));
    }

    void TearDown() override {
        Director::shared().reset();
        engine::TextureCache::shared().clear();
        engine::setAudio(nullptr);
        std::error_code ignored;
        if (!data_.empty()) std::filesystem::remove_all(data_, ignored);
    }

    template <class Screen>
    static Screen* running() {
        Node* scene = Director::shared().runningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->children())
            if (auto* screen = dynamic_cast<Screen*>(child.get())) return screen;
        return nullptr;
    }

    static const char* runningName() {
        Node* scene = Director::shared().runningScene();
        return scene && !scene->children().empty() ? typeid(*scene->children().front()).name() : "no scene";
    }

    // Steps until `arrived` holds with no transition running; false after kMaxWaitSeconds.
    bool waitUntil(const std::function<bool()>& arrived) {
        for (double waited = 0; waited < kMaxWaitSeconds; waited += 0.1) {
            if (arrived() && !Director::shared().isInTransition()) return true;
            driver_->advance(0.1);
        }
        return false;
    }
    template <class Screen>
    bool arriveAt() {
        if (!waitUntil([] { return running<Screen>() != nullptr; })) return false;
        drawFrame();
        driver_->advance(kSettleSeconds);
        return true;
    }
    // One drawn frame a screen: its textures go to GL as a player's would, and the frame is
    // handed over as a window's swap would, so the driver does not keep it queued.
    void drawFrame() {
        Director::shared().draw(*ctx_);
        window_->swap();
    }
    // Any screen that is none of the navigation screens: the level the loading screen opened.
    bool arriveAtLevel() {
        if (!waitUntil([] { return running<LoadingScreen>() == nullptr && running<Level_Screen>() == nullptr; }))
            return false;
        drawFrame();
        driver_->advance(kSettleSeconds);
        return true;
    }

    static Node* childTagged(Node* parent, int tag) {
        for (const auto& child : parent->children())
            if (child->tag() == tag) return child.get();
        return nullptr;
    }

    // One round from the settled main menu back to it; the scene changes it made.
    ::testing::AssertionResult round(int n) {
        const std::uint64_t before = Director::shared().sceneChanges();
        MainScreen* menu = running<MainScreen>();
        if (!menu) return ::testing::AssertionFailure() << "round " << n << " did not start at the main menu";
        driver_->back();
        driver_->advance(0.5);
        driver_->tapNode(childTagged(menu->exitPrompt(), MainScreen::kNoTag));
        driver_->advance(0.5);
        if (menu->exitPromptOpen()) return ::testing::AssertionFailure() << "the No of the exit prompt did nothing";
        driver_->tapNode(menu->playButton());
        if (!arriveAt<CharacterSelection>())
            return ::testing::AssertionFailure() << "round " << n << ": no character selection, at " << runningName();
        driver_->tapNode(running<CharacterSelection>()->character(n % kCharacters + 1));
        if (!arriveAt<Level_Screen>())
            return ::testing::AssertionFailure() << "round " << n << ": no level select, at " << runningName();

        for (const LevelEntry& level : levels()) {
            Level_Screen* levels = running<Level_Screen>();
            for (int turns = 0; Counter + 1 != level.level && turns < 9; ++turns) {
                driver_->tapNode(Counter + 1 < level.level ? levels->nextButton() : levels->previousButton());
                driver_->advance(1.0);
            }
            driver_->tapNode(levels->thumbnail(level.level));
            if (!arriveAtLevel())
                return ::testing::AssertionFailure() << "round " << n << ": level " << level.level << " did not open";
            driver_->back();
            // The mini-game hub (level 9) has no exit prompt: its back key leads to the level select.
            if (level.level == 9) {
                if (!arriveAt<Level_Screen>())
                    return ::testing::AssertionFailure() << "level 9: the back key did not lead to the level select";
                continue;
            }
            driver_->advance(0.5);
            Hand_Indication* overlay = nullptr;
            driver_->find([&overlay](const Node* node) {
                if (auto* hint = dynamic_cast<const Hand_Indication*>(node))
                    overlay = const_cast<Hand_Indication*>(hint);
                return overlay != nullptr;
            });
            if (!overlay || !overlay->exitPrompt())
                return ::testing::AssertionFailure() << "level " << level.level << ": the back key opened no prompt";
            driver_->tapNode(childTagged(overlay->exitPrompt(), Hand_Indication::kYesTag));
            if (!arriveAt<Level_Screen>())
                return ::testing::AssertionFailure() << "level " << level.level << ": Yes did not lead to the level select";
        }

        driver_->back();
        if (!arriveAt<CharacterSelection>())
            return ::testing::AssertionFailure() << "round " << n << ": back from the level select went nowhere";
        driver_->back();
        if (!arriveAt<MainScreen>())
            return ::testing::AssertionFailure() << "round " << n << ": back from the characters went nowhere";
        audio_->clearEvents();  // the recording of the sounds is the test's, not the game's
        changes_ += Director::shared().sceneChanges() - before;
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderContext> ctx_;
    std::unique_ptr<engine::testkit::Driver> driver_;
    engine::SilentAudio* audio_ = nullptr;
    std::string data_;
    std::uint64_t changes_ = 0;
};

// GV_SOAK_LEVELS ("2,7") limits the rounds to some levels, to find which one holds on.
std::vector<LevelEntry> soakLevels() {
    std::vector<LevelEntry> chosen;
    const char* text = std::getenv("GV_SOAK_LEVELS");
    for (const LevelEntry& entry : levels()) {
        if (!text || std::string(",") .append(text).append(",").find("," + std::to_string(entry.level) + ",") !=
                         std::string::npos)
            chosen.push_back(entry);
    }
    return chosen;
}

TEST_F(Soak, EveryRoundHomeHoldsWhatTheFirstDid) {
    const std::vector<LevelEntry> chosen = soakLevels();
    const ScopedLevelTable table(chosen);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(arriveAt<MainScreen>()) << "the splash did not lead to the main menu";

    const int wanted = sceneChangesWanted();
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kCharacters; ++n) ASSERT_TRUE(round(n));
    const Holdings baseline = Holdings::now();
    // KiB beside the textures at each return home after the warm-up.
    std::vector<long> heapBeside, residentBeside;
    int rounds = kCharacters;
    for (; changes_ < std::uint64_t(wanted); ++rounds) {
        ASSERT_TRUE(round(rounds));
        // What the scenes hold comes back exactly; the image cache keeps what gone scenes
        // left until the texture budget (16 MB) is passed, so which images stay depends on
        // the order the levels were visited in: it must only stay bounded.
        Holdings home = Holdings::now();
        EXPECT_LE(home.textureBytes, kTextureBudgetBytes + kAtlasPageBytes + kLargestScreenBytes)
            << "after round " << rounds;
        home.textures = baseline.textures;
        home.textureBytes = baseline.textureBytes;
        home.cachedImages = baseline.cachedImages;
        ASSERT_EQ(home, baseline) << "after round " << rounds;
        // Textures live in the process's own memory with a software GL: what the cache happens
        // to hold at a return home is counted apart from the rest.
        if (rounds >= kWarmUpRounds) {
            waitForBackgroundWork();
            heapBeside.push_back(heapInUseKiB() - home.textureBytes / 1024);
            residentBeside.push_back(residentKiB() - home.textureBytes / 1024);
        }
    }
    ASSERT_GE(heapBeside.size(), 2u) << "too few rounds to compare";
    const auto median = [](std::vector<long> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const auto firstHalf = [&](const std::vector<long>& v) { return median({v.begin(), v.begin() + v.size() / 2}); };
    const auto secondHalf = [&](const std::vector<long>& v) { return median({v.begin() + v.size() / 2, v.end()}); };
    const long heapGrowth = secondHalf(heapBeside) - firstHalf(heapBeside);
    const long residentGrowth = secondHalf(residentBeside) - firstHalf(residentBeside);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %d rounds, %llu scene changes, %.1f s of play in %.1f s; beside the textures, median of the "
                "first and of the second half of the rounds after the warm-up: allocated %ld and %ld KiB (%+ld KiB), "
                "resident %ld and %ld KiB (%+ld KiB); %ld nodes, %ld textures (%lld bytes) at home\n",
                rounds, static_cast<unsigned long long>(changes_), Director::shared().time(), seconds,
                firstHalf(heapBeside), secondHalf(heapBeside), heapGrowth, firstHalf(residentBeside),
                secondHalf(residentBeside), residentGrowth, baseline.nodes, baseline.textures,
                static_cast<long long>(baseline.textureBytes));
#ifndef GV_SOAK_UNDER_ASAN
    // Under the address sanitizer freed memory waits in quarantine: resident size says
    // nothing there.
    EXPECT_LE(heapGrowth, kMaxAllocatedGrowthKiB);
    EXPECT_LE(residentGrowth, kMaxResidentGrowthBesideTheHeapKiB);
#endif
}

// A player who leaves from the home screen's prompt and starts again, many times: each
// launch must find the engine as the first one left it.
TEST_F(Soak, RelaunchesHoldWhatTheFirstLaunchDid) {
    constexpr int kLaunches = 200;
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(arriveAt<MainScreen>());
    const Holdings baseline = Holdings::now();
    long residentAfterWarmUp = 0;
    for (int launch = 1; launch <= kLaunches; ++launch) {
        Director::shared().reset();
        resetGameState();
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        ASSERT_TRUE(arriveAt<MainScreen>()) << "launch " << launch;
        audio_->clearEvents();
        ASSERT_EQ(Holdings::now(), baseline) << "after launch " << launch;
        if (launch == kWarmUpRounds) residentAfterWarmUp = residentKiB();
    }
    const long residentAtEnd = residentKiB();
    std::printf("soak: %d launches; resident %ld KiB after warm-up, %ld KiB at the end (%+ld KiB)\n", kLaunches,
                residentAfterWarmUp, residentAtEnd, residentAtEnd - residentAfterWarmUp);
#ifndef GV_SOAK_UNDER_ASAN
    EXPECT_LE(residentAtEnd - residentAfterWarmUp, kMaxResidentGrowthKiB);
#endif
}

}  // namespace
