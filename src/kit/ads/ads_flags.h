// ads_flags.h: the ads' class-wide flags, one set per run (per engine).
//
// AdsManager's IsAdShowing (a full-screen ad is on screen; the one guard against two at once) and
// the four banner classes' "the kit has shown it and not hidden it since" flags. They live in an
// engine module so a test's engine starts from a clean set. Main thread: every reader and writer
// runs there (network answers reach them only through the ThreadDispatcher).
#pragma once

#include "platform/engine/engine_module.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

class AdsFlags : public platform::EngineModule {
public:
    explicit AdsFlags(platform::Engine& engine) : EngineModule(engine) {}
    /// The run's flags; main thread (creates them on first use).
    static AdsFlags& Of(platform::Engine& engine);

    /// AdsManager.IsAdShowing: set by a format before its network's show call, cleared 1 s after
    /// the ad closes, fails to open or grants its reward.
    bool IsAdShowing = false;
    /// AdmobBannerScript.SimpleBannerIsShowing and AdmobSqaureBannerScript.SqaureBannerIsShowing.
    bool AdmobSimpleBannerIsShowing = false;
    bool AdmobSqaureBannerIsShowing = false;
    /// MaxBannerScript.SimpleBannerIsShowing and MaxSqaureBannerScript.SqaureBannerIsShowing.
    bool MaxSimpleBannerIsShowing = false;
    bool MaxSqaureBannerIsShowing = false;
};

}  // namespace KorvaneMediation
