// random_ads_script.h: the timed interstitial. Once the kit has started, every RANDOM_ADS_TIMER
// seconds of play (scaled game time: a paused game does not count down) it shows LoadingImage
// for 2 real seconds, asks the facade for the interstitial "RandomAds" (second network, no timer
// check, timer reset) and, 2 game seconds later, arms again.
//
// A period of 0 or less switches the timer off (the remote default is -1). Removing ads while it
// runs skips the next due ad and ends the timer for the run. The class-wide DontShowRandomAd
// (per engine) skips a due ad and arms again; it is cleared when the component first activates.
#pragma once

#include "kit/startup/kit_start_ports.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace KorvaneMediation {

class SDKManager;

class RandomAdsScript : public RandomAdsStartPort {
public:
    /// The run's class-wide switch: a due timed ad is skipped (main thread).
    static bool& DontShowRandomAd(platform::Engine& engine);

    /// The kit, whose RANDOM_ADS_TIMER gives the period.
    platform::Ref<SDKManager> sDKManager;
    /// Shown for the 2 seconds before a timed ad; may be empty.
    platform::Ref<platform::GameObject> LoadingImage;
    /// The period last armed, seconds.
    double ShowAdsAfter = 0;
    /// Seconds left until the next timed ad.
    double tempTime = 0;
    /// The countdown runs.
    bool StartTimer = false;

    /// Arms the timer from RANDOM_ADS_TIMER; it runs only for a period above 0.
    void StartTimerFunction() override;
    /// The timed ad: loading image, interstitial, and the timer armed again.
    platform::Routine ShowAds();

    void Awake() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace KorvaneMediation
