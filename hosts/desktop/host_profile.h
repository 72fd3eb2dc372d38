#pragma once
// The ways the desktop host can answer the game, one per kind of phone it stands in for.

#include <optional>
#include <string_view>

namespace host {

enum class HostBehaviour { Minimal, Desktop, OnlineConsent, OnlineNoConsent };

struct HostProfile {
    HostBehaviour behaviour;
    std::string_view name;     // as given to --host
    bool offersMethods;        // false: no host method exists, every query fails
    bool online;               // the connectivity answer
    std::string_view consent;  // the consent answer; only "YES" is consent
    std::string_view help;
};

inline constexpr HostProfile kHostProfiles[] = {
    {HostBehaviour::Minimal, "minimal", false, false, "",
     "no host method at all: every query false or empty, every call ignored"},
    {HostBehaviour::Desktop, "desktop", true, false, "",
     "advertisements logged and loaded at once, offline, no consent asked (default)"},
    {HostBehaviour::OnlineConsent, "online-consent", true, true, "YES",
     "as desktop, but online with consent given"},
    {HostBehaviour::OnlineNoConsent, "online-no-consent", true, true, "NO",
     "as desktop, but online with consent refused (the splash waits)"},
};

inline const HostProfile& profileOf(HostBehaviour behaviour) {
    for (const HostProfile& p : kHostProfiles)
        if (p.behaviour == behaviour) return p;
    return kHostProfiles[1];
}

inline std::optional<HostBehaviour> behaviourNamed(std::string_view name) {
    for (const HostProfile& p : kHostProfiles)
        if (p.name == name) return p.behaviour;
    return std::nullopt;
}

}  // namespace host
