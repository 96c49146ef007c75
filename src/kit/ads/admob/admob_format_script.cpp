/*
 * Supplies the first network's formats with retry timing, network access and the table of methods
 * callable by name. ScheduleRetry invokes "Load" by the name Methods binds, and the virtual call
 * reaches the format's own Load.
 */
#include "kit/ads/admob/admob_format_script.h"

#include "kit/ads/ads_manager.h"
#include "kit/ads/ads_support.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/impression_revenue_batch.h"
#include "kit/facade/kit_flags.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

// The caller picks the field name, so one counter can appear as "bannerRetryAttempt" or
// "appopenRetryAttempt".
void AdmobFormatScript::CommonFields(platform::FieldVisitor& v, std::string_view retryName) {
    AdFormatScript::CommonFields(v);
    v(retryName, retryAttempt);
}

void AdmobFormatScript::ScheduleRetry() {
    // Raised before the delay is computed, so from a counter of 0 the first retry uses
    // RetryDelaySeconds(1).
    ++retryAttempt;
    Invoke("Load", static_cast<float>(RetryDelaySeconds(retryAttempt)));
}

bool AdmobFormatScript::NetworkInitialized() const {
    return KitFlags::Of(engine()).AdmobIsInitialized.load();
}

platform::FirstAdNetwork& AdmobFormatScript::network() const {
    return engine().Module<platform::Services>().firstAdNetwork();
}

const platform::MethodTable& AdmobFormatScript::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&AdmobFormatScript::Load>("Load"),
        platform::Method<&AdmobFormatScript::DisableAdsShowingBool>("DisableAdsShowingBool"),
    }};
    return table;
}

}  // namespace KorvaneMediation
