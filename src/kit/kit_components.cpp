#include "kit/kit_components.h"

#include "kit/attribution_settings.h"
#include "kit/auto_rotater.h"
#include "kit/custom_ads_script.h"
#include "kit/internet_checker.h"
#include "kit/internet_connectivity.h"
#include "kit/loading_script.h"
#include "kit/low_memory_script.h"
#include "kit/rate_us_api_script.h"
#include "kit/request_time_out.h"
#include "kit/sdk_manager.h"
#include "kit/thread_dispatcher.h"
#include "platform/engine/component_registry.h"

namespace KorvaneMediation {

void RegisterKitComponents(platform::ComponentRegistry& registry) {
    registry.Register<CustomAdsScript>("CustomAdsScript");
    registry.Register<SDKManager>("SDKManager");
    registry.Register<ThreadDispatcher>("ThreadDispatcher");
    registry.Register<LoadingScript>("LoadingScript");
    registry.Register<LowMemoryScript>("LowMemoryScript");
    registry.Register<AutoRotater>("AutoRotater");
    registry.Register<RateUSAPI::RateUsAPIScript>("RateUsAPIScript");
    registry.Register<InternetChecker>("InternetChecker");
    registry.Register<RequestTimeOut>("RequestTimeOut");
    registry.Register<InternetConnectivity>("InternetConnectivity");
    registry.Register<AttributionSettings>("AttributionSettings");
}

}  // namespace KorvaneMediation
