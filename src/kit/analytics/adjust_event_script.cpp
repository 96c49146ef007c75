/*
 * Copies each report's text into a record that owns its strings and hands it to the attribution
 * service through the shared context's Call, which logs a failure under the given call name and
 * throws it on. The methods keep nothing between calls, so they may come in any order; dropping a
 * failure is left to the caller.
 */
#include "kit/analytics/adjust_event_script.h"

#include <string>

#include "kit/analytics/analytics_context.h"
#include "kit/utilities/print.h"
#include "platform/services/secret.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

void AdjustEventScript::TrackAdjustEvents(std::string_view Tokken) const {
    platform::AttributionEvent event;
    event.token = std::string(Tokken);
    context_.Call("Adjust TrackEvent", [&] { context_.services.attribution().TrackEvent(event); });
    // Call rethrows, so this line is logged only for an event the service took without failing.
    if (context_.print.IsEnabled())
        context_.print.Message({Print::analytics, "TokkenID", platform::MaskSecretText(Tokken)});
}

void AdjustEventScript::TrackAdRevenue(std::string_view source, double revenue,
                                       std::string_view network, std::string_view unit) const {
    platform::AttributionAdRevenue record;
    record.source = std::string(source);
    record.revenue = revenue;
    record.currency = "USD";
    record.network = std::string(network);
    record.unit = std::string(unit);
    context_.Call("Adjust TrackAdRevenue",
                  [&] { context_.services.attribution().TrackAdRevenue(record); });
}

void AdjustEventScript::TrackThirdPartySharing(bool gdprApplies, bool personalizedAds) const {
    platform::ThirdPartySharing sharing;
    const std::string personalized = personalizedAds ? "1" : "0";
    // With GDPR applying and personalised ads refused, the record holds eea=1,
    // ad_personalization=0 and ad_user_data=0; the last two carry the same answer.
    sharing.AddGranularOption("google_dma", "eea", gdprApplies ? "1" : "0");
    sharing.AddGranularOption("google_dma", "ad_personalization", personalized);
    sharing.AddGranularOption("google_dma", "ad_user_data", personalized);
    context_.Call("Adjust TrackThirdPartySharing",
                  [&] { context_.services.attribution().TrackThirdPartySharing(sharing); });
}

}  // namespace KorvaneMediation
