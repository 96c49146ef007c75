// Trying and unlocking by video in the shop: labels, counters, grants only from the reward, and
// the extra-bullets video.
#include <gtest/gtest.h>

#include "game/menus/item_btn_data.h"
#include "shop_fixture.h"

namespace menu_test {
namespace {

using game::menus::ItemData;

/// Gun 1 is a try item, gun 2 unlocks after 3 videos, gun 3 has neither; bullet 1 unlocks after
/// 3 videos, bullet 2 is a try item.
struct VideoWorld : ShopWorld {
    VideoWorld() {
        // The text is the prefix of the counter's key, completed by the item's index, as in
        // GunVideos_2. The two bools mark a try item and an unlock item, and the number is the
        // count of videos to watch.
        unlock->Guns[1] = ItemData{"GunVideos_", true, false, 0};
        unlock->Guns[2] = ItemData{"GunVideos_", false, true, 3};
        unlock->Bullets[1] = ItemData{"BulletVideos_", false, true, 3};
        unlock->Bullets[2] = ItemData{"BulletVideos_", true, false, 0};
        Installed(0);
        // This has to be stored before Wake: 0 makes the start-up write the counters from the item
        // data above, after which it stores 1.
        engine.prefs().SetInt("Pref_IniSetup_TryWeapons", 0);  // the counters are set up now
        Wake();
    }
};

TEST(UnlockByVideo, AGunNeedingThreeVideosCountsDownAndTheThirdUnlocksAndEquipsIt) {
    VideoWorld world;
    EXPECT_EQ(world.Stored("GunVideos_2"), 3);
    EXPECT_EQ(world.Stored("Pref_IniSetup_TryWeapons"), 1);
    world.shop->ChangeGun(2);
    // Showing a gun in the shop also hands its index to the video script, so a later ShowVideo_Gun
    // concerns the gun on show.
    EXPECT_EQ(world.unlock->GunID, 2);
    EXPECT_EQ(world.videoLabel->text, "Unlock This Item  \n3 Videos");
    // The first two rewards take the counter from 3 to 2 and then to 1. Label and store move
    // together, and the gun stays locked until the last one.
    for (int left : {2, 1}) {
        // ShowVideo_Gun only requests the video. Nothing is counted until Grant delivers the
        // reward, so each step needs both calls.
        world.unlock->ShowVideo_Gun();
        ASSERT_TRUE(world.ads->Grant());
        EXPECT_EQ(world.Stored("GunVideos_2"), left);
        EXPECT_EQ(world.videoLabel->text, fmt::format("Unlock This Item  \n{} Videos", left));
        EXPECT_EQ(world.Stored("D_GunBtns_2"), 0);
    }
    world.unlock->ShowVideo_Gun();
    ASSERT_TRUE(world.ads->Grant());
    EXPECT_EQ(world.Stored("D_GunBtns_2"), 1);
    EXPECT_EQ(world.gunButtons[2].data->Gunis, game::menus::LoadOutState::Unlocked);
    EXPECT_TRUE(world.gunButtons[2].unlocked->activeSelf());
    EXPECT_EQ(world.Stored("_Gun_id"), 2) << "equipped";
    EXPECT_EQ(world.Calls("Rewarded"), std::vector<std::string>(3, "Rewarded OnGunUnlockAndTry"));
    // Three rewards arrived but one report is expected: for guns, the two that merely count down
    // send nothing.
    EXPECT_EQ(world.Calls("Actions Skin"),
              std::vector<std::string>{"Actions Skin,Gun,2,UnlockVideoButtonReward"})
        << "only the unlocking video is reported for guns";
}

TEST(UnlockByVideo, EveryVideoOfABulletIsReported) {
    VideoWorld world;
    world.shop->ChangeBullet(1);
    // Bullets differ from guns here: all three rewards are reported, including the two that only
    // lower the counter.
    for (int i = 0; i < 3; ++i) {
        world.unlock->ShowVideo_Bullet();
        ASSERT_TRUE(world.ads->Grant());
    }
    EXPECT_EQ(world.Stored("D_BulletBtns_1"), 1);
    EXPECT_EQ(world.Stored("_Bullet_id"), 1);
    EXPECT_EQ(world.Calls("Actions Skin"),
              std::vector<std::string>(3, "Actions Skin,Bullets,1,unlockVideoButtonReward"));
}

TEST(UnlockByVideo, AVideoClosedEarlyChangesNothing) {
    VideoWorld world;
    world.shop->ChangeGun(2);
    // Three different videos are requested and Grant is never called, which stands for closing
    // each of them early. No counter, flag or report may come from the request alone.
    world.unlock->ShowVideo_Gun();
    world.unlock->ShowVideo_OutFit();
    world.unlock->ShowVideoMoreBullets();
    // No reward arrives.
    world.engine.RunFrames(3);
    EXPECT_EQ(world.Stored("GunVideos_2"), 3);
    // The 0 passed here is the value to return if the key was never written.
    EXPECT_EQ(world.Stored("MoreBulletsReward", 0), 0);
    EXPECT_TRUE(world.Calls("Actions").empty());
}

TEST(TryByVideo, ATryGunIsLentForTheNextMissionAndStaysLocked) {
    VideoWorld world;
    world.shop->ChangeGun(1);
    EXPECT_EQ(world.videoLabel->text, "Try");
    world.unlock->ShowVideo_Gun();
    ASSERT_TRUE(world.ads->Grant());
    // The flag and the index form a pair: the next loadout takes Try_Gun_id only while TryGun is
    // 1. Ownership stays 0, so the gun is lent and not given.
    EXPECT_EQ(world.Stored("TryGun"), 1);
    EXPECT_EQ(world.Stored("Try_Gun_id"), 1);
    EXPECT_EQ(world.Stored("D_GunBtns_1"), 0);
    EXPECT_EQ(world.Calls("Actions Skin"),
              std::vector<std::string>{"Actions Skin,Gun,1,TryButtonReward"});
}

TEST(TryByVideo, ATryBulletIsLentAndReportedInItsOwnWords) {
    VideoWorld world;
    world.shop->ChangeBullet(2);
    EXPECT_EQ(world.bulletLabel->text, "Try");
    world.unlock->ShowVideo_Bullet();
    ASSERT_TRUE(world.ads->Grant());
    EXPECT_EQ(world.Stored("TryBullet"), 1);
    EXPECT_EQ(world.Stored("Try_Bullet_id"), 2);
    // Reports for bullets start with a small letter, tryButtonReward, where guns send
    // TryButtonReward. The strings are compared exactly, so the difference has to be kept.
    EXPECT_EQ(world.Calls("Actions Skin"),
              std::vector<std::string>{"Actions Skin,Bullets,2,tryButtonReward"});
}

TEST(TryByVideo, AGunWithNeitherFlagKeepsItsLabelAndGetsNoGrant) {
    VideoWorld world;
    // Gun 1 is shown first to put "Try" on the label. Gun 3 then has neither flag and must leave
    // that text untouched.
    world.shop->ChangeGun(1);
    world.shop->ChangeGun(3);
    EXPECT_EQ(world.videoLabel->text, "Try") << "left as it was";
    world.unlock->ShowVideo_Gun();
    // The reward does arrive here, so the absence of a trial, an unlock and a report is due to the
    // item's flags and not to a missing video.
    ASSERT_TRUE(world.ads->Grant());
    EXPECT_EQ(world.Stored("TryGun"), 0);
    EXPECT_EQ(world.Stored("D_GunBtns_3"), 0);
    EXPECT_TRUE(world.Calls("Actions").empty());
}

TEST(UnlockByVideo, TheOutfitVideoUnlocksTheOutfitLastShownLocked) {
    VideoWorld world;
    GameObject& adButton = world.Dormant("AdBtnOutfit");
    // The button is switched on beforehand so that its disappearance after the reward can be seen.
    adButton.SetActive(true);
    world.unlock->AdBtnOutfit = RefTo(adButton);
    world.shop->ChangeOutfit(3);
    // Outfits have no countdown: a single reward unlocks and equips the one last shown locked,
    // here 3, and hides the video button.
    world.unlock->ShowVideo_OutFit();
    ASSERT_TRUE(world.ads->Grant());
    EXPECT_EQ(world.Stored("Outfit_ID"), 3);
    EXPECT_EQ(world.Stored("D_OutfitBtns_3"), 1);
    EXPECT_EQ(world.Stored("_Outfit_id"), 3);
    EXPECT_EQ(world.Stored("_Gold"), 0) << "no coins";
    EXPECT_FALSE(adButton.activeSelf());
    EXPECT_EQ(world.Calls("Actions Skin"),
              std::vector<std::string>{"Actions Skin,Outfits,3,tryButtonReward"});
}

TEST(MoreBullets, TheVideoGivesTheNextMissionThreeBulletsAndShowsItsTextForTwoSeconds) {
    VideoWorld world;
    GameObject& text = world.Dormant("MoreBulletsTxt");
    world.unlock->MoreBulletsTxt = RefTo(text);
    world.unlock->ShowVideoMoreBullets();
    EXPECT_EQ(world.Calls("Rewarded"), std::vector<std::string>{"Rewarded MoreBulletsMenu"});
    ASSERT_TRUE(world.ads->Grant());
    EXPECT_EQ(world.Stored("MoreBulletsReward"), 1);
    EXPECT_TRUE(text.activeSelf());
    // The text must still show after 1.9 seconds and be gone after 2.1, which brackets its two
    // seconds.
    world.engine.RunFor(1.9);
    EXPECT_TRUE(text.activeSelf());
    world.engine.RunFor(0.2);
    EXPECT_FALSE(text.activeSelf());
    EXPECT_EQ(world.Calls("Actions"),
              std::vector<std::string>{"Actions LevelScreen,ShowVideoMoreBulletsButton"});
}

TEST(UnlockByVideo, CountersAreWrittenOncePerInstallation) {
    VideoWorld world;
    world.shop->ChangeGun(2);
    world.unlock->ShowVideo_Gun();
    ASSERT_TRUE(world.ads->Grant());
    // One reward has lowered the counter to 2, so a start-up that wrote the counters again would
    // be visible as a return to 3.
    ASSERT_EQ(world.Stored("GunVideos_2"), 2);
    // The next visit of the menu finds the counters set up and leaves them.
    GameObject& again = world.Dormant("MenuAgain");
    // The reference to the video script is set while the object is still inactive, because
    // switching it on runs the menu's start-up, which needs it.
    again.AddComponent<game::menus::MainMenuManager_script>().unlockAndTryScript =
        RefTo(*world.unlock);
    again.SetActive(true);
    EXPECT_EQ(world.Stored("GunVideos_2"), 2);
}

}  // namespace
}  // namespace menu_test
