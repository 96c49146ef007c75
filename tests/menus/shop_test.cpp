// The loadout shop: item states from the store, first start, previews and equipping, buying
// with coins, indices out of range in the store, and the mission's loadout.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render_model/figure_renderer.h"
#include "platform/render_model/mesh_renderer.h"
#include "shop_fixture.h"

namespace menu_test {
namespace {

// ---- first start ------------------------------------------------------------------------------

class FirstStart : public ::testing::TestWithParam<bool> {};

// The parameter goes to menuFirst, so the same expectations run with the menu ahead of the shop
// and behind it. Start-up must give one result whichever object wakes first.
TEST_P(FirstStart, ItemZeroOfEachKindIsOwnedAndEquippedWhateverTheObjectOrder) {
    ShopWorld world({.menuFirst = GetParam()});
    world.Wake();
    world.engine.RunFrames(1);
    // Ownership is stored per item as 1 for unlocked and 0 for locked, under a key made of the
    // kind's prefix and the item's index.
    for (const char* key : {"D_OutfitBtns_0", "D_GunBtns_0", "D_BulletBtns_0"})
        EXPECT_EQ(world.Stored(key), 1) << key;
    for (const char* key : {"D_OutfitBtns_1", "D_GunBtns_4", "D_BulletBtns_2"})
        EXPECT_EQ(world.Stored(key), 0) << key << ": written 0 when first read";
    EXPECT_EQ(world.gunButtons[0].data->Gunis, LoadOutState::Unlocked);
    EXPECT_TRUE(world.gunButtons[0].unlocked->activeSelf());
    EXPECT_TRUE(world.gunButtons[0].selected->activeSelf());
    EXPECT_TRUE(world.gunButtons[1].locked->activeSelf());
    EXPECT_TRUE(world.shop->GunPlayBtn->activeSelf()) << "the first gun is playable at once";
    EXPECT_FALSE(world.shop->GunBuyBtn->activeSelf());
    EXPECT_EQ(world.Stored("_Gun_id"), 0);
    EXPECT_EQ(world.Stored("PrivacyPolicyAccept"), 1);
}

// Bool() yields false and true, so the test runs twice, once per object order.
INSTANTIATE_TEST_SUITE_P(MenuBeforeOrAfterShop, FirstStart, ::testing::Bool());

// ---- stored states ----------------------------------------------------------------------------

TEST(ShopStates, AStoredStateOtherThanTheThreeKnownKeepsTheSceneState) {
    ShopWorld world;
    // The argument of Installed is the number of coins in hand, stored under _Gold.
    world.Installed(0);
    world.engine.prefs().SetInt("D_GunBtns_1", 1);
    world.engine.prefs().SetInt("D_GunBtns_2", 7);
    // Guns 2 and 3 both start Unlocked in the scene. The unknown 7 must leave that state alone,
    // while the stored 0 must overwrite it, so Locked on gun 3 can only have come from the store.
    world.gunButtons[2].data->Gunis = LoadOutState::Unlocked;
    world.engine.prefs().SetInt("D_GunBtns_3", 0);
    world.gunButtons[3].data->Gunis = LoadOutState::Unlocked;
    // The stored values and the scene states have to be in place before this call, because the
    // item states are taken from the store during Wake.
    world.Wake();
    EXPECT_EQ(world.gunButtons[1].data->Gunis, LoadOutState::Unlocked);
    EXPECT_EQ(world.gunButtons[2].data->Gunis, LoadOutState::Unlocked);
    EXPECT_EQ(world.Stored("D_GunBtns_2"), 7) << "left as it was";
    EXPECT_EQ(world.gunButtons[3].data->Gunis, LoadOutState::Locked);
}

// ---- indices out of range ---------------------------------------------------------------------

struct BadIndexCase {
    const char* key;
    int value;
    bool trial;  // the key is a trial index, taken with its flag
};

// The bool beside each case chooses between the shop in the menu and the loadout in a mission.
// Both read the stored indices and must repair them the same way.
class StoredIndexOutOfRange : public ::testing::TestWithParam<std::tuple<BadIndexCase, bool>> {};

TEST_P(StoredIndexOutOfRange, FallsBackToTheFirstItemAndSaysSo) {
    const auto [c, mission] = GetParam();
    ShopWorld world({.mission = mission});
    world.Installed(0);
    platform::KeyValueStore& prefs = world.engine.prefs();
    prefs.SetInt(c.key, c.value);
    // A trial index counts only while its flag is set, so the flag is stored as well. The key's
    // own text picks it: Try_Gun_id contains "Gun" and sets TryGun, Try_Bullet_id does not and
    // sets TryBullet.
    if (c.trial)
        prefs.SetInt(std::string(c.key).find("Gun") != std::string::npos ? "TryGun" : "TryBullet",
                     1);
    // The capture has to exist before Wake, since the stored indices are read there and the
    // message would otherwise be missed.
    platform::LogCapture log(world.engine.log());
    world.Wake();
    world.engine.RunFrames(1);
    // All three indices are checked in every case: the bad one must fall back to 0, and the repair
    // must not disturb the other two.
    EXPECT_EQ(world.shop->Outfitid, 0);
    EXPECT_EQ(world.shop->Gunid, 0);
    EXPECT_EQ(world.shop->Bulletid, 0);
    EXPECT_TRUE(log.Contains(c.key)) << "the log names the key";
    // A trial flag is cleared even when its index was unusable, in the menu as well as in a
    // mission, so a bad trial is not taken up again at the next load.
    EXPECT_EQ(prefs.GetInt("TryGun", 0), 0);
    EXPECT_EQ(prefs.GetInt("TryBullet", 0), 0);
    // The shop works on: stepping and buying touch real items only.
    world.shop->GotoGun(1);
    EXPECT_EQ(world.shop->Gunid, 1);
}

// Seven bad values times two kinds of scene make 14 runs. With outfits 0 to 3 and guns 0 to 4, the
// values 4 and 5 are the first ones past the end; -1 is the first below the start, and the huge
// values test the ends of the int range.
INSTANTIATE_TEST_SUITE_P(
    EveryStoredIndex, StoredIndexOutOfRange,
    ::testing::Combine(::testing::Values(BadIndexCase{"_Outfit_id", 4, false},
                                         BadIndexCase{"_Outfit_id", -1, false},
                                         BadIndexCase{"_Gun_id", 5, false},
                                         BadIndexCase{"_Gun_id", 2147483647, false},
                                         BadIndexCase{"_Bullet_id", -2147483647, false},
                                         BadIndexCase{"Try_Gun_id", 99, true},
                                         BadIndexCase{"Try_Bullet_id", -3, true}),
                       ::testing::Bool()));

// ---- browsing ---------------------------------------------------------------------------------

TEST(ShopBrowsing, StepsWrapByOneStepAtBothEnds) {
    ShopWorld world;
    world.Installed(0);
    world.Wake();
    // The step is added to the current index: 0 - 1 = -1 lies below the range and becomes the last
    // of the five guns, 4.
    world.shop->GotoGun(-1);
    EXPECT_EQ(world.shop->Gunid, 4) << "back from the first shows the last";
    world.shop->GotoGun(1);
    EXPECT_EQ(world.shop->Gunid, 0) << "on from the last shows the first";
    // 3 + 3 = 6 is past the last gun and becomes 0. A modulo by the five guns would have given 1,
    // so this pair of calls tells the two rules apart.
    world.shop->ChangeGun(3);
    world.shop->GotoGun(3);
    EXPECT_EQ(world.shop->Gunid, 0) << "an overshoot lands on the first, not a modulo";
    // Each kind wraps at its own count: there are four outfits, so one step back from 0 shows 3.
    world.shop->GotoSuit(-1);
    EXPECT_EQ(world.shop->Outfitid, 3);
    world.shop->GotoBullet(2);
    EXPECT_EQ(world.shop->Bulletid, 2);
}

TEST(ShopBrowsing, PreviewingALockedGunThenBackShowsTheEquippedGunAgain) {
    ShopWorld world;
    world.Installed(0);
    world.Wake();
    // Gunid follows the gun on show, while _Gun_id holds the equipped one. Previewing a locked gun
    // moves only the first, which is why the stored value is still 0 below.
    world.shop->ChangeGun(3);
    EXPECT_TRUE(world.shop->GunBuyBtn->activeSelf());
    EXPECT_FALSE(world.shop->GunPlayBtn->activeSelf());
    // The label is a tab followed by the price, and gun 3 costs 3 x 500 = 1500.
    EXPECT_EQ(world.gunPrice->text, "\t1500");
    EXPECT_TRUE(world.gunButtons[3].selected->activeSelf());
    EXPECT_FALSE(world.gunButtons[0].selected->activeSelf());
    EXPECT_EQ(world.Stored("_Gun_id"), 0) << "never the locked gun";
    // Leaving the gun page goes back to the stored gun. The index, both buttons and the stored
    // value must all match gun 0 again, or a mission could be started with a gun that was only
    // previewed.
    world.shop->GunBackBtnCheck();
    EXPECT_EQ(world.shop->Gunid, 0);
    EXPECT_FALSE(world.shop->GunBuyBtn->activeSelf());
    EXPECT_TRUE(world.shop->GunPlayBtn->activeSelf());
    EXPECT_EQ(world.Stored("_Gun_id"), 0);
}

TEST(ShopBrowsing, ShowingAnUnlockedItemEquipsIt) {
    ShopWorld world;
    world.Installed(0);
    // Ownership is stored before Wake so that the shop already knows these two items as unlocked
    // when they are shown.
    world.engine.prefs().SetInt("D_BulletBtns_2", 1);
    world.engine.prefs().SetInt("D_OutfitBtns_1", 1);
    world.Wake();
    // There is no separate call to equip: showing an owned item writes its index to the store at
    // once.
    world.shop->ChangeBullet(2);
    EXPECT_EQ(world.Stored("_Bullet_id"), 2);
    world.shop->ChangeOutfit(1);
    EXPECT_EQ(world.Stored("_Outfit_id"), 1);
    EXPECT_FALSE(world.shop->OutfitBuyBtn->activeSelf());
    // Outfit 2 is locked, so the buy button appears and the stored outfit stays at 1, the last
    // owned one shown.
    world.shop->ChangeOutfit(2);
    EXPECT_TRUE(world.shop->OutfitBuyBtn->activeSelf());
    EXPECT_EQ(world.Stored("_Outfit_id"), 1);
    // The shop passes the index of the locked outfit on show to the video script through OutfitID,
    // which is kept per engine. The outfit video relies on this value to know what to unlock.
    EXPECT_EQ(game::menus::UnlockAndTryScript::Class(world.engine).OutfitID, 2)
        << "the outfit video unlocks the outfit shown locked";
}

TEST(ShopBrowsing, AnOutfitShowsExactlyItsAccessories) {
    ShopWorld world;
    world.Installed(0);
    world.Wake();
    // Outfit 1 wears the glasses and outfit 2 the mask. Changing from one to the other must switch
    // the old accessory off as well as the new one on.
    world.shop->ChangeOutfit(1);
    EXPECT_TRUE(world.shop->GlassesOBJ->activeSelf());
    EXPECT_FALSE(world.shop->SkullMask->activeSelf());
    world.shop->ChangeOutfit(2);
    EXPECT_FALSE(world.shop->GlassesOBJ->activeSelf());
    EXPECT_TRUE(world.shop->SkullMask->activeSelf());
}

struct EffectCase {
    int gun;     // VFXEffectId is gun - 1
    int active;  // the effect left on, -1 for none
};

class GunEffect : public ::testing::TestWithParam<EffectCase> {};

// Every effect is compared with the expected index, so leaving an earlier effect on fails just
// like missing the right one. An expected value of -1 equals no loop index and therefore demands
// that all three are off.
TEST_P(GunEffect, AtMostTheGunsOwnEffectIsOn) {
    ShopWorld world;
    world.Installed(0);
    world.Wake();
    world.shop->ChangeGun(GetParam().gun);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(world.effects[i]->activeSelf(), i == GetParam().active) << i;
}

// Gun 0 has effect id -1 and gun 4 has id 3, one step outside the three effects on either side, so
// neither may switch anything on. Guns 1 and 3 reach the first and the last effect.
INSTANTIATE_TEST_SUITE_P(EffectIds, GunEffect,
                         ::testing::Values(EffectCase{0, -1}, EffectCase{1, 0}, EffectCase{3, 2},
                                           EffectCase{4, -1}));

TEST(ShopBrowsing, ADailyRewardGunShowsDailyRewardAndNoCurrency) {
    ShopWorld world({.dailyGuns = {2}});
    // 10000 coins are far more than any gun costs here, so a refusal further down cannot be put
    // down to a lack of money.
    world.Installed(10000);
    world.Wake();
    world.shop->ChangeGun(2);
    EXPECT_EQ(world.gunPrice->text, "Daily Reward");
    EXPECT_FALSE(world.shop->GunBuyBtnGoldIcon->activeSelf());
    EXPECT_FALSE(world.shop->GunBuyBtnDollerIcon->activeSelf());
    // For a daily-reward gun the buy button opens the dialogue instead of charging; coins and
    // ownership must both stay as they were.
    world.shop->OnBuyGunBtn();
    EXPECT_EQ(world.Stored("_Gold"), 10000) << "no coins taken";
    EXPECT_EQ(world.Stored("D_GunBtns_2"), 0);
    EXPECT_TRUE(world.daily->activeSelf()) << "the daily-reward dialogue opens";
    // Going on to an ordinary gun has to bring back the price and the coin icon, or the
    // daily-reward display would stick to the guns shown after it.
    world.shop->ChangeGun(1);
    EXPECT_EQ(world.gunPrice->text, "\t500");
    EXPECT_TRUE(world.shop->GunBuyBtnGoldIcon->activeSelf());
    EXPECT_FALSE(world.shop->GunBuyBtnDollerIcon->activeSelf());
}

TEST(ShopBrowsing, TheShownItemsDressTheCharacterAndTheGun) {
    ShopWorld world;
    world.Installed(0);
    GameObject& character = world.Dormant("Character", world.shopObject);
    character.SetActive(true);
    auto& figure = character.AddComponent<platform::FigureRenderer>();
    // The skin has its own material and name, so the later check can show that an outfit replaces
    // only the figure's main material.
    figure.skinMaterial.assetName = "Skin";
    world.shop->OutfitParts = {RefTo(character)};
    GameObject& gun = world.Dormant("LobbyGun", world.shopObject);
    gun.SetActive(true);
    auto& mesh = gun.AddComponent<platform::MeshRenderer>();
    // A composite mesh holds a material of its own and one for each part. A part that shares the
    // mesh's material is recoloured with the gun; a part with another material, such as the lens,
    // keeps it.
    mesh.shape = "composite";
    mesh.material.assetName = "GunLook";
    mesh.parts.resize(2);
    mesh.parts[0].material.assetName = "GunLook";  // the gun's own colour
    mesh.parts[1].material.assetName = "Glass";    // the scope's lens
    world.shop->GunParts = {RefTo(gun)};
    // Each gun gets a distinct material name, so the checks can tell which gun's look was applied.
    for (int i = 0; i < 5; ++i)
        world.shop->AllGuns[i].GunMat.assetName = fmt::format("gun_{}", i);
    // The character and gun parts must be handed to the shop before this, because the equipped
    // outfit is already applied during Wake.
    world.Wake();
    EXPECT_EQ(figure.material.assetName, "outfit_0") << "the equipped outfit at the start";
    world.shop->ChangeOutfit(2);
    EXPECT_EQ(figure.material.assetName, "outfit_2");
    EXPECT_EQ(figure.skinMaterial.assetName, "Skin");
    world.shop->ChangeGun(3);
    EXPECT_EQ(mesh.material.assetName, "gun_3");
    EXPECT_EQ(mesh.parts[0].material.assetName, "gun_3");
    EXPECT_EQ(mesh.parts[1].material.assetName, "Glass");
    // After the first change part 0 carries gun_3 and no longer GunLook. A second change shows
    // that the part is still recognised as gun-coloured once its first name is gone.
    world.shop->ChangeGun(1);
    EXPECT_EQ(mesh.parts[0].material.assetName, "gun_1") << "it follows every change";
}

// ---- buying -----------------------------------------------------------------------------------

struct BuyCase {
    // The name is used only to label the case in the test's output.
    const char* name;
    int gold;
    int gun;  // its price is 500 x gun
    bool owned;
    int presses;
    int goldAfter;
    bool ownedAfter;
    // The number of purchase reports sent to analytics, which must match completed purchases and
    // not presses.
    int reports;
};

class Buy : public ::testing::TestWithParam<BuyCase> {};

TEST_P(Buy, ChargesOnceForALockedItemItCanPay) {
    const BuyCase c = GetParam();
    ShopWorld world;
    world.Installed(c.gold);
    // Ownership is stored before Wake so that the shop loads the gun as unlocked. Showing it then
    // equips it, which is why _Gun_id is the gun in the owned case although nothing is bought.
    if (c.owned) world.engine.prefs().SetInt(fmt::format("D_GunBtns_{}", c.gun), 1);
    world.Wake();
    world.shop->ChangeGun(c.gun);
    // No frame runs between the presses, so each one meets the state the previous one left. The
    // first purchase must therefore mark the gun as owned immediately, or a double press would pay
    // twice.
    for (int i = 0; i < c.presses; ++i)
        world.shop->OnBuyGunBtn();  // every press inside one frame
    EXPECT_EQ(world.Stored("_Gold"), c.goldAfter);
    EXPECT_EQ(world.Stored(fmt::format("D_GunBtns_{}", c.gun)), c.ownedAfter ? 1 : 0);
    // The state in memory is checked as well as the stored one, since the shop goes on working
    // from it without reading the store again.
    EXPECT_EQ(world.gunButtons[c.gun].data->Gunis,
              c.ownedAfter ? LoadOutState::Unlocked : LoadOutState::Locked);
    EXPECT_EQ(world.Stored("_Gun_id"), c.ownedAfter ? c.gun : 0);
    EXPECT_EQ(world.shop->GunBuyBtn->activeSelf(), !c.ownedAfter);
    EXPECT_EQ(world.Calls("Actions Skin,Guns").size(), static_cast<size_t>(c.reports));
    // The coin label, the report's wording and the button's marks are checked only where a
    // purchase went through.
    if (c.reports == 1 && !c.owned) {
        EXPECT_EQ(world.gold->text, std::to_string(c.goldAfter));
        EXPECT_EQ(world.Calls("Actions Skin").back(),
                  fmt::format("Actions Skin,Guns,{},BuyButton", c.gun));
        EXPECT_TRUE(world.gunButtons[c.gun].unlocked->activeSelf());
        EXPECT_FALSE(world.gunButtons[c.gun].locked->activeSelf());
    }
}

// Gun 2 costs 2 x 500 = 1000. Exactly 1000 is enough and leaves 0, while 999 buys nothing. With
// 2000 coins and three presses a second charge could be paid, so the 1000 left over proves that
// only one was made.
INSTANTIATE_TEST_SUITE_P(
    Cases, Buy,
    ::testing::Values(BuyCase{"enough", 5000, 2, false, 1, 4000, true, 1},
                      BuyCase{"exactly", 1000, 2, false, 1, 0, true, 1},
                      BuyCase{"one short", 999, 2, false, 1, 999, false, 0},
                      BuyCase{"no coins", 0, 4, false, 1, 0, false, 0},
                      BuyCase{"already owned", 5000, 2, true, 1, 5000, true, 0},
                      BuyCase{"pressed twice", 5000, 2, false, 2, 4000, true, 1},
                      BuyCase{"pressed three times, two prices in hand", 2000, 2, false, 3, 1000,
                              true, 1}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in test names, so "one short"
        // becomes one_short.
        std::string n = info.param.name;
        // The cast to unsigned char is needed because isalnum has undefined behaviour for negative
        // char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Buy, ThePurchaseEffectShowsForTwoSecondsOfGameTime) {
    ShopWorld world;
    world.Installed(5000);
    world.Wake();
    // The effect is switched off first, so that finding it on after the purchase can only be the
    // purchase's doing.
    world.shop->GunBuyEffect->SetActive(false);
    world.shop->ChangeGun(1);
    world.shop->OnBuyGunBtn();
    EXPECT_TRUE(world.shop->GunBuyEffect->activeSelf());
    // The two checks bracket the two seconds: still on after 1.9, off after 1.9 + 0.2 = 2.1.
    world.engine.RunFor(1.9);
    EXPECT_TRUE(world.shop->GunBuyEffect->activeSelf());
    world.engine.RunFor(0.2);
    EXPECT_FALSE(world.shop->GunBuyEffect->activeSelf());
}

TEST(ShopStates, DailyRewardReloadAndUnlockAll) {
    ShopWorld world;
    world.Installed(0);
    world.Wake();
    world.engine.RunFrames(1);
    // A daily reward unlocked gun 3 and equipped it.
    world.engine.prefs().SetInt("D_GunBtns_3", 1);
    // These writes go straight to the store, so the shop in memory still shows gun 0 until the
    // next call makes it read the states and the equipped gun again.
    world.engine.prefs().SetInt("_Gun_id", 3);
    world.shop->OnResettingValuesDailyRewards();
    EXPECT_EQ(world.shop->Gunid, 3);
    EXPECT_EQ(world.gunButtons[3].data->Gunis, LoadOutState::Unlocked);
    EXPECT_TRUE(world.gunButtons[3].unlocked->activeSelf());
    EXPECT_TRUE(world.gunButtons[3].selected->activeSelf());

    // UnlockAll changes the store only. The item states and buttons in memory keep their old
    // values until the shop is loaded again.
    world.shop->UnlockAll();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(world.Stored(fmt::format("D_GunBtns_{}", i)), 1);
    EXPECT_EQ(world.Stored("D_OutfitBtns_3"), 1);
    EXPECT_EQ(world.Stored("D_BulletBtns_2"), 1);
    EXPECT_EQ(world.gunButtons[1].data->Gunis, LoadOutState::Locked) << "shown at the next load";
}

// ---- the mission's loadout --------------------------------------------------------------------

TEST(MissionLoadout, DressesWithTheEquippedItemsAndWritesNothing) {
    // A mission has the loadout without the menu, so nothing here may depend on the menu's
    // start-up.
    ShopWorld world({.mission = true, .menu = false});
    platform::KeyValueStore& prefs = world.engine.prefs();
    prefs.SetInt("_Gun_id", 3);
    prefs.SetInt("_Bullet_id", 1);
    prefs.SetInt("_Outfit_id", 2);
    // The snapshot is taken after the test's own writes and before Wake, so that whatever the
    // loadout adds shows up as a larger list.
    const auto before = prefs.List();
    world.Wake();
    world.engine.RunFrames(2);
    EXPECT_EQ(world.shop->Gunid, 3);
    EXPECT_EQ(world.shop->Bulletid, 1);
    EXPECT_EQ(world.shop->Outfitid, 2);
    // The scope picture follows the equipped gun by index, so gun 3 brings scope_3.
    EXPECT_EQ(world.scope->sprite.assetName, "scope_3");
    EXPECT_TRUE(world.shop->SkullMask->activeSelf());
    // The menu's shop writes a 0 for each locked item it reads for the first time. The mission
    // must not do that, and one such write would make the list longer.
    const auto after = prefs.List();
    ASSERT_EQ(after.size(), before.size()) << "nothing new is stored";
}

TEST(MissionLoadout, TakesAndClearsBothTrialsOnce) {
    ShopWorld world({.mission = true, .menu = false});
    platform::KeyValueStore& prefs = world.engine.prefs();
    // Gun 1 is equipped and gun 4 is on trial. The trial wins for this mission, and the stored
    // choice must still be 1 afterwards.
    prefs.SetInt("_Gun_id", 1);
    prefs.SetInt("TryGun", 1);
    prefs.SetInt("Try_Gun_id", 4);
    prefs.SetInt("TryBullet", 1);
    prefs.SetInt("Try_Bullet_id", 2);
    world.Wake();
    EXPECT_EQ(world.shop->Gunid, 4);
    EXPECT_EQ(world.shop->Bulletid, 2);
    EXPECT_EQ(world.scope->sprite.assetName, "scope_4");
    // The default of -1 separates a flag that was reset to 0 from a key that does not exist. For
    // D_GunBtns_4 below, the same default proves that no ownership was written.
    EXPECT_EQ(prefs.GetInt("TryGun", -1), 0);
    EXPECT_EQ(prefs.GetInt("TryBullet", -1), 0);
    EXPECT_EQ(prefs.GetInt("D_GunBtns_4", -1), -1) << "a trial is never an ownership";
    EXPECT_EQ(prefs.GetInt("_Gun_id", -1), 1);
}

}  // namespace
}  // namespace menu_test
