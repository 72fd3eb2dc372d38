/*
 * Exercises the desktop host from the game's side: a host is built for one behaviour and installed
 * in the shared call registry, calls are then made by class, method and signature, and the
 * answers, advertisement state, log lines and copied pictures are compared. Time is a plain number
 * that the tests set by hand, so waits for advertisements take no real time. The registry and the
 * writable folder are shared by the whole process, which is why the fixture resets both after a
 * test. One table apart from the fixture checks which command lines let a run copy pictures.
 */
#include "desktop_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "desktop_run.h"
#include "options.h"
#include "platform/files.h"
#include "test_support.h"

namespace host {
namespace {

// Made-up class names serve as well as real ones, since the host registers its methods under the
// names it is given and the helpers below call by the same names.
const HostClasses kClasses{"test/pkg/AppActivity", "test/pkg/Connectivity"};

// Owns one host at a time with the clock and the reward counter it calls back into. The host is
// declared last and so destroyed first, while the members its callbacks use are still alive.
class DesktopHostTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the registry lets go of the installed
    // methods while the host behind them still exists.
    ~DesktopHostTest() override {
        engine::HostCalls::shared().clear();
        engine::Files::shared().setWritableDir("");
    }

    // Builds the host and puts its methods into the registry. The clock callback reads the
    // fixture's `clock` at the time of the call, so a test moves time on by assigning to it. A
    // second call destroys the host before it, so a test that calls this twice must clear the
    // registry first. An empty `adLoadsAfter` leaves the advertisement to the behaviour's own
    // answer.
    DesktopHost& make(HostBehaviour behaviour, std::optional<double> adLoadsAfter = {}, bool copyPictures = true) {
        DesktopHost::Config config{behaviour, adLoadsAfter, pictures.path(), [this] { return clock; },
                                   [this] { ++rewardsWatched; }, copyPictures};
        host = std::make_unique<DesktopHost>(kClasses, config);
        host->install(calls());
        return *host;
    }
    static engine::HostCalls& calls() { return engine::HostCalls::shared(); }
    void callActivity(const char* method) { calls().callVoid(kClasses.activity, method, "()V"); }
    bool adLoaded() { return calls().callBool(kClasses.activity, "isAdLoader", "()Z"); }
    std::string consent() { return calls().callString(kClasses.activity, "CheckConsent", "()Ljava/lang/String;"); }
    bool online() { return calls().callBool(kClasses.connectivity, "isConnectedToInternet", "()Z"); }
    void save(const std::string& argument) {
        calls().callVoid(kClasses.activity, "SaveImageToGallery", "(Ljava/lang/String;)V", {argument});
    }

    TempFolder data;
    TempFolder pictures;
    double clock = 0;
    int rewardsWatched = 0;
    std::unique_ptr<DesktopHost> host;
};

TEST_F(DesktopHostTest, EachBehaviourAnswersTheQueriesAsItsProfileSays) {
    struct Case {
        HostBehaviour behaviour;
        bool adLoaded;
        std::string consent;
        bool online;
    };
    // For Minimal the false and empty answers are what the registry gives back when it finds no
    // method. Desktop differs from it only in the loaded advertisement, so the two consent
    // profiles are what show that "YES", "NO" and being online come through.
    const Case cases[] = {
        {HostBehaviour::Minimal, false, "", false},
        {HostBehaviour::Desktop, true, "", false},
        {HostBehaviour::OnlineConsent, true, "YES", true},
        {HostBehaviour::OnlineNoConsent, true, "NO", true},
    };
    for (const Case& c : cases) {
        // Drops the methods of the host from the round before, which make() is about to destroy;
        // left in place, they could also answer for a profile that does not offer them.
        calls().clear();
        make(c.behaviour);
        const std::string_view name = profileOf(c.behaviour).name;
        EXPECT_EQ(adLoaded(), c.adLoaded) << name;
        EXPECT_EQ(consent(), c.consent) << name;
        EXPECT_EQ(online(), c.online) << name;
    }
}

TEST_F(DesktopHostTest, MinimalHostOffersNoMethodAtAll) {
    make(HostBehaviour::Minimal);
    std::vector<engine::HostCallRecord> seen;
    // The observer is told of calls that find no method too, which is how the three misses below
    // can be counted.
    calls().setObserver([&](const engine::HostCallRecord& r) { seen.push_back(r); });
    callActivity("CallShowBannerAd");
    adLoaded();
    save("/PhotoShoot_Photo.png");
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& record : seen) EXPECT_FALSE(record.found) << record.method;
    EXPECT_FALSE(host->ads().banner);
}

TEST_F(DesktopHostTest, EveryHostMethodIsOfferedUnderItsSignature) {
    engine::Files::shared().setWritableDir(data.path());
    make(HostBehaviour::Desktop);
    std::vector<engine::HostCallRecord> seen;
    calls().setObserver([&](const engine::HostCallRecord& r) { seen.push_back(r); });
    for (const char* method : {"CallShowBannerAd", "HideBanner_Ad", "BoxAD_Call", "HideBox_Ad", "LoadAds",
                               "CallAdmobAdsNative", "RewardAdLoad", "CallRewardAdsNative", "AppOpen_load",
                               "AppOpen_load_1", "Review_Popup"})
        callActivity(method);
    adLoaded();
    consent();
    online();
    // The file does not exist, and the call still counts as found: `found` speaks of the method
    // being registered under that signature, not of the work succeeding.
    save("/nothing-there.png");
    // Eleven calls from the list, then the loaded, consent, connectivity and save calls: 11 + 4 =
    // 15.
    ASSERT_EQ(seen.size(), 15u);
    for (const auto& record : seen) EXPECT_TRUE(record.found) << record.method;
    // The connectivity query lives on its own class only.
    EXPECT_FALSE(calls().callBool(kClasses.activity, "isConnectedToInternet", "()Z"));
    // The call just above added a sixteenth record, which is the one looked at here.
    EXPECT_FALSE(seen.back().found);
}

TEST_F(DesktopHostTest, AdvertisementLoadsAfterTheGivenTime) {
    make(HostBehaviour::Desktop, 5.0);
    EXPECT_FALSE(adLoaded());
    callActivity("CallAdmobAdsNative");  // nothing loaded: nothing shown
    // A negative end time means that no full-screen advertisement has been shown.
    EXPECT_LT(host->ads().fullScreenUntil, 0);
    clock = 4.99;
    EXPECT_FALSE(adLoaded());
    // The limit itself counts as loaded: with 5.0 given, 4.99 is too early and 5.0 is enough.
    clock = 5.0;
    EXPECT_TRUE(adLoaded());
    callActivity("CallAdmobAdsNative");
    // The end time is reckoned from the clock at the moment of showing, not from the start of the
    // run.
    EXPECT_DOUBLE_EQ(host->ads().fullScreenUntil, 5.0 + DesktopHost::kFullScreenSeconds);
}

TEST_F(DesktopHostTest, BannerAndBoxAreTrackedAndShowingThemTogetherIsReported) {
    make(HostBehaviour::Desktop);
    LogCapture log;
    // As the bridge shows the box: banner hidden first.
    callActivity("CallShowBannerAd");
    callActivity("HideBanner_Ad");
    callActivity("BoxAD_Call");
    EXPECT_FALSE(host->ads().banner);
    EXPECT_TRUE(host->ads().box);
    EXPECT_EQ(host->placementBreaches(), 0);
    EXPECT_TRUE(log.contains("host: box advertisement shown"));

    callActivity("CallShowBannerAd");  // the box is still up
    // A breach is counted but the banner is not checked as refused; both hide calls below must
    // then leave neither showing.
    EXPECT_EQ(host->placementBreaches(), 1);
    EXPECT_TRUE(log.contains("banner and box advertisement shown together"));
    callActivity("HideBox_Ad");
    callActivity("HideBanner_Ad");
    EXPECT_FALSE(host->ads().banner || host->ads().box);
}

TEST_F(DesktopHostTest, RewardedVideoCountsAsWatchedOnceItsTimeIsOver) {
    make(HostBehaviour::Desktop);
    callActivity("RewardAdLoad");
    callActivity("CallRewardAdsNative");
    // The clock still stands at 0, the moment the video began, so this update must not pay out
    // yet.
    host->update();
    EXPECT_EQ(rewardsWatched, 0);
    clock = DesktopHost::kFullScreenSeconds;
    host->update();
    // A second update after the end must not count the same video again.
    host->update();
    EXPECT_EQ(rewardsWatched, 1);
}

TEST_F(DesktopHostTest, RatingPromptAndAppOpenAreLogged) {
    make(HostBehaviour::OnlineConsent);
    LogCapture log;
    callActivity("Review_Popup");
    callActivity("AppOpen_load");
    callActivity("AppOpen_load_1");
    EXPECT_TRUE(log.contains("host: rating prompt"));
    EXPECT_TRUE(log.contains("host: app-open advertisement shown"));
    EXPECT_GT(host->ads().appOpenUntil, 0);
}

TEST_F(DesktopHostTest, SavedPictureIsCopiedFromTheWritableFolderIntoThePictures) {
    engine::Files::shared().setWritableDir(data.path());
    writeText(data / "PhotoShoot_Photo.png", tinyPng());
    make(HostBehaviour::Desktop);
    save("/PhotoShoot_Photo.png");
    // Saving the same name twice, as a player does who takes two pictures, must give two files.
    save("/PhotoShoot_Photo.png");
    ASSERT_EQ(host->copiedPictures().size(), 2u);
    EXPECT_NE(host->copiedPictures()[0], host->copiedPictures()[1]);  // the second does not replace the first
    for (const std::string& copy : host->copiedPictures()) {
        // `rfind` with position 0 is a prefix test: the copy's path has to begin with the pictures
        // folder.
        EXPECT_EQ(copy.rfind(pictures.path() + "/", 0), 0u) << copy;
        EXPECT_EQ(readText(copy), tinyPng());
    }
}

TEST_F(DesktopHostTest, AHostThatCopiesNoPicturesLeavesThePicturesFolderAlone) {
    engine::Files::shared().setWritableDir(data.path());
    writeText(data / "PhotoShoot_Photo.png", tinyPng());
    make(HostBehaviour::Desktop, {}, false);
    save("/PhotoShoot_Photo.png");
    EXPECT_TRUE(host->copiedPictures().empty());
    EXPECT_TRUE(std::filesystem::is_empty(pictures.path()));
}

// The monkey and the autoplay take pictures unattended: without --pictures-dir they stay
// in the writable folder, out of the user's own pictures.
TEST(PicturesOfARun, OnlyAPersonsRunOrAGivenFolderGetsCopies) {
    const struct {
        std::vector<std::string_view> args;
        bool copies;
    } cases[] = {
        {{}, true},
        {{"--headless", "--seconds", "5"}, true},
        {{"--headless", "--autoplay"}, false},
        {{"--headless", "--monkey", "3", "--events", "10"}, false},
        {{"--headless", "--autoplay", "--pictures-dir", "/tmp/p"}, true},
        {{"--headless", "--monkey", "3", "--events", "10", "--pictures-dir", "/tmp/p"}, true},
    };
    for (const auto& c : cases) {
        const ParsedOptions parsed = parseOptions(c.args);
        // Stops at a command line that does not parse, since its options would say nothing about
        // the rule being tested.
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        EXPECT_EQ(copiesPictures(parsed.options), c.copies) << ::testing::PrintToString(c.args);
    }
}

TEST_F(DesktopHostTest, GalleryArgumentCannotReachOutsideTheWritableFolder) {
    TempFolder outside;
    writeText(outside / "secret.png", tinyPng());
    // The writable folder is one level below the test's own, so that "/../above.png" points at a
    // picture that really exists and its refusal cannot be put down to a missing file.
    engine::Files::shared().setWritableDir(data.path() + "/inner");
    const std::string inner = data.path() + "/inner";
    std::filesystem::create_directories(inner + "/sub");
    writeText(inner + "/sub/deep.png", tinyPng());
    writeText(inner + "/settings.txt", "settings 1\n");
    writeText(data / "above.png", tinyPng());
    // The link sits inside the writable folder under a plain name, and what it points to is a real
    // PNG outside; going by the name alone would let it through.
    ASSERT_EQ(symlink((outside / "secret.png").c_str(), (inner + "/link.png").c_str()), 0);

    make(HostBehaviour::Desktop);
    LogCapture log;
    // Climbing paths, a subfolder, an absolute path, the link, arguments that name no file, a file
    // that is no picture, and backslashes used as separators.
    for (const std::string& argument : std::vector<std::string>{"/../above.png", "../above.png", "/sub/deep.png", outside / "secret.png", "/link.png", "/", "", "/..",
          "/settings.txt", "/sub\\..\\..\\above.png"})
        save(argument);
    EXPECT_TRUE(host->copiedPictures().empty());
    // Looks at the folder itself as well, in case something was written without being listed by
    // the host.
    EXPECT_TRUE(folderNames(pictures.path()).empty());
    EXPECT_TRUE(log.contains("refused to save"));
}

}  // namespace
}  // namespace host
