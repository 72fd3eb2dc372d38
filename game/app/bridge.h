#pragma once
// The game's only way into the host application's own code: static host methods called
// by class path, name and signature. AdCall_Jni wraps one host method each; BridgeClass
// gives the screens their operations and keeps the rules around them (the banner and the
// box advertisement are never shown together; a rewarded video ends app-open offers).
// A host method that is missing makes its call a no-op; a query then answers false.

#include <string>

struct AdCall_Jni {
    static void ShowBanner();       // "CallShowBannerAd"
    static void HideBanner();       // "HideBanner_Ad"
    static void showBoxAD();        // "BoxAD_Call"
    static void HideBoxAD();        // "HideBox_Ad"
    static void AdmobLoad();        // "LoadAds"
    static void AdmobFullAds();     // "CallAdmobAdsNative"
    static void Reward_Ad_Load();   // "RewardAdLoad"
    static void Reward_Ad_Show();   // "CallRewardAdsNative"
    static void LoadAppOpen_AD();   // "AppOpen_load"
    static void AppOpen_AD_Call();  // "AppOpen_load_1"
};

struct BridgeClass {
    static void Show_Top_Banner_Ad();
    static void Hide_Banner_Ad();
    static void Show_Box_Ad();
    static void Hide_Box_Ad();
    static void Show_Admob_FullAd();
    static void Show_Reward_Ad();
    static void AppOpenMethod();
    static bool is_LoadAdCall();
    static bool Get_Consent();
    static void RateGame();
    // Asks the connectivity class and writes the log line "is connected: %d"; a caller
    // that asks over and over passes false and logs only the changes with LogConnected.
    static bool IsConnected(bool writeLogLine = true);
    static void LogConnected(bool connected);
    // Hands the name of a picture just saved in the writable folder to the gallery.
    static void SaveImageToGallery(const std::string& slashName);
};
