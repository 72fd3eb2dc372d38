#include "screens/splash.h"

#include "screens/main_menu.h"
#include "../support/game_test.h"

namespace {

using engine::Director;

class SplashTest : public gvtest::GameTest {
protected:
    First_Screen* start() {
        run(First_Screen::createScene());
        return screen<First_Screen>();
    }
};

TEST_F(SplashTest, WithoutALoadedAdTheBarCrawlsToTheMainMenu) {
    // The minimal host: no advertisement ever loads, no consent, offline.
    First_Screen* splash = start();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->percentLabel()->isVisible());
    driver.advance(2.55);
    EXPECT_EQ(splash->progressCount(), 0);
    driver.advance(0.1);
    EXPECT_EQ(splash->progressCount(), 1);
    EXPECT_TRUE(splash->percentLabel()->isVisible());
    EXPECT_EQ(splash->percentLabel()->string(), "1%");
    EXPECT_FLOAT_EQ(splash->bar()->percentage(), 1);

    driver.advance(0.6 * 99);
    EXPECT_EQ(splash->progressCount(), 100);
    EXPECT_EQ(splash->percentLabel()->string(), "100%");
    EXPECT_EQ(screen<MainScreen>(), nullptr);
    hostCalls.clear();
    driver.advance(0.6);
    EXPECT_EQ(splash->progressCount(), 101);
    EXPECT_FALSE(splash->percentLabel()->isVisible());
    EXPECT_NE(screen<MainScreen>(), nullptr);
    EXPECT_EQ(Director::shared().transition().kind, engine::Transition::Kind::FadeThroughBlack);
    // The end of the splash offers an app-open advertisement (after the consent gate's
    // own question).
    EXPECT_EQ(countHost("isConnectedToInternet"), 2);
}

TEST_F(SplashTest, AnAdLoadedAtTheFirstPollBringsTheMenuAboutFiveSecondsLater) {
    installFullHost();
    host.adLoaded = true;
    start();
    driver.advance(7.9);
    EXPECT_EQ(screen<MainScreen>(), nullptr);
    driver.advance(0.3);
    EXPECT_NE(screen<MainScreen>(), nullptr);
}

// The wait itself stays; the host is asked about once a second while it lasts (not at
// every 0.6 s or 0.05 s step), and the connectivity is logged when it changes.
TEST_F(SplashTest, OnlineWithoutConsentTheBarWaitsAskingAboutOnceASecond) {
    installFullHost();
    host.consent = "NO";
    host.online = true;
    host.adLoaded = true;  // fast steps of 0.05 s from the first poll at 3.0 s
    First_Screen* splash = start();
    driver.advance(2.6 + 117);
    EXPECT_EQ(splash->progressCount(), 0);
    EXPECT_FALSE(splash->percentLabel()->isVisible());
    EXPECT_EQ(countLog("is connected: 1"), 1);
    EXPECT_GE(countHost("isConnectedToInternet"), 110);
    EXPECT_LE(countHost("isConnectedToInternet"), 120);
    EXPECT_LE(countHost("CheckConsent"), 120);

    host.online = false;  // the device goes offline: progress resumes within about a second
    driver.advance(1.05);
    EXPECT_GE(splash->progressCount(), 1);
    EXPECT_EQ(countLog("is connected: 0"), 1);
    driver.advance(1);
    EXPECT_EQ(countLog("is connected: 0"), 1) << "logged once, when it changed";
}

TEST_F(SplashTest, ConsentGivenSkipsTheConnectivityQuestion) {
    installFullHost();
    host.online = true;
    First_Screen* splash = start();
    driver.advance(2.65);
    EXPECT_EQ(splash->progressCount(), 1);
    EXPECT_EQ(countHost("isConnectedToInternet"), 0);
}

TEST_F(SplashTest, NoAppOpenAdAfterARewardedVideo) {
    installFullHost();
    host.adLoaded = true;
    AppOpen_Show = 1;
    start();
    driver.advance(9);
    EXPECT_NE(screen<MainScreen>(), nullptr);
    EXPECT_EQ(countHost("isConnectedToInternet"), 0);
    EXPECT_EQ(countHost("AppOpen_load"), 0);
}

TEST_F(SplashTest, StopsEffectsAndIgnoresInput) {
    First_Screen* splash = start();
    EXPECT_EQ(countAudio("stop effects"), 1);
    driver.tap({384, 164});
    driver.back();
    driver.advance(2.65);
    EXPECT_EQ(splash->progressCount(), 1);
    EXPECT_EQ(Director::shared().sceneChanges(), 1u);
}

}  // namespace
