/*
 * Gives the second network's format scripts their common ground: the initialised test, the way to
 * the SDK, ad-info conversion and the method table.
 */
#include "kit/ads/max/max_format_script.h"

#include "kit/ads/ads_manager.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/impression_revenue_batch.h"
#include "kit/analytics/paid_ad_records.h"
#include "kit/facade/kit_flags.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

bool MaxFormatScript::NetworkInitialized() const {
    // Read afresh on every call, so a change of the flag shows at once.
    return KitFlags::Of(engine()).MaxMediationIsInitialized.load();
}

platform::MediationNetwork& MaxFormatScript::network() const {
    return engine().Module<platform::Services>().mediationNetwork();
}

MaxAdInfo MaxFormatScript::ToAdInfo(const platform::MediationAdInfo& info) {
    // Values are matched by position, so this order must follow MaxAdInfo's.
    return {info.revenue, info.networkName, info.adUnitIdentifier, info.adFormat};
}

const platform::MethodTable& MaxFormatScript::Methods() const {
    // Built on the first call, then shared by all format objects.
    static const platform::MethodTable table{{
        platform::Method<&MaxFormatScript::DisableAdsShowingBool>("DisableAdsShowingBool"),
    }};
    return table;
}

}  // namespace KorvaneMediation
