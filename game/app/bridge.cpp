/*
 * Turns the game's requests about advertisements, consent, rating, connectivity and saved pictures
 * into static method calls on two host classes. Every call goes through the shared HostCalls
 * object with a class path, a method name and a signature, and these strings must match the host's
 * code exactly. The one-line wrappers issue single calls, and the BridgeClass operations put them
 * in the order the screen needs.
 */
#include "app/bridge.h"

#include "app/game_state.h"
#include "base/log.h"
#include "platform/host_calls.h"

namespace {

// Signatures in the host's notation: argument types stand inside the parentheses and the result
// follows, V for void, Z for boolean and L...; for a class. Both parts must agree with the host
// method, or the lookup fails although the name is right.
constexpr const char* kVoid = "()V";
constexpr const char* kBoolean = "()Z";
constexpr const char* kText = "()Ljava/lang/String;";
constexpr const char* kTextArgument = "(Ljava/lang/String;)V";
constexpr const char* kConsentGiven = "YES";

engine::HostCalls& host() { return engine::HostCalls::shared(); }
void callActivity(const char* method) { host().callVoid(AppActivityClassName, method, kVoid); }

}  // namespace

void AdCall_Jni::ShowBanner() { callActivity("CallShowBannerAd"); }
void AdCall_Jni::HideBanner() { callActivity("HideBanner_Ad"); }
void AdCall_Jni::showBoxAD() { callActivity("BoxAD_Call"); }
void AdCall_Jni::HideBoxAD() { callActivity("HideBox_Ad"); }
void AdCall_Jni::AdmobLoad() { callActivity("LoadAds"); }
void AdCall_Jni::AdmobFullAds() { callActivity("CallAdmobAdsNative"); }
void AdCall_Jni::Reward_Ad_Load() { callActivity("RewardAdLoad"); }
void AdCall_Jni::Reward_Ad_Show() { callActivity("CallRewardAdsNative"); }
void AdCall_Jni::LoadAppOpen_AD() { callActivity("AppOpen_load"); }
void AdCall_Jni::AppOpen_AD_Call() { callActivity("AppOpen_load_1"); }

// The banner and the box share the screen's edge: showing one first hides the other.
void BridgeClass::Show_Top_Banner_Ad() {
    AdCall_Jni::HideBanner();
    AdCall_Jni::HideBoxAD();
    AdCall_Jni::ShowBanner();
}

void BridgeClass::Hide_Banner_Ad() { AdCall_Jni::HideBanner(); }

void BridgeClass::Show_Box_Ad() {
    AdCall_Jni::HideBanner();
    AdCall_Jni::showBoxAD();
}

void BridgeClass::Hide_Box_Ad() { AdCall_Jni::HideBoxAD(); }

void BridgeClass::Show_Admob_FullAd() {
    AdCall_Jni::AdmobLoad();
    AdCall_Jni::AdmobFullAds();
}

// After a rewarded video the player comes back from the advertisement: an app-open
// advertisement then would be a second one in a row.
void BridgeClass::Show_Reward_Ad() {
    // Set before the calls, so a return to the foreground at any later moment already finds it
    // non-zero.
    AppOpen_Show = 1;
    AdCall_Jni::Reward_Ad_Load();
    AdCall_Jni::Reward_Ad_Show();
}

void BridgeClass::AppOpenMethod() {
    // Offline, neither advertisement call is made. The default argument means each check also
    // writes a log line.
    if (!IsConnected()) return;
    AdCall_Jni::LoadAppOpen_AD();
    AdCall_Jni::AppOpen_AD_Call();
}

bool BridgeClass::is_LoadAdCall() { return host().callBool(AppActivityClassName, "isAdLoader", kBoolean); }

bool BridgeClass::Get_Consent() {
    // Only the exact text counts: an empty answer or "yes" gives false.
    return host().callString(AppActivityClassName, "CheckConsent", kText) == kConsentGiven;
}

void BridgeClass::RateGame() { callActivity("Review_Popup"); }

bool BridgeClass::IsConnected(bool writeLogLine) {
    const bool connected = host().callBool(kConnectivityClassName, "isConnectedToInternet", kBoolean);
    if (writeLogLine) LogConnected(connected);
    return connected;
}

void BridgeClass::LogConnected(bool connected) { engine::log::info("is connected: %d", connected ? 1 : 0); }

void BridgeClass::SaveImageToGallery(const std::string& slashName) {
    host().callVoid(AppActivityClassName, "SaveImageToGallery", kTextArgument, {slashName});
}
