/*
 * Shows one calendar day in one of three states and writes its reward to the preference store. The
 * visible objects follow from Rewardis alone, so code that changes the status must call
 * SetDailyRewardStatus afterwards. GiveRewardOnClaimBtn neither checks nor changes the status:
 * each call pays again, and refusing a second claim is the caller's job.
 */
#include "game/rewards/daily_reward_btn_data.h"

#include "game/core/stored_key.h"
#include "game/core/strings_script.h"
#include "game/menus/menu_ports.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::rewards {

namespace {
using S = core::StringsScript;

// References that no longer resolve are skipped, so a list may have empty entries.
void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
    for (auto& object : objects)
        if (auto* o = object.get()) o->SetActive(active);
}
}  // namespace

void DailyRewardBtnData::Fields(platform::FieldVisitor& v) {
    v("Rewardis", Rewardis);
    v("DayId", DayId);
    v("RewardTypeis", RewardTypeis);
    v("CoinsToBeAdded", CoinsToBeAdded);
    v("WeaponIdTobeAdded", WeaponIdTobeAdded);
    v("CharacterIdToBeAdded", CharacterIdToBeAdded);
    v("BulletIdToBeAdded", BulletIdToBeAdded);
    v("ClaimBtn", ClaimBtn);
    v("GoldText", GoldText);
    v("NextObjs", NextObjs);
    v("ClaimObjs", ClaimObjs);
    v("ClaimedObjs", ClaimedObjs);
    v("CoinStarter", CoinStarter);
    v("RewardImage", RewardImage);
    v("RewardText", RewardText);
}

const platform::MethodTable& DailyRewardBtnData::Methods() const {
    using T = DailyRewardBtnData;
    static const platform::MethodTable table{
        platform::Method<&T::SetDailyRewardStatus>("SetDailyRewardStatus"),
        platform::Method<&T::GiveRewardOnClaimBtn>("GiveRewardOnClaimBtn"),
    };
    return table;
}

void DailyRewardBtnData::Start() {
    SetDailyRewardStatus();
}

void DailyRewardBtnData::SetDailyRewardStatus() {
    // All three lists are hidden before one is shown. An object that belongs to several lists
    // therefore ends active if the current status includes it, which hiding after showing would
    // break.
    SetNext(false);
    SetClaim(false);
    SetClaimed(false);
    // A refresh always leaves the burst off; only the grant of a Coin day turns it on.
    if (menus::CoinAnimPort* burst = CoinStarter.get()) burst->SetEnabled(false);
    switch (Rewardis) {
        case DailyRewardStatus::Next:
            SetNext(true);
            break;
        case DailyRewardStatus::Claim:
            SetClaim(true);
            break;
        case DailyRewardStatus::Claimed:
            SetClaimed(true);
            break;
    }
}

void DailyRewardBtnData::SetNext(bool Valx) {
    SetAll(NextObjs, Valx);
}

void DailyRewardBtnData::SetClaim(bool Valx) {
    SetAll(ClaimObjs, Valx);
}

void DailyRewardBtnData::SetClaimed(bool Valx) {
    SetAll(ClaimedObjs, Valx);
}

void DailyRewardBtnData::GiveRewardOnClaimBtn() {
    platform::KeyValueStore& prefs = engine().prefs();
    auto addCoins = [&] {
        // The balance is read from the store at the moment of the grant, and the text is only a
        // copy of it: 120 stored plus 50 gives 170 in both.
        const int gold = prefs.GetInt(S::Pref_Gold, 0) + CoinsToBeAdded;
        prefs.SetInt(S::Pref_Gold, gold);
        if (auto* text = GoldText.get()) text->text = std::to_string(gold);
    };
    switch (RewardTypeis) {
        case RewardType::Coin:
            if (menus::CoinAnimPort* burst = CoinStarter.get()) {
                // A burst still on from an earlier grant starts again.
                burst->SetEnabled(false);
                burst->SetEnabled(true);
            }
            addCoins();
            break;
        case RewardType::Weapon:
            // Items are flags under an indexed key, so granting a gun whose flag is already 1
            // changes nothing.
            prefs.SetInt(core::IndexedKey(S::Pref_D_GunBtns_, WeaponIdTobeAdded), 1);
            break;
        case RewardType::Pack:
            // A Pack sets three flags, each with its own index, and then adds coins without
            // playing the burst.
            prefs.SetInt(core::IndexedKey(S::Pref_D_OutfitBtns_, CharacterIdToBeAdded), 1);
            prefs.SetInt(core::IndexedKey(S::Pref_D_GunBtns_, WeaponIdTobeAdded), 1);
            prefs.SetInt(core::IndexedKey(S::Pref_D_BulletBtns_, BulletIdToBeAdded), 1);
            addCoins();
            break;
    }
}

}  // namespace game::rewards
