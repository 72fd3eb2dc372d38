/*
 * Checks the bridge between the game and its host by the host calls each operation makes. Nearly
 * all cases call BridgeClass directly and then compare the recorded method names, the pretend
 * host's state or the log. The fixture starts with a minimal host, and a case that needs real
 * answers calls installFullHost first. The last case goes the other way, calling the entry points
 * the host uses and checking the game's globals.
 */
#include "app/bridge.h"

#include "app/entry_points.h"
#include "app/game_state.h"
#include "../support/game_test.h"

namespace {

using Calls = std::vector<std::string>;

class BridgeTest : public gvtest::GameTest {};

TEST_F(BridgeTest, OperationsCallTheirHostMethodsInOrder) {
    struct Case {
        const char* name;
        void (*operation)();
        Calls expected;
    };
    const Case cases[] = {
        {"Show_Top_Banner_Ad", BridgeClass::Show_Top_Banner_Ad, {"HideBanner_Ad", "HideBox_Ad", "CallShowBannerAd"}},
        {"Hide_Banner_Ad", BridgeClass::Hide_Banner_Ad, {"HideBanner_Ad"}},
        {"Show_Box_Ad", BridgeClass::Show_Box_Ad, {"HideBanner_Ad", "BoxAD_Call"}},
        {"Hide_Box_Ad", BridgeClass::Hide_Box_Ad, {"HideBox_Ad"}},
        {"Show_Admob_FullAd", BridgeClass::Show_Admob_FullAd, {"LoadAds", "CallAdmobAdsNative"}},
        {"Show_Reward_Ad", BridgeClass::Show_Reward_Ad, {"RewardAdLoad", "CallRewardAdsNative"}},
        {"RateGame", BridgeClass::RateGame, {"Review_Popup"}},
    };
    // The minimal host has to be tried first: the loop installs the full one and nothing in it
    // goes back. Both rounds must give the same calls in the same order.
    for (bool full : {false, true}) {
        if (full) installFullHost();
        for (const Case& c : cases) {
            // Without this a row would also see the calls of the rows before it.
            hostCalls.clear();
            c.operation();
            EXPECT_EQ(hostCalls, c.expected) << c.name << (full ? " (full host)" : " (minimal host)");
        }
    }
}

TEST_F(BridgeTest, BannerAndBoxAreNeverShownTogether) {
    installFullHost();
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Show_Box_Ad();
    EXPECT_TRUE(host.boxVisible);
    EXPECT_FALSE(host.bannerVisible);
    // Going back to the banner tests the other direction: Show_Top_Banner_Ad calls HideBox_Ad
    // before CallShowBannerAd, so the box must be gone.
    BridgeClass::Show_Top_Banner_Ad();
    EXPECT_TRUE(host.bannerVisible);
    EXPECT_FALSE(host.boxVisible);
}

TEST_F(BridgeTest, ConsentIsOnlyTheExactAnswerYes) {
    installFullHost();
    struct Case {
        const char* answer;
        bool consent;
    };
    // Wrong case, a space on either side, one letter too many and an empty answer must all count
    // as no consent.
    for (const Case& c : {Case{"YES", true}, Case{"NO", false}, Case{"", false}, Case{"yes", false},
                          Case{" YES", false}, Case{"YES ", false}, Case{"YESS", false}}) {
        host.consent = c.answer;
        EXPECT_EQ(BridgeClass::Get_Consent(), c.consent) << "answer '" << c.answer << "'";
    }
}

TEST_F(BridgeTest, MinimalHostAnswersFalseToEveryQuery) {
    EXPECT_FALSE(BridgeClass::Get_Consent());
    // Asked three times, so an answer that changed with repeated asking would fail too.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(BridgeClass::is_LoadAdCall());
    EXPECT_FALSE(BridgeClass::IsConnected());
}

TEST_F(BridgeTest, AdLoaderAnswerComesFromTheHost) {
    installFullHost();
    EXPECT_FALSE(BridgeClass::is_LoadAdCall());
    host.adLoaded = true;
    EXPECT_TRUE(BridgeClass::is_LoadAdCall());
}

TEST_F(BridgeTest, AppOpenOfflineLogsZeroAndRequestsNothing) {
    installFullHost();
    BridgeClass::AppOpenMethod();
    EXPECT_EQ(hostCalls, (Calls{"isConnectedToInternet"}));
    EXPECT_EQ(countLog("is connected: 0"), 1);
}

TEST_F(BridgeTest, AppOpenOnlineLogsOneAndLoadsThenShows) {
    installFullHost();
    host.online = true;
    BridgeClass::AppOpenMethod();
    // The connection is asked about first, and loading comes before showing.
    EXPECT_EQ(hostCalls, (Calls{"isConnectedToInternet", "AppOpen_load", "AppOpen_load_1"}));
    EXPECT_EQ(countLog("is connected: 1"), 1);
}

TEST_F(BridgeTest, RewardVideoEndsAppOpenOffers) {
    EXPECT_EQ(AppOpen_Show, 0);
    BridgeClass::Show_Reward_Ad();
    // With the flag at 1, returning to the foreground no longer offers an app-open ad; the
    // application tests check that side.
    EXPECT_EQ(AppOpen_Show, 1);
}

TEST_F(BridgeTest, CallsUseTheHostClassesAndSignatures) {
    std::vector<engine::HostCallRecord> records;
    engine::HostCalls::shared().setObserver([&](const engine::HostCallRecord& r) { records.push_back(r); });
    BridgeClass::Get_Consent();
    BridgeClass::IsConnected();
    BridgeClass::SaveImageToGallery("/PhotoShoot_Photo.png");
    // An assertion rather than an expectation, because the lines below index the records and would
    // read past the end of a shorter list.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].classPath, "org/gloamveil/app/AppActivity");
    EXPECT_EQ(records[0].signature, "()Ljava/lang/String;");
    EXPECT_EQ(records[1].classPath, "org/gloamveil/app/Connectivity");
    EXPECT_EQ(records[1].signature, "()Z");
    EXPECT_EQ(records[2].method, "SaveImageToGallery");
    EXPECT_EQ(records[2].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(records[2].arguments, (std::vector<std::string>{"/PhotoShoot_Photo.png"}));
}

TEST_F(BridgeTest, EntryPointsDoNothingButTheRewardReport) {
    Java_org_gloamveil_app_AppActivity_getvalueFB(nullptr, nullptr);
    Java_org_gloamveil_app_AppActivity_getvalueAdmob(nullptr, nullptr);
    // Neither of the two calls above may count as a watched video or call back into the host.
    EXPECT_FALSE(isVideoWatch);
    EXPECT_TRUE(hostCalls.empty());
    Java_org_gloamveil_app_AppActivity_rewardVideoWatched(nullptr, nullptr);
    EXPECT_TRUE(isVideoWatch);
}

}  // namespace
