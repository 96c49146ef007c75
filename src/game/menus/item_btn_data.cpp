/*
 * Shows and hides the scene objects that express a shop button's state. The three button kinds
 * differ only in their field and method names: each passes its own lists to the shared ShowAll and
 * SetStateOf. The field visitors and method tables expose those separate names, so a change to one
 * kind usually has to be repeated in the other two.
 */
#include "game/menus/item_btn_data.h"

#include "platform/engine/game_object.h"

namespace game::menus {

// References that no longer resolve are skipped, so a list may have empty entries.
void ItemBtnData::ShowAll(const std::vector<platform::Ref<platform::GameObject>>& objects,
                          bool show) {
    for (auto& object : objects)
        if (auto* o = object.get()) o->SetActive(show);
}

// Both lists are hidden before one is shown, so an object that stands in both ends up visible. The
// selected objects are not touched here; highlighting is switched separately through ShowSelected.
void ItemBtnData::SetStateOf(LoadOutState state,
                             const std::vector<platform::Ref<platform::GameObject>>& locked,
                             const std::vector<platform::Ref<platform::GameObject>>& unlocked) {
    ShowAll(locked, false);
    ShowAll(unlocked, false);
    if (state == LoadOutState::Unlocked)
        ShowAll(unlocked, true);
    else if (state == LoadOutState::Locked)
        ShowAll(locked, true);
}

// The visited names are the keys of the fields, so renaming a string detaches data saved under the
// old one.
void OutfitBtnData::Fields(platform::FieldVisitor& v) {
    v("Outfitis", Outfitis);
    v("IsIAP", IsIAP);
    v("OutfitLockedObjs", OutfitLockedObjs);
    v("OutfitUnLockedObjs", OutfitUnLockedObjs);
    v("OutfitSelectedObjs", OutfitSelectedObjs);
}

// Lists the outfit names rather than the virtual ones of the base class; callers by name use
// these, while code holding an ItemBtnData uses the overrides that forward to them.
const platform::MethodTable& OutfitBtnData::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&OutfitBtnData::SetOutfitState>("SetOutfitState"),
        platform::Method<&OutfitBtnData::OutfitUnlock>("OutfitUnlock"),
        platform::Method<&OutfitBtnData::OutfitLocked>("OutfitLocked"),
        platform::Method<&OutfitBtnData::OutfitSelected>("OutfitSelected"),
    }};
    return table;
}

void GunBtnData::Fields(platform::FieldVisitor& v) {
    v("Gunis", Gunis);
    v("IsIAP", IsIAP);
    v("GunLockedObjs", GunLockedObjs);
    v("GunUnLockedObjs", GunUnLockedObjs);
    v("GunSelectedObjs", GunSelectedObjs);
}

// The same four roles as in the outfit table, under the gun's names.
const platform::MethodTable& GunBtnData::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&GunBtnData::SetGunState>("SetGunState"),
        platform::Method<&GunBtnData::GunUnlocked>("GunUnlocked"),
        platform::Method<&GunBtnData::GunLocked>("GunLocked"),
        platform::Method<&GunBtnData::GunSelected>("GunSelected"),
    }};
    return table;
}

void BulletBtnData::Fields(platform::FieldVisitor& v) {
    v("Bulletis", Bulletis);
    v("IsIAP", IsIAP);
    v("BulletLockedObjs", BulletLockedObjs);
    v("BulletUnLockedObjs", BulletUnLockedObjs);
    v("BulletSelectedObjs", BulletSelectedObjs);
}

// The same four roles again, under the bullet's names.
const platform::MethodTable& BulletBtnData::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&BulletBtnData::SetBulletState>("SetBulletState"),
        platform::Method<&BulletBtnData::BulletUnlocked>("BulletUnlocked"),
        platform::Method<&BulletBtnData::BulletLocked>("BulletLocked"),
        platform::Method<&BulletBtnData::BulletSelected>("BulletSelected"),
    }};
    return table;
}

}  // namespace game::menus
