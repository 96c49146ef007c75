// item_btn_data.h: the shop's item buttons, one family of three alike (outfit, gun, bullet).
//
// A button carries its item's state (locked or unlocked, loaded from the store by the shop), how a
// locked item is obtained (`IsIAP`), and three lists of scene objects: shown while locked, while
// unlocked, and while the item is the one previewed. At its first activation the button shows its
// state's objects; a state other than Locked or Unlocked shows neither.
//
// The shop drives all three kinds through the ItemBtnData base; each kind keeps its own field and
// operation names.
#pragma once

#include <vector>

#include "game/menus/loadout_types.h"
#include "platform/engine/component.h"

namespace game::menus {

class ItemBtnData : public platform::Component {
public:
    BtnType IsIAP = BtnType::CoinPurchase;

    virtual LoadOutState state() const = 0;
    virtual void SetStateValue(LoadOutState state) = 0;
    /// Hides the locked and unlocked objects, then shows those of the state.
    virtual void RunSetState() = 0;
    virtual void ShowUnlocked(bool show) = 0;
    virtual void ShowLocked(bool show) = 0;
    virtual void ShowSelected(bool show) = 0;

    void Start() override { RunSetState(); }

protected:
    static void ShowAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool show);
    void SetStateOf(LoadOutState state,
                    const std::vector<platform::Ref<platform::GameObject>>& locked,
                    const std::vector<platform::Ref<platform::GameObject>>& unlocked);
};

class OutfitBtnData final : public ItemBtnData {
public:
    LoadOutState Outfitis = LoadOutState::Locked;
    std::vector<platform::Ref<platform::GameObject>> OutfitLockedObjs, OutfitUnLockedObjs,
        OutfitSelectedObjs;

    void SetOutfitState() { SetStateOf(Outfitis, OutfitLockedObjs, OutfitUnLockedObjs); }
    void OutfitUnlock(bool show) { ShowAll(OutfitUnLockedObjs, show); }
    void OutfitLocked(bool show) { ShowAll(OutfitLockedObjs, show); }
    void OutfitSelected(bool show) { ShowAll(OutfitSelectedObjs, show); }

    LoadOutState state() const override { return Outfitis; }
    void SetStateValue(LoadOutState s) override { Outfitis = s; }
    void RunSetState() override { SetOutfitState(); }
    void ShowUnlocked(bool show) override { OutfitUnlock(show); }
    void ShowLocked(bool show) override { OutfitLocked(show); }
    void ShowSelected(bool show) override { OutfitSelected(show); }

    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

class GunBtnData final : public ItemBtnData {
public:
    LoadOutState Gunis = LoadOutState::Locked;
    std::vector<platform::Ref<platform::GameObject>> GunLockedObjs, GunUnLockedObjs,
        GunSelectedObjs;

    void SetGunState() { SetStateOf(Gunis, GunLockedObjs, GunUnLockedObjs); }
    void GunUnlocked(bool show) { ShowAll(GunUnLockedObjs, show); }
    void GunLocked(bool show) { ShowAll(GunLockedObjs, show); }
    void GunSelected(bool show) { ShowAll(GunSelectedObjs, show); }

    LoadOutState state() const override { return Gunis; }
    void SetStateValue(LoadOutState s) override { Gunis = s; }
    void RunSetState() override { SetGunState(); }
    void ShowUnlocked(bool show) override { GunUnlocked(show); }
    void ShowLocked(bool show) override { GunLocked(show); }
    void ShowSelected(bool show) override { GunSelected(show); }

    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

class BulletBtnData final : public ItemBtnData {
public:
    LoadOutState Bulletis = LoadOutState::Locked;
    std::vector<platform::Ref<platform::GameObject>> BulletLockedObjs, BulletUnLockedObjs,
        BulletSelectedObjs;

    void SetBulletState() { SetStateOf(Bulletis, BulletLockedObjs, BulletUnLockedObjs); }
    void BulletUnlocked(bool show) { ShowAll(BulletUnLockedObjs, show); }
    void BulletLocked(bool show) { ShowAll(BulletLockedObjs, show); }
    void BulletSelected(bool show) { ShowAll(BulletSelectedObjs, show); }

    LoadOutState state() const override { return Bulletis; }
    void SetStateValue(LoadOutState s) override { Bulletis = s; }
    void RunSetState() override { SetBulletState(); }
    void ShowUnlocked(bool show) override { BulletUnlocked(show); }
    void ShowLocked(bool show) override { BulletLocked(show); }
    void ShowSelected(bool show) override { BulletSelected(show); }

    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::menus
