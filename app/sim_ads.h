// sim_ads.h: `sim --show-ad`: ad requests made at given game times, as the game's placements make
// them, with their reward callbacks and the kit's showing flag printed as they happen.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

/// One request: "rewarded", "interstitial", "rewarded_interstitial" or "banner", its placement,
/// and the game time (scaled seconds) at which it is made.
struct AdRequestPlan {
    std::string format;
    std::string placement;
    double at = 0;
};

/// Reads "FORMAT:PLACEMENT@SECONDS" ("rewarded:OnRevive@12"); nullopt with `error` set when it
/// does not match.
std::optional<AdRequestPlan> ParseAdRequest(const std::string& text, std::string& error);

class SimAds {
public:
    /// `watch`: print every change of the showing flag.
    SimAds(platform::Engine& engine, std::vector<AdRequestPlan> plans, bool watch);
    /// Makes the requests that fell due and prints what changed (after each frame).
    void AfterFrame();

private:
    void Request(const AdRequestPlan& plan);

    platform::Engine& engine_;
    std::vector<AdRequestPlan> plans_;
    std::vector<bool> made_;
    bool watch_;
    bool showing_ = false;
};

}  // namespace app
