// service_stand_ins.h: every stand-in the Services module owns, for tests and `sim` to steer
// (`engine.Module<Services>().standIns().mediationNetwork.SetFormat(...)`).
#pragma once

#include "platform/services/ad_show_surface.h"
#include "platform/services/attribution_stand_in.h"
#include "platform/services/consent_stand_in.h"
#include "platform/services/first_ad_network_stand_in.h"
#include "platform/services/game_analytics_stand_in.h"
#include "platform/services/mediation_network_stand_in.h"
#include "platform/services/remote_analytics_stand_in.h"
#include "platform/services/remote_config_stand_in.h"
#include "platform/services/review_stand_in.h"
#include "platform/services/second_analytics_stand_in.h"

namespace platform {

struct ServiceStandIns {
    explicit ServiceStandIns(ServiceContext& context)
        : firstAdNetwork(context),
          mediationNetwork(context),
          consent(context),
          remoteConfig(context),
          remoteAnalytics(context),
          gameAnalytics(context),
          attribution(context),
          secondAnalytics(context),
          review(context),
          adSurface(firstAdNetwork, mediationNetwork) {}

    // Members are constructed in the order declared here, whatever the initializer list says. Both
    // ad networks must stay above `adSurface`, whose constructor takes references to them;
    // declared earlier, it would be given objects that do not exist yet. Destruction runs in
    // reverse, so the surface goes before the networks.
    FirstAdNetworkStandIn firstAdNetwork;
    MediationNetworkStandIn mediationNetwork;
    ConsentStandIn consent;
    RemoteConfigStandIn remoteConfig;
    RemoteAnalyticsStandIn remoteAnalytics;
    GameAnalyticsStandIn gameAnalytics;
    AttributionStandIn attribution;
    SecondAnalyticsStandIn secondAnalytics;
    ReviewStandIn review;
    /// What the two ad networks have on screen.
    AdShowSurface adSurface;
};

}  // namespace platform
