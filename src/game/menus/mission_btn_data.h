// mission_btn_data.h: a static mission button whose look the scene sets: locked, completed or
// selected. Nothing reads or changes it at run time.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace game::menus {

enum class MissionStatus { Locked = 0, Compeleted = 1, Selected = 2 };

class MissionBtnData : public platform::Component {
public:
    MissionStatus MissionIs = MissionStatus::Locked;
    std::vector<platform::Ref<platform::GameObject>> MissionLockedObjs, MissionCompeletedObjs,
        MissionSelectedObjs;

    /// Hides all three lists, then shows the one of MissionIs (none for another value).
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::menus
