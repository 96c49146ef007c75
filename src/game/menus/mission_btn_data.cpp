/*
 * Applies a mission button's look once, in Start, by switching whole lists of scene objects on or
 * off.
 */
#include "game/menus/mission_btn_data.h"

#include "platform/engine/game_object.h"

namespace game::menus {

namespace {
void ShowAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool show) {
    // An unset link is skipped, so a list may have gaps.
    for (auto& object : objects)
        if (auto* o = object.get()) o->SetActive(show);
}
}  // namespace

void MissionBtnData::Fields(platform::FieldVisitor& v) {
    v("MissionIs", MissionIs);
    v("MissionLockedObjs", MissionLockedObjs);
    v("MissionCompeletedObjs", MissionCompeletedObjs);
    v("MissionSelectedObjs", MissionSelectedObjs);
}

void MissionBtnData::Start() {
    // Hiding comes first because an object may stand in two lists: one that is in both the locked
    // and the selected list is hidden here and shown again below when its button is Selected.
    ShowAll(MissionLockedObjs, false);
    ShowAll(MissionCompeletedObjs, false);
    ShowAll(MissionSelectedObjs, false);
    switch (MissionIs) {
        case MissionStatus::Selected:
            ShowAll(MissionSelectedObjs, true);
            break;
        case MissionStatus::Compeleted:
            ShowAll(MissionCompeletedObjs, true);
            break;
        case MissionStatus::Locked:
            ShowAll(MissionLockedObjs, true);
            break;
        default:
            break;
    }
}

}  // namespace game::menus
