// The navigation screens together: what the host is asked over a whole run, and the
// splash under each way a host can answer.

#include "app/game_application.h"
#include "screens/character_selection.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "screens/main_menu.h"
#include "screens/splash.h"
#include "../support/game_test.h"

namespace {

using engine::Director;

class NavigationFlowTest : public gvtest::GameTest {
protected:
    // Watches every host call: after each one the banner and the box must not both be up.
    void watchPlacement() {
        engine::HostCalls::shared().setObserver([this](const engine::HostCallRecord& call) {
            hostCalls.push_back(call.method);
            if (host.bannerVisible && host.boxVisible) breaches.push_back(call.method);
        });
    }
    template <class T>
    T* waitFor(double seconds) {
        driver.advance(seconds);
        T* layer = screen<T>();
        EXPECT_NE(layer, nullptr) << "after " << Director::shared().time() << " s";
        return layer;
    }
    // What the player sees now: "banner", "box" or "none".
    std::string ads() const {
        if (host.bannerVisible) return host.boxVisible ? "both" : "banner";
        return host.boxVisible ? "box" : "none";
    }

    GameApplication app;
    std::vector<std::string> breaches;
};

TEST_F(NavigationFlowTest, BannerAndBoxNeverShowTogetherOverAWholeRun) {
    installFullHost();
    watchPlacement();
    host.adLoaded = true;
    app.applicationDidFinishLaunching();

    MainScreen* menu = waitFor<MainScreen>(9.2 + 2.2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ads(), "none");
    driver.back();
    EXPECT_EQ(ads(), "box");
    driver.advance(0.3);
    driver.tapNode(menu->exitPrompt()->childByTag(MainScreen::kNoTag));
    EXPECT_EQ(ads(), "none");
    driver.advance(0.3);

    // To the characters and home again: the banner comes after a second and goes.
    driver.tapNode(menu->playButton());
    CharacterSelection* characters = waitFor<CharacterSelection>(2.1);
    ASSERT_NE(characters, nullptr);
    EXPECT_EQ(ads(), "banner");
    driver.back();
    menu = waitFor<MainScreen>(1.1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ads(), "none");
    driver.advance(2.2);
    driver.back();
    driver.back();
    EXPECT_EQ(ads(), "none");

    driver.tapNode(menu->playButton());
    characters = waitFor<CharacterSelection>(2.1);
    ASSERT_NE(characters, nullptr);
    driver.tapNode(characters->character(3));
    Level_Screen* levels = waitFor<Level_Screen>(2.1);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(ads(), "banner");
    driver.tapNode(levels->thumbnail(1));
    ASSERT_NE(waitFor<LoadingScreen>(1.1), nullptr);
    EXPECT_EQ(ads(), "box");
    driver.advance(4.5);
    EXPECT_EQ(ads(), "banner");

    // Whatever the first level does with its exit prompt, the rule holds.
    driver.advance(1.5);
    for (int i = 0; i < 3; ++i) {
        driver.back();
        driver.advance(0.5);
    }
    EXPECT_TRUE(breaches.empty()) << "banner and box together after " << ::testing::PrintToString(breaches);
}

TEST_F(NavigationFlowTest, SplashPaceUnderEachHostBehaviour) {
    struct Case {
        const char* host;
        bool methods;  // false: the minimal host, with no method at all
        bool adLoaded;
        const char* consent;
        bool online;
        int progressAt8s;  // steps done 8.1 s after launch; 101: the main menu is up
        const char* logLine;  // the connectivity logged
        int minLogs, maxLogs;
        int minQuestions, maxQuestions;  // connectivity questions asked
    };
    // Slow steps from 2.6 s (every 0.6 s), fast ones (every 0.05 s) once the poll at 3 s
    // finds the advertisement, none while online without consent. Each step without
    // consent asks for connectivity first, except while progress waits, when the host is
    // asked about once a second; the end of the splash asks once more. The connectivity
    // is logged when it changes, and by the end's question.
    for (const Case& c : {
             Case{"minimal", false, false, "", false, 10, "is connected: 0", 1, 1, 10, 10},
             Case{"desktop", true, true, "", false, 101, "is connected: 0", 2, 2, 102, 102},
             Case{"desktop before its advertisement", true, false, "", false, 10, "is connected: 0", 1, 1, 10, 10},
             Case{"online with consent", true, true, "YES", true, 101, "is connected: 1", 1, 1, 1, 1},
             Case{"online without consent", true, true, "NO", true, 0, "is connected: 1", 1, 1, 5, 7},
             Case{"online, lower-case yes", true, true, "yes", true, 0, "is connected: 1", 1, 1, 5, 7},
             Case{"offline without consent", true, false, "NO", false, 10, "is connected: 0", 1, 1, 10, 10},
         }) {
        SCOPED_TRACE(c.host);
        resetGameState();
        engine::HostCalls::shared().clear();
        engine::HostCalls::shared().setObserver(
            [this](const engine::HostCallRecord& call) { hostCalls.push_back(call.method); });
        if (c.methods) installFullHost();
        host.adLoaded = c.adLoaded;
        host.consent = c.consent;
        host.online = c.online;
        Director::shared().reset();
        clearRecords();
        app.applicationDidFinishLaunching();
        ASSERT_NE(screen<First_Screen>(), nullptr);

        driver.advance(8.1);
        First_Screen* splash = screen<First_Screen>();
        if (c.progressAt8s > 100) {
            EXPECT_EQ(splash, nullptr) << "the main menu is up by 8.1 s";
            EXPECT_NE(Director::shared().runningScene(), nullptr);
        } else {
            ASSERT_NE(splash, nullptr);
            EXPECT_EQ(splash->progressCount(), c.progressAt8s);
            EXPECT_EQ(splash->percentLabel()->isVisible(), c.progressAt8s > 0);
            if (c.progressAt8s > 0) {
                EXPECT_EQ(splash->percentLabel()->string(), engine::log::format("%d%%", c.progressAt8s));
            }
        }
        EXPECT_GE(countLog(c.logLine), c.minLogs);
        EXPECT_LE(countLog(c.logLine), c.maxLogs);
        EXPECT_GE(countHost("isConnectedToInternet"), c.minQuestions);
        EXPECT_LE(countHost("isConnectedToInternet"), c.maxQuestions);
        // The engine reports the placeholder world's missing assets; the game itself
        // writes only the connectivity line.
        for (const std::string& line : logLines) {
            if (!line.starts_with("missing asset ")) {
                EXPECT_EQ(line, c.logLine);
            }
        }
    }
}

}  // namespace
