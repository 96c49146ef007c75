// The main menu as a player meets it, on the game's real scenes, through touches: a fresh install
// opens the main screen and Play starts mission 1; after a win the menu opens on the level list;
// the list starts the current level; buying a gun charges its price and the next mission carries
// it; a trial gun lasts exactly one mission start.
#include "game/core/gameplay_manager.h"
#include "menu_game.h"

namespace menu_test {
namespace {

constexpr int kMainMenu = 1;

// No preferences are seeded, which is what makes this a fresh install. Play on the main screen
// only leads to the level list; the list's own Play starts the mission.
TEST(MenuFlow, FreshInstallOpensTheMainScreenAndPlayStartsMissionOne) {
    MenuGame game;
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    EXPECT_TRUE(game.Shown(kMain + "/PlayButton"));
    EXPECT_TRUE(game.Shown(kHeader));
    EXPECT_FALSE(game.Shown(kLevels));
    EXPECT_EQ(game.Text(kHeader + "/GoldText"), "0");

    game.Tap(kMain + "/PlayButton");
    EXPECT_TRUE(game.Shown(kLevels));
    EXPECT_FALSE(game.Shown(kMain));
    game.Tap(kLevels + "/PlayButton");
    ASSERT_TRUE(game.RunUntilMission());
    ASSERT_NE(game.Loader(), nullptr);
    // LevelNo runs one ahead of the level: level 1 gives 2 here, and stored level 3 gives 4 in a
    // later test.
    EXPECT_EQ(game.Loader()->LevelNo, 2) << "level 1 plays mission position 1";
    ASSERT_NE(game.MissionLoadout(), nullptr);
    EXPECT_EQ(game.MissionLoadout()->Gunid, 0);
}

TEST(MenuFlow, AfterAWinTheMenuOpensOnTheLevelListAtTheNextLevel) {
    MenuGame game;
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kMain + "/PlayButton");
    game.Tap(kLevels + "/PlayButton");
    ASSERT_TRUE(game.RunUntilMission());
    game.engine.RunFor(2.0);

    // The player's last kill ends the mission; the victory screen's Next goes on.
    game::core::GameManager::Class(game.engine).instance->GameCompelteWin();
    const std::string next =
        "MissionCanvas/WinPanalObj/NewWinPanelUI/NewWinPanelUI_Normal/NextButton";
    // The button is not there at once, so frames run until it shows, within a limit of ten
    // seconds, before it is tapped.
    game.engine.RunFor(10.0, 60, [&] { return game.Shown(next); });
    game.Tap(next);
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));

    // Winning level 1 moves the stored level to 2, and MissionToMenu is still 1 once the menu is
    // open. The fresh install above opens on the main screen instead.
    EXPECT_EQ(game.Stored("SS_MN"), 2);
    EXPECT_EQ(game.Stored("MissionToMenu"), 1);
    EXPECT_TRUE(game.Shown(kLevels));
    EXPECT_FALSE(game.Shown(kMain));
    EXPECT_TRUE(game.Shown(kHeader));
    EXPECT_TRUE(game.Shown(kLevels + "/LevelScroll/Viewport/Content/LevelButton (2)"));
}

TEST(MenuFlow, TheLevelListStartsTheStoredLevel) {
    // Seeds the preferences with level 3 and no gold.
    MenuGame game([](platform::KeyValueStore& prefs) { Installed(prefs, 3, 0); });
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kMain + "/PlayButton");
    // The label pads the number to two digits.
    EXPECT_EQ(game.Text(kLevels + "/LevelScroll/Viewport/Content/LevelButton (3)/LevelNoText"),
              "03");
    game.Tap(kLevels + "/PlayButton");
    ASSERT_TRUE(game.RunUntilMission());
    ASSERT_NE(game.Loader(), nullptr);
    EXPECT_EQ(game.Loader()->LevelNo, 4);
}

TEST(MenuFlow, BuyingGunTwoChargesItsPriceEquipsItAndTheNextMissionCarriesIt) {
    MenuGame game([](platform::KeyValueStore& prefs) { Installed(prefs, 1, 5000); });
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kMain + "/GunsButton");
    ASSERT_TRUE(game.Shown(kGuns));
    // The screen starts at gun 0, so two steps reach gun 2.
    game.Tap(kGuns + "/NextButton");
    game.Tap(kGuns + "/NextButton");
    ASSERT_EQ(game.Shop()->Gunid, 2);
    // Taken from the loaded catalogue, so a new price does not break the test as long as 5000 gold
    // covers it. A price of 1200, for example, would have to leave 3800.
    const int price = game.Shop()->AllGuns[2].Price;
    EXPECT_TRUE(game.Shown(kGuns + "/BuyButton"));
    EXPECT_FALSE(game.Shown(kGuns + "/PlayButton"));
    EXPECT_EQ(game.Text(kGuns + "/BuyButton/PriceText"), "\t" + std::to_string(price));
    // Browsing moves the shop's Gunid to 2 while the stored id stays 0; buying is what brings the
    // two together.
    EXPECT_EQ(game.Stored("_Gun_id"), 0) << "a locked gun is only previewed";

    game.Tap(kGuns + "/BuyButton");
    // One tap has to do it all: take the gold, refresh the header, record ownership, equip the gun
    // and swap Buy for Play.
    EXPECT_EQ(game.Stored("_Gold"), 5000 - price);
    EXPECT_EQ(game.Text(kHeader + "/GoldText"), std::to_string(5000 - price));
    EXPECT_EQ(game.Stored("D_GunBtns_2"), 1);
    EXPECT_EQ(game.Stored("_Gun_id"), 2);
    EXPECT_FALSE(game.Shown(kGuns + "/BuyButton"));
    EXPECT_TRUE(game.Shown(kGuns + "/PlayButton"));

    game.Tap(kGuns + "/PlayButton");
    ASSERT_TRUE(game.Shown(kLevels));
    game.Tap(kLevels + "/PlayButton");
    ASSERT_TRUE(game.RunUntilMission());
    ASSERT_NE(game.MissionLoadout(), nullptr);
    EXPECT_EQ(game.MissionLoadout()->Gunid, 2);
}

// There is no gold, so gun 2 can reach the mission only through the trial.
TEST(MenuFlow, ATrialGunLastsExactlyOneMissionStart) {
    MenuGame game([](platform::KeyValueStore& prefs) { Installed(prefs, 1, 0); });
    ASSERT_NE(game.ads, nullptr);
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kMain + "/GunsButton");
    game.Tap(kGuns + "/NextButton");
    game.Tap(kGuns + "/NextButton");
    ASSERT_EQ(game.Shop()->Gunid, 2);
    ASSERT_TRUE(game.Shop()->AllGuns.size() > 2);
    EXPECT_EQ(game.Text(kGuns + "/BuyButton/VideoButton/Text"), "Try");

    game.Tap(kGuns + "/BuyButton/VideoButton");
    // Comparing the whole list also proves that the tap asked for one video and no more.
    ASSERT_EQ(game.ads->rewardedPlacements, std::vector<std::string>{"OnGunUnlockAndTry"});
    EXPECT_EQ(game.Stored("TryGun", 0), 0) << "nothing before the reward";
    // The test's ads hold the reward back until this call, which lets the line above look at the
    // state in between. The reward then starts the mission by itself, without the level list.
    ASSERT_TRUE(game.ads->Grant());
    ASSERT_TRUE(game.RunUntilMission());
    ASSERT_NE(game.MissionLoadout(), nullptr);
    EXPECT_EQ(game.MissionLoadout()->Gunid, 2);
    // Already cleared while the mission still carries gun 2; this is what limits the trial to a
    // single start.
    EXPECT_EQ(game.Stored("TryGun"), 0);
    EXPECT_EQ(game.Stored("D_GunBtns_2"), 0) << "a trial never owns the gun";

    // The next start of a mission carries the equipped gun again.
    const auto* lent = game.MissionLoadout();
    // Loads the loadout again within the same mission. The old pointer is only compared, never
    // dereferenced, to prove that a new loadout took its place. The stored gun was never changed,
    // so the new one carries gun 0.
    game::core::GameplayManager::Class(game.engine).instance->LoadController();
    game.engine.RunFrames(5);
    ASSERT_NE(game.MissionLoadout(), nullptr);
    ASSERT_NE(game.MissionLoadout(), lent);
    EXPECT_EQ(game.MissionLoadout()->Gunid, 0);
}

// The same trial through the game's own ads: no Grant() call here, the reward has to come from the
// video ending.
TEST(MenuFlow, ATryVideoServedByTheGamesOwnAdsLendsTheGunForTheNextMission) {
    MenuGame game([](platform::KeyValueStore& prefs) { Installed(prefs, 1, 0); },
                  /*realAds=*/true);
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.engine.RunFor(10.0);  // the networks load their videos
    game.Tap(kMain + "/GunsButton");
    game.Tap(kGuns + "/NextButton");
    game.Tap(kGuns + "/NextButton");
    game.Tap(kGuns + "/BuyButton/VideoButton");
    EXPECT_EQ(game.Stored("TryGun", 0), 0) << "nothing while the video plays";
    // The limit is raised to 60 because the video must finish before the mission can start.
    ASSERT_TRUE(game.RunUntilMission(60)) << "the video ends and its reward starts the mission";
    EXPECT_EQ(game.MissionLoadout()->Gunid, 2);
    EXPECT_EQ(game.Stored("TryGun"), 0);
    EXPECT_EQ(game.Stored("D_GunBtns_2"), 0);
}

}  // namespace
}  // namespace menu_test
