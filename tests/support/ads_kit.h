// ads_kit.h: the kit's ad objects built in code for tests: the ads manager over both networks'
// format managers, every format in use, and stand-in behaviour that answers within a frame or two.
#pragma once

#include "kit/ads/ads_manager.h"
#include "kit/startup/sdk_manager.h"
#include "platform/services/ad_behaviour.h"

namespace platform {
class Engine;
}

namespace ads_test {

/// Quick answers: load and show one frame, reward 0.5 s and close 1 s after opening.
platform::AdBehaviour Quick();

struct AdsKit {
    KorvaneMediation::SDKManager* sdk = nullptr;
    KorvaneMediation::AdsManager* ads = nullptr;
    KorvaneMediation::AdMobManager* admob = nullptr;
    KorvaneMediation::MaxManager* max = nullptr;
};

/// Builds the kit's ad objects on `engine` (all formats in use, no loading order, a 2 s request
/// time-out).
AdsKit BuildAdsKit(platform::Engine& engine);

}  // namespace ads_test
