/*
 * Drives GameApplication through launch, background and foreground, and checks what it leaves in
 * the director, the audio log, the settings file and the player's options. Cases about stored
 * values write a settings file first, launch, and then compare the globals or read the file again
 * through a second Settings object. Those cases depend on the process-wide store using the test's
 * own folder, so they call requireOwnSettings before anything else. The last case goes on from
 * launch through the menus by tapping, up to the loading screen.
 */
#include "app/game_application.h"

#include <fstream>

#include "app/bridge.h"
#include "app/game_state.h"
#include "app/player_options.h"
#include "app/player_settings.h"
#include "platform/settings.h"
#include "screens/character_selection.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "screens/main_menu.h"
#include "screens/splash.h"
#include "../support/game_test.h"

namespace {

using engine::Director;
using engine::Size;

class GameApplicationTest : public gvtest::GameTest {
protected:
    // The path is joined by hand and must match the one the shared store builds for itself, as
    // requireOwnSettings compares the two as strings.
    std::string settingsPath() const { return folder_ / "data" + "/" + engine::Settings::kFileName; }
    // The settings store is process-wide and keeps the folder of its first use: a case
    // that reads it needs a process of its own, as CTest gives every case.
    void requireOwnSettings() {
        if (engine::Settings::shared().path() != settingsPath()) GTEST_SKIP() << "needs its own process";
    }
    GameApplication app;
};

TEST_F(GameApplicationTest, AsksForAFullSurfaceWithStencil) {
    const engine::SurfaceAttributes a = app.surfaceAttributes();
    EXPECT_EQ(a.red, 8);
    EXPECT_EQ(a.green, 8);
    EXPECT_EQ(a.blue, 8);
    EXPECT_EQ(a.alpha, 8);
    EXPECT_EQ(a.depth, 24);
    EXPECT_EQ(a.stencil, 8);
    EXPECT_EQ(a.multisampling, 0);
}

TEST_F(GameApplicationTest, DesignSpaceFollowsTheWindowShape) {
    struct Case {
        Size window;
        Size design;
    };
    // A square window counts as portrait: 900x900 gets 768x1024, and only the window that is wider
    // than high gets 1024x768.
    for (const Case& c : {Case{{1080, 1920}, {768, 1024}}, Case{{900, 900}, {768, 1024}},
                          Case{{1920, 1080}, {1024, 768}}}) {
        // The frame size must be set before the launch, which picks the design resolution from it.
        Director::shared().setFrameSize(c.window);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(Director::shared().designResolution(), c.design) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(Director::shared().windowSize(), c.design);
    }
}

TEST_F(GameApplicationTest, LaunchSetsUpMusicViewStateAndRunsTheSplash) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(Director::shared().view(), nullptr);
    EXPECT_EQ(Director::shared().view()->name(), "Gloamveil");
    // The whole list is compared, so an extra audio call or another order fails: both volumes are
    // set before the music starts.
    EXPECT_EQ(audioLines, (std::vector<std::string>{"volume 0.10", "effects volume 1.00", "music BackgrounMusic.mp3 loop",
                                                    "stop effects"}));
    EXPECT_DOUBLE_EQ(Director::shared().animationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(i5Width, 130);
    EXPECT_NE(screen<First_Screen>(), nullptr);
    EXPECT_FALSE(Director::shared().isInTransition());
}

TEST_F(GameApplicationTest, KeepsAViewTheHostInstalled) {
    // Installed before the launch, so the launch must find it and leave it alone instead of making
    // its own view named "Gloamveil".
    Director::shared().setView(std::make_unique<engine::View>("host window"));
    app.applicationDidFinishLaunching();
    EXPECT_EQ(Director::shared().view()->name(), "host window");
}

TEST_F(GameApplicationTest, FirstLaunchMarksTheGameLaunchedAndUnlocksTheMiniGames) {
    requireOwnSettings();
    app.applicationDidFinishLaunching();
    auto& settings = engine::Settings::shared();
    EXPECT_TRUE(settings.getBool("isFirst"));
    for (const char* key : {"isLevelOpen1", "isLevelOpen2", "isLevelOpen3"}) EXPECT_TRUE(settings.getBool(key)) << key;
    // "isFirst" reached the disk at once.
    EXPECT_TRUE(engine::Settings(settingsPath()).getBool("isFirst"));

    // A second launch finds "isFirst" already set and must not lock the mini-games again.
    app.applicationDidFinishLaunching();
    EXPECT_TRUE(settings.getBool("isFirst"));
    for (const char* key : {"isLevelOpen1", "isLevelOpen2", "isLevelOpen3"}) EXPECT_TRUE(settings.getBool(key)) << key;
}

TEST_F(GameApplicationTest, ADamagedSettingsFileCountsAsAFirstLaunch) {
    requireOwnSettings();
    // The file claims isFirst=1, but its closing line does not fit its content, so that claim must
    // not be believed. The proof is isLevelOpen2 below: the file has no line for it, yet it comes
    // out true, as after a first launch.
    std::ofstream(settingsPath()) << "settings 1\nisFirst=1\nend 7 00000000\n";
    app.applicationDidFinishLaunching();
    EXPECT_TRUE(engine::Settings(settingsPath()).getBool("isFirst"));
    EXPECT_TRUE(engine::Settings::shared().getBool("isLevelOpen2"));
}

// A settings file as the game wrote it before the grown-up's choices were stored.
constexpr const char* kFileBeforeTheCorner =
    "settings 1\n"
    "isFirst=1\n"
    "isLevelOpen1=1\n"
    "isLevelOpen2=0\n"
    "isLevelOpen3=1\n"
    "end 4 bd731a9e\n";

TEST_F(GameApplicationTest, ASettingsFileFromBeforeTheCornerLoadsWithItsValues) {
    requireOwnSettings();
    std::ofstream(settingsPath()) << kFileBeforeTheCorner;
    playerOptions.musicVolume = 30;  // left over: the launch must read defaults, not keep this
    app.applicationDidFinishLaunching();
    auto& settings = engine::Settings::shared();
    EXPECT_TRUE(settings.getBool("isFirst"));
    // Not a first launch: the first-run block would have flushed isLevelOpen2 as false
    // again; the file on disk is exactly what it was.
    std::ifstream in(settingsPath());
    // The text is compared as a whole, so even a rewrite that only changed the order of the lines
    // would fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kFileBeforeTheCorner);
    // The file has no lines for the options, so each one falls back to its default, and the 30 set
    // above must be gone.
    EXPECT_EQ(playerOptions.musicVolume, 100);
    EXPECT_EQ(playerOptions.soundVolume, 100);
    EXPECT_TRUE(playerOptions.praiseVoices);
    EXPECT_TRUE(playerOptions.toolNames);
    EXPECT_FALSE(playerOptions.noDrag);
    EXPECT_FALSE(playerOptions.leftHanded);
    // The default of 100 percent leaves the game's music level of 0.1 as it is.
    EXPECT_EQ(countAudio("volume 0.10"), 1);
}

TEST_F(GameApplicationTest, StoredChoicesAreLoadedAndTheirVolumesApplied) {
    requireOwnSettings();
    // A second store writes the file while the shared one already exists, since requireOwnSettings
    // has asked for its path. The stored choices can reach the game only if the shared store reads
    // the file after this point.
    engine::Settings stored(settingsPath());
    stored.setBool("isFirst", true);
    stored.setInt("musicVolume", 50);
    stored.setInt("soundVolume", 70);
    stored.setBool("praiseVoices", false);
    stored.setBool("noDrag", true);
    stored.setBool("leftHanded", true);
    stored.setBool("toolNames", false);
    // The launch reads from disk, so the values have to be written out before it.
    ASSERT_TRUE(stored.flush());
    app.applicationDidFinishLaunching();
    EXPECT_EQ(playerOptions.musicVolume, 50);
    EXPECT_EQ(playerOptions.soundVolume, 70);
    EXPECT_FALSE(playerOptions.praiseVoices);
    EXPECT_TRUE(playerOptions.noDrag);
    EXPECT_TRUE(playerOptions.leftHanded);
    EXPECT_FALSE(playerOptions.toolNames);
    // The game's music level is 0.1: half of it.
    EXPECT_EQ(countAudio("volume 0.05"), 1);
    // 70 percent of the full effects volume of 1.00 gives 0.70.
    EXPECT_EQ(countAudio("effects volume 0.70"), 1);
}

TEST_F(GameApplicationTest, TheProgramsOneRunSwitchesLieOverTheStoredChoicesAndAreNotStored) {
    requireOwnSettings();
    engine::Settings stored(settingsPath());
    stored.setBool("isFirst", true);
    stored.setBool("noDrag", false);
    stored.setBool("leftHanded", false);
    stored.setBool("praiseVoices", true);
    stored.setBool("toolNames", true);
    ASSERT_TRUE(stored.flush());
    // The switches contradict the stored values on purpose. muteVoices covers two options at once:
    // praiseVoices and toolNames are both stored as true and both come out false.
    playerOptionOverrides = {.noDrag = true, .leftHanded = true, .muteVoices = true};
    app.applicationDidFinishLaunching();
    EXPECT_TRUE(playerOptions.noDrag);
    EXPECT_TRUE(playerOptions.leftHanded);
    EXPECT_FALSE(playerOptions.praiseVoices);
    EXPECT_FALSE(playerOptions.toolNames);

    // The corner closes with a new volume: that is stored, the run's switches are not.
    playerOptions.musicVolume = 30;
    ASSERT_TRUE(savePlayerOptions(engine::Settings::shared()));
    // Read back through a fresh store, so the answers come from the file and not from memory. Each
    // fallback is the opposite of the expected value (noDrag falls back to true and must read
    // false), so a missing key fails as well as a wrong one.
    engine::Settings reread(settingsPath());
    EXPECT_EQ(reread.getInt("musicVolume", 0), 30);
    EXPECT_FALSE(reread.getBool("noDrag", true));
    EXPECT_FALSE(reread.getBool("leftHanded", true));
    EXPECT_TRUE(reread.getBool("praiseVoices", false));
    EXPECT_TRUE(reread.getBool("toolNames", false));
}

TEST_F(GameApplicationTest, AStoredValueThatIsNoChoiceReadsAsTheDefault) {
    struct Case {
        const char* key;
        int value;
    };
    // 101 and -1 lie just outside the volume range of 0 to 100. The yes-or-no options get numbers
    // other than 0 and 1, which is why the loop writes them with setInt and not setBool.
    const Case cases[] = {{"musicVolume", 101}, {"musicVolume", -1}, {"soundVolume", 1000},
                          {"praiseVoices", 2}, {"noDrag", -1}, {"leftHanded", 7}, {"toolNames", 5}};
    for (const Case& c : cases) {
        // Each row has a file of its own, such as musicVolume101.txt, so no value from an earlier
        // row is read along with it.
        const std::string path = folder_ / "data" + "/" + c.key + std::to_string(c.value) + ".txt";
        engine::Settings stored(path);
        stored.setInt(c.key, c.value);
        ASSERT_TRUE(stored.flush());
        // Each field starts away from its default. A load that skipped the bad value and kept the
        // old one would therefore show up, and so would one that left the options without a stored
        // line untouched.
        playerOptions = PlayerOptions{.musicVolume = 40, .soundVolume = 40, .praiseVoices = false,
                                      .toolNames = false, .noDrag = true, .leftHanded = true};
        engine::Settings reread(path);
        loadPlayerOptions(reread);
        const PlayerOptions defaults;
        EXPECT_EQ(playerOptions.musicVolume, defaults.musicVolume) << c.key << "=" << c.value;
        EXPECT_EQ(playerOptions.soundVolume, defaults.soundVolume) << c.key << "=" << c.value;
        EXPECT_EQ(playerOptions.praiseVoices, defaults.praiseVoices) << c.key << "=" << c.value;
        EXPECT_EQ(playerOptions.noDrag, defaults.noDrag) << c.key << "=" << c.value;
        EXPECT_EQ(playerOptions.leftHanded, defaults.leftHanded) << c.key << "=" << c.value;
        EXPECT_EQ(playerOptions.toolNames, defaults.toolNames) << c.key << "=" << c.value;
    }
}

TEST_F(GameApplicationTest, BackgroundStopsFramesButNotTheMusic) {
    app.applicationDidFinishLaunching();
    audioLines.clear();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::shared().isAnimating());
    // The director's clock is the witness: one second of driving must not move it while animation
    // is stopped.
    const double before = Director::shared().time();
    driver.advance(1.0);
    EXPECT_EQ(Director::shared().time(), before);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::shared().isAnimating());
    // The log was emptied after the launch, so silence here means that neither going away nor
    // coming back paused, resumed or restarted anything.
    EXPECT_TRUE(audioLines.empty());
}

TEST_F(GameApplicationTest, ForegroundOffersAnAppOpenAdUntilARewardedVideoStarted) {
    installFullHost();
    host.online = true;
    app.applicationDidFinishLaunching();
    // The launch may make host calls of its own; only those of the return to the foreground are
    // compared.
    hostCalls.clear();
    app.applicationWillEnterForeground();
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"isConnectedToInternet", "AppOpen_load", "AppOpen_load_1"}));

    BridgeClass::Show_Reward_Ad();
    hostCalls.clear();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // Not even the connection is asked about, although the host is still online: the rewarded
    // video ends the offers before that question.
    EXPECT_TRUE(hostCalls.empty());
}

}  // namespace

namespace {

// The whole way from launch into a level, on a host that has an advertisement ready.
TEST_F(GameApplicationTest, LaunchLeadsThroughTheMenusToTheLoadingScreen) {
    installFullHost();
    host.adLoaded = true;
    app.applicationDidFinishLaunching();
    driver.advance(9.2);
    // Each screen is looked up again after the wait, and the assertion stops the case before a
    // null screen is used.
    auto* menu = screen<MainScreen>();
    ASSERT_NE(menu, nullptr);
    driver.advance(2.5);
    driver.tapNode(menu->playButton());
    driver.advance(2.2);
    auto* characters = screen<CharacterSelection>();
    ASSERT_NE(characters, nullptr);
    // The number handed to character() is the one that ends up in WhichCharacter, just as
    // thumbnail(1) below sets whichLevel to 1.
    driver.tapNode(characters->character(1));
    driver.advance(2.2);
    auto* levels = screen<Level_Screen>();
    ASSERT_NE(levels, nullptr);
    driver.tapNode(levels->thumbnail(1));
    driver.advance(1.1);
    EXPECT_NE(screen<LoadingScreen>(), nullptr);
    EXPECT_EQ(whichLevel, 1);
    EXPECT_EQ(WhichCharacter, 1);
    // The loading screen shows the box ad, which must have taken the banner's place.
    EXPECT_TRUE(host.boxVisible);
    EXPECT_FALSE(host.bannerVisible);
}

}  // namespace
