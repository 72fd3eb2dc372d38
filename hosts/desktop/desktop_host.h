#pragma once
// The host application's side of the game's static host calls, as a desktop answers
// them.
//
// There is no advertisement network: each advertisement call is logged and tracked, so
// that placeholder frames can show where a phone would put the advertisement and a
// breach of the placement rule (banner and box together) is reported. The rating
// prompt is logged; a saved picture is copied into the pictures folder. The profile
// (host_profile.h) decides connectivity, consent, and whether any method exists at all.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host_profile.h"
#include "platform/host_calls.h"

namespace host {

// The two host classes' paths, as the game calls them.
struct HostClasses {
    std::string activity;
    std::string connectivity;
};

// What a phone would be showing now.
struct AdvertisementState {
    bool banner = false;
    bool box = false;
    // The full-screen kinds stay up for a while; these say until when (host seconds).
    double fullScreenUntil = -1;
    double rewardedUntil = -1;
    double appOpenUntil = -1;
};

class DesktopHost {
public:
    struct Config {
        HostBehaviour behaviour = HostBehaviour::Desktop;
        std::optional<double> adLoadsAfter;  // none: loaded from the start
        std::string picturesDir;             // "" asks gallery::picturesFolder() when needed
        std::function<double()> now;         // the game's virtual seconds
        std::function<void()> rewardWatched; // tells the game a rewarded video ran to its end
        bool copyPictures = true;            // false: a saved picture stays in the writable folder
    };

    // How long a placeholder for a full-screen kind of advertisement stays up.
    static constexpr double kFullScreenSeconds = 2.0;

    DesktopHost(HostClasses classes, Config config);

    // Registers the profile's methods (none for the minimal host).
    void install(engine::HostCalls& calls);
    // Once a frame, on the game's thread: a rewarded video whose placeholder has run its
    // time counts as watched to the end.
    void update();

    const AdvertisementState& ads() const { return ads_; }
    bool adLoaded() const;
    // Times the banner and the box were up together.
    int placementBreaches() const { return placementBreaches_; }
    // Where each saved picture was copied to, oldest first.
    const std::vector<std::string>& copiedPictures() const { return copiedPictures_; }

private:
    enum class Reply {
        ShowBanner, HideBanner, ShowBox, HideBox, LoadFullScreen, ShowFullScreen, LoadRewarded,
        ShowRewarded, LoadAppOpen, ShowAppOpen, AdLoaded, Consent, RatingPrompt, SaveToGallery,
        Connectivity
    };
    struct Method;
    static const Method kMethods[];

    engine::HostValue answer(const Method& method, const std::vector<std::string>& arguments);
    void saveToGallery(const std::string& argument);
    void checkPlacement();
    double now() const { return config_.now ? config_.now() : 0.0; }

    HostClasses classes_;
    Config config_;
    const HostProfile& profile_;
    AdvertisementState ads_;
    int placementBreaches_ = 0;
    bool rewardRunning_ = false;
    std::vector<std::string> copiedPictures_;
};

}  // namespace host
