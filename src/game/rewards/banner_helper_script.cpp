/*
 * Applies one of two configured banner layouts through the ads facade as its object is enabled or
 * disabled.
 */
#include "game/rewards/banner_helper_script.h"

#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"

namespace game::rewards {

using KorvaneMediation::CustomAdsScript;

void BannerHelperScript::Fields(platform::FieldVisitor& v) {
    v("OnEnableBannerType", OnEnableBannerType);
    v("OnEnablebannerPosition", OnEnablebannerPosition);
    v("OnEnableSqaurebannerPosition", OnEnableSqaurebannerPosition);
    v("OnEnableCheck", OnEnableCheck);
    v("OnDisableBannerType", OnDisableBannerType);
    v("OnDisablebannerPosition", OnDisablebannerPosition);
    v("OnDisableSqaurebannerPosition", OnDisableSqaurebannerPosition);
    v("OnDisableCheck", OnDisableCheck);
}

void BannerHelperScript::OnEnable() {
    // With this side switched off, whatever banner is already showing stays untouched.
    if (!OnEnableCheck) return;
    if (CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get())
        facade->ShowBanner(OnEnableBannerType, OnEnablebannerPosition,
                           OnEnableSqaurebannerPosition);
}

void BannerHelperScript::OnDisable() {
    if (!OnDisableCheck) return;
    // Closing also goes through ShowBanner, with its own type and positions, so it sets a new
    // layout rather than restoring the one shown before opening. The facade is looked up again
    // because it may have gone since OnEnable.
    if (CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get())
        facade->ShowBanner(OnDisableBannerType, OnDisablebannerPosition,
                           OnDisableSqaurebannerPosition);
}

}  // namespace game::rewards
