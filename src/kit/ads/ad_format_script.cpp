/*
 * Fetches the shared main-thread services in Awake and keeps their addresses for later use by the
 * formats.
 */
#include "kit/ads/ad_format_script.h"

#include "kit/ads/ads_manager.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/impression_revenue_batch.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

void AdFormatScript::Awake() {
    platform::Engine& run = engine();
    // HopFor dereferences this pointer, so a format must have run Awake before it handles network
    // answers.
    queue_ = &ThreadDispatcher::Initialize(run);
    router_ = &AnalyticsManager::Of(run);
    batch_ = &ImpressionRevenueBatch::Of(run);
}

void AdFormatScript::CommonFields(platform::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
}

void AdFormatScript::DisableAdsShowingBool() {
    AdsManager::Class(engine()).IsAdShowing = false;
}

}  // namespace KorvaneMediation
