/*
 * Binds the name of each kit component type to its C++ class in the engine's registry. Control
 * passes once through a single function, which keeps no state of its own and hands each pair to
 * the registry it is given. The included headers are needed because Register is instantiated with
 * the class itself, so a forward declaration may not be enough. A component type that is missing
 * from the list is not registered here, even if it is compiled into the kit.
 */
#include "kit/kit_components.h"

#include "kit/ads/ads_manager.h"
#include "kit/ads/application_pause_ad_script.h"
#include "kit/ads/random_ads_script.h"
#include "kit/analytics/attribution_settings.h"
#include "kit/consent/gdpr_consent_handler.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/remote/remote_values_script.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/auto_rotater.h"
#include "kit/utilities/internet_checker.h"
#include "kit/utilities/internet_connectivity.h"
#include "kit/utilities/loading_script.h"
#include "kit/utilities/low_memory_script.h"
#include "kit/utilities/rate_us_api_script.h"
#include "kit/utilities/request_time_out.h"
#include "kit/utilities/thread_dispatcher.h"
#include "platform/engine/component_registry.h"

namespace KorvaneMediation {

// The strings are lookup keys for scene files, not display text. Renaming a class leaves its
// string free to stay; changing a string breaks the scenes that still use the old one.
void RegisterKitComponents(platform::ComponentRegistry& registry) {
    registry.Register<CustomAdsScript>("CustomAdsScript");
    registry.Register<SDKManager>("SDKManager");
    registry.Register<ThreadDispatcher>("ThreadDispatcher");
    registry.Register<LoadingScript>("LoadingScript");
    registry.Register<LowMemoryScript>("LowMemoryScript");
    registry.Register<AutoRotater>("AutoRotater");
    // The name leaves out the nested namespace, so scenes write plain "RateUsAPIScript".
    registry.Register<RateUSAPI::RateUsAPIScript>("RateUsAPIScript");
    registry.Register<InternetChecker>("InternetChecker");
    registry.Register<RequestTimeOut>("RequestTimeOut");
    registry.Register<InternetConnectivity>("InternetConnectivity");
    registry.Register<AttributionSettings>("AttributionSettings");
    registry.Register<AdsManager>("AdsManager");
    registry.Register<AdMobManager>("AdMobManager");
    registry.Register<AdmobAppOpenScript>("AdmobAppOpenScript");
    registry.Register<AdmobBannerScript>("AdmobBannerScript");
    // The spelling "Sqaure" is part of the key and has to match the scenes letter for letter.
    registry.Register<AdmobSqaureBannerScript>("AdmobSqaureBannerScript");
    registry.Register<AdmobIntersititialScript>("AdmobIntersititialScript");
    registry.Register<AdmobRewardedVideoScript>("AdmobRewardedVideoScript");
    registry.Register<AdmobRewardedInterstitialScript>("AdmobRewardedInterstitialScript");
    registry.Register<MaxManager>("MaxManager");
    registry.Register<MaxBannerScript>("MaxBannerScript");
    registry.Register<MaxSqaureBannerScript>("MaxSqaureBannerScript");
    registry.Register<MaxIntersititialScript>("MaxIntersititialScript");
    registry.Register<MaxRewardedVideoScript>("MaxRewardedVideoScript");
    registry.Register<RemoteValuesScript>("RemoteValuesScript");
    registry.Register<GDPRConsentHandler>("GDPRConsentHandler");
    registry.Register<RandomAdsScript>("RandomAdsScript");
    registry.Register<ApplicationPauseADScript>("ApplicationPauseADScript");
}

}  // namespace KorvaneMediation
