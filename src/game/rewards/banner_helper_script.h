// banner_helper_script.h: switches the banner layout when its screen opens and closes: on
// enable the facade shows the enable layout, on disable the disable layout (a type NONE hides
// the banners). Either side can be switched off; without a facade nothing happens.
#pragma once

#include "kit/facade/kit_enums.h"
#include "platform/engine/component.h"

namespace game::rewards {

class BannerHelperScript : public platform::Component {
public:
    using BannerType = KorvaneMediation::BannerType;
    using BannerPosition = KorvaneMediation::BannerPosition;

    BannerType OnEnableBannerType = BannerType::NONE;
    BannerPosition OnEnablebannerPosition = BannerPosition::TopCenter;
    BannerPosition OnEnableSqaurebannerPosition = BannerPosition::TopCenter;
    bool OnEnableCheck = true;
    BannerType OnDisableBannerType = BannerType::NONE;
    BannerPosition OnDisablebannerPosition = BannerPosition::TopCenter;
    BannerPosition OnDisableSqaurebannerPosition = BannerPosition::TopCenter;
    bool OnDisableCheck = true;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::rewards
