/*
 * Answers the game's host calls from one table: install registers a handler for each row, and the
 * handler passes its row to answer, which changes the advertisement state, returns a value or
 * saves a picture. Drawing code reads that state through ads(), while update, called once a frame,
 * turns an expired rewarded placeholder into the game's reward callback. Time comes from the
 * configured clock, so placeholders follow the game's seconds. The handlers keep a pointer to the
 * host and must be cleared from HostCalls before it is destroyed.
 */
#include "desktop_host.h"

#include "base/log.h"
#include "gallery.h"
#include "platform/files.h"

namespace host {

// The views own no text: the rows point them at string literals, which last as long as the
// program.
struct DesktopHost::Method {
    std::string_view name;
    std::string_view signature;
    bool onConnectivityClass;
    Reply reply;
    std::string_view logText;  // what the desktop says it did; empty: says nothing
};

// Every method the game may call, in the order of the host contract.
const DesktopHost::Method DesktopHost::kMethods[] = {
    {"CallShowBannerAd", "()V", false, Reply::ShowBanner, "banner advertisement shown"},
    {"HideBanner_Ad", "()V", false, Reply::HideBanner, "banner advertisement hidden"},
    {"BoxAD_Call", "()V", false, Reply::ShowBox, "box advertisement shown"},
    {"HideBox_Ad", "()V", false, Reply::HideBox, "box advertisement hidden"},
    {"LoadAds", "()V", false, Reply::LoadFullScreen, "full-screen advertisement loading"},
    {"CallAdmobAdsNative", "()V", false, Reply::ShowFullScreen, "full-screen advertisement shown"},
    {"RewardAdLoad", "()V", false, Reply::LoadRewarded, "rewarded video loading"},
    {"CallRewardAdsNative", "()V", false, Reply::ShowRewarded, "rewarded video shown"},
    {"AppOpen_load", "()V", false, Reply::LoadAppOpen, "app-open advertisement loading"},
    {"AppOpen_load_1", "()V", false, Reply::ShowAppOpen, "app-open advertisement shown"},
    {"isAdLoader", "()Z", false, Reply::AdLoaded, ""},
    {"CheckConsent", "()Ljava/lang/String;", false, Reply::Consent, ""},
    {"Review_Popup", "()V", false, Reply::RatingPrompt, "rating prompt (the store would ask for stars)"},
    {"SaveImageToGallery", "(Ljava/lang/String;)V", false, Reply::SaveToGallery, ""},
    {"isConnectedToInternet", "()Z", true, Reply::Connectivity, ""},
};

// The profile is looked up from config_, not from the parameter, which has been moved from by
// then; this relies on config_ being declared before profile_.
DesktopHost::DesktopHost(HostClasses classes, Config config)
    : classes_(std::move(classes)), config_(std::move(config)), profile_(profileOf(config_.behaviour)) {}

void DesktopHost::install(engine::HostCalls& calls) {
    if (!profile_.offersMethods) return;
    for (const Method& method : kMethods) {
        const std::string& classPath = method.onConnectivityClass ? classes_.connectivity : classes_.activity;
        // Capturing the row by reference works because kMethods has static storage.
        calls.registerMethod(classPath, std::string(method.name), std::string(method.signature),
                             [this, &method](const std::vector<std::string>& arguments) {
                                 return answer(method, arguments);
                             });
    }
}

// With adLoadsAfter at 5, this is false at 4.9 s and true from 5.0 s on.
bool DesktopHost::adLoaded() const { return !config_.adLoadsAfter || now() >= *config_.adLoadsAfter; }

engine::HostValue DesktopHost::answer(const Method& method, const std::vector<std::string>& arguments) {
    const bool fullScreenKind = method.reply == Reply::ShowFullScreen || method.reply == Reply::ShowRewarded ||
                                method.reply == Reply::ShowAppOpen;
    // Returning here leaves the state untouched, so a rewarded video asked for too early starts no
    // run and brings no reward.
    if (fullScreenKind && !adLoaded()) {
        engine::log::info("host: %.*s: nothing loaded yet, nothing shown", int(method.name.size()),
                          method.name.data());
        return {};
    }
    if (!method.logText.empty()) engine::log::info("host: %.*s", int(method.logText.size()), method.logText.data());

    // A placeholder shown at 10 s stays up until 12 s.
    const double until = now() + kFullScreenSeconds;
    switch (method.reply) {
        case Reply::ShowBanner: ads_.banner = true; break;
        case Reply::HideBanner: ads_.banner = false; break;
        case Reply::ShowBox: ads_.box = true; break;
        case Reply::HideBox: ads_.box = false; break;
        case Reply::ShowFullScreen: ads_.fullScreenUntil = until; break;
        // Showing it again before the end moves the end later, and still only one reward follows.
        case Reply::ShowRewarded:
            ads_.rewardedUntil = until;
            rewardRunning_ = true;
            break;
        case Reply::ShowAppOpen: ads_.appOpenUntil = until; break;
        // Load calls change nothing, since readiness depends on the clock alone.
        case Reply::LoadFullScreen:
        case Reply::LoadRewarded:
        case Reply::LoadAppOpen:
        case Reply::RatingPrompt: break;
        case Reply::AdLoaded: return adLoaded();
        case Reply::Consent: return std::string(profile_.consent);
        case Reply::Connectivity: return profile_.online;
        case Reply::SaveToGallery:
            saveToGallery(arguments.empty() ? std::string() : arguments.front());
            break;
    }
    // The queries have already returned, so asking for a value never counts as a breach.
    checkPlacement();
    return {};
}

void DesktopHost::update() {
    if (!rewardRunning_ || now() < ads_.rewardedUntil) return;
    // Cleared before the callback, so that a callback which shows another rewarded video keeps its
    // new run.
    rewardRunning_ = false;
    engine::log::info("host: rewarded video watched to the end");
    if (config_.rewardWatched) config_.rewardWatched();
}

void DesktopHost::checkPlacement() {
    if (!(ads_.banner && ads_.box)) return;
    ++placementBreaches_;
    engine::log::warn("host: banner and box advertisement shown together");
}

void DesktopHost::saveToGallery(const std::string& argument) {
    const auto source = gallery::pictureInFolder(engine::Files::shared().writableDir(), argument);
    if (!source) {
        engine::log::warn("host: refused to save \"%s\": not a file in the writable folder", argument.c_str());
        return;
    }
    if (!config_.copyPictures) {
        engine::log::info("host: picture %s left in the writable folder (unattended run without --pictures-dir)",
                          source->c_str());
        return;
    }
    const std::string folder = config_.picturesDir.empty() ? gallery::picturesFolder() : config_.picturesDir;
    // Only a copy that succeeded is recorded.
    if (const auto copy = gallery::copyPicture(*source, folder)) {
        engine::log::info("host: picture saved to %s", copy->c_str());
        copiedPictures_.push_back(*copy);
    }
}

}  // namespace host
