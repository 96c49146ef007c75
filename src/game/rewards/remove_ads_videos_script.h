// remove_ads_videos_script.h: swaps video-offer objects for others when its scene binding
// calls ProcessStart (the objects of ToHide go, those of ToShow come).
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace game::rewards {

class RemoveAdsVideos_Script : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> ToHide, ToShow;

    void ProcessStart();

    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::rewards
