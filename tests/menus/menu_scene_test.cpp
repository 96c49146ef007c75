// The main-menu scene as shipped: every screen reached by touches and left again, the lobby
// camera following the shop screens, the settings panel, and the try-pack offer of the mission
// scene on the loader's offer levels only.
#include "game/core/audio_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/menus/camera_focus_scripts.h"
#include "game/menus/level_selection_script.h"
#include "game/menus/try_weapon_and_bullet_script.h"
#include "menu_game.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"

namespace menu_test {
namespace {

// Scene 0 is what MenuGame loads first. The main menu has build index 1, and each test waits for
// it before touching a control.
constexpr int kMainMenu = 1;

struct TransitionCase {
    // Also becomes the suffix of the generated test's name, so it must be unique among the rows
    // and use only letters, digits and underscores.
    const char* name;
    std::string open;    // the button that opens the screen, on the main screen or header
    std::string screen;  // the screen it shows
    // False where the main screen has to stay visible behind what was opened, as with the settings
    // panel.
    bool hidesMain;
    std::string close;   // the button that leaves it again
    const char* marker;  // the lobby camera's framing while it is open, or nullptr
};

// One row runs as one test with a new MenuGame, so no screen, camera position or stored key
// carries over from one row to the next.
class ScreenTransition : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(ScreenTransition, OpensByTouchAndLeavesBackToTheMainScreen) {
    const TransitionCase& c = GetParam();
    MenuGame game([](platform::KeyValueStore& prefs) { Installed(prefs, 4, 0); });
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    ASSERT_TRUE(game.Shown(kMain));
    game.Tap(c.open);
    EXPECT_TRUE(game.Shown(c.screen));
    EXPECT_EQ(game.Shown(kMain), !c.hidesMain);
    if (c.marker) {
        // Three seconds of game time give the camera room to reach its marker before it is
        // measured. Only the position is compared, within 0.01 units; the rotation is not checked.
        game.engine.RunFor(3.0);
        platform::GameObject* camera = game.engine.Find("LobbyCamera");
        platform::GameObject* marker =
            game.engine.FindByPath(std::string("CameraFocus/") + c.marker);
        ASSERT_TRUE(camera && marker);
        EXPECT_LT((camera->transform().position() - marker->transform().position()).Length(),
                  0.01f);
    }
    game.Tap(c.close);
    EXPECT_FALSE(game.Shown(c.screen));
    EXPECT_TRUE(game.Shown(kMain));
    // The way back is measured only for the screens that name a marker. For the others the test
    // makes no statement about the camera.
    if (c.marker) {
        game.engine.RunFor(3.0);
        platform::GameObject* camera = game.engine.Find("LobbyCamera");
        platform::GameObject* normal = game.engine.FindByPath("CameraFocus/NormalFoucs");
        EXPECT_LT((camera->transform().position() - normal->transform().position()).Length(),
                  0.01f);
    }
}

// Each screen's close button lies under the path of that screen, so the tap that leaves it can
// only succeed while the screen is there. The lambda below turns the row's name into the test
// name.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenTransition,
    ::testing::Values(TransitionCase{"Levels", kMain + "/PlayButton", kLevels, true,
                                     kLevels + "/BackButton", nullptr},
                      TransitionCase{"Outfits", kMain + "/OutfitsButton", kOutfits, true,
                                     kOutfits + "/BackButton", "BodyFoucs"},
                      TransitionCase{"Guns", kMain + "/GunsButton", kGuns, true,
                                     kGuns + "/BackButton", "GunFoucs"},
                      TransitionCase{"Bullets", kMain + "/BulletsButton", kBullets, true,
                                     kBullets + "/BackButton", "BulletFoucs"},
                      TransitionCase{"Settings", kHeader + "/SettingsButton", kSettings, false,
                                     kSettings + "/Panel/CloseButton", nullptr},
                      TransitionCase{"DailyReward", kMain + "/DailyRewardButton",
                                     "MenuCanvas/DailyRewardDialogue", true,
                                     "MenuCanvas/DailyRewardDialogue/Panel/CloseButton", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts with no keys written by the test, so the values found later were stored by the touches
// and slider moves made here.
TEST(MenuScene, TheSettingsPanelShowsAndStoresTheSettings) {
    MenuGame game;
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kHeader + "/SettingsButton");
    const std::string box = kSettings + "/Panel";
    auto* audio = game::core::Audio_Manager::Class(game.engine).instance.get();
    ASSERT_NE(audio, nullptr);
    // Checked before the tap so that the zero volume afterwards is known to come from the music
    // button and not from a source that was silent all along.
    EXPECT_GT(audio->FindEntry("MenuBG")->source->volume, 0.f);
    game.Tap(box + "/MusicButton");
    EXPECT_EQ(game.Stored("_Music"), 0);
    EXPECT_EQ(audio->FindEntry("MenuBG")->source->volume, 0.f) << "the menu music is muted";
    EXPECT_GT(audio->FindEntry("ScreenChange")->source->volume, 0.f) << "sounds play on";
    game.Tap(box + "/VibrationButton");
    EXPECT_EQ(game.Stored("_Vibration"), 0);
    // Asking for 0.1 has to end as 0.2 in both the store and the label, while 0.75 further down
    // passes unchanged. The low end is therefore held at 0.2, and the label must show the value
    // that was kept, not the one asked for.
    ASSERT_TRUE(UiDriver::SetSlider(game.engine, box + "/SensitivitySlider", 0.1f));
    EXPECT_FLOAT_EQ(game.engine.prefs().GetFloat("_Sensitivty", -1), 0.2f);
    EXPECT_EQ(game.Text(box + "/Value"), "0.2");
    ASSERT_TRUE(UiDriver::SetSlider(game.engine, box + "/SensitivitySlider", 0.75f));
    EXPECT_FLOAT_EQ(game.engine.prefs().GetFloat("_Sensitivty", -1), 0.75f);
    EXPECT_EQ(game.Text(box + "/Value"), "0.75");
}

TEST(MenuScene, TheLevelListOpensScrolledToTheCurrentLevel) {
    MenuGame game;
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kMain + "/PlayButton");
    auto* list = game.engine.FindObjectOfType<game::menus::LevelSelectionScript>();
    ASSERT_NE(list, nullptr);
    platform::ScrollRect* scroll = list->scrollRect.get();
    ASSERT_NE(scroll, nullptr);
    // A list that fits its view has nothing to scroll, and the position checked next would then
    // prove little. The height is required first for that reason.
    EXPECT_GT(scroll->content->size().y, 1000.f) << "the list is longer than its view";
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.f, 1e-4f) << "at the bottom, where level 1 is";
}

TEST(MenuScene, EveryShopListHoldsOneButtonPerCatalogueItem) {
    MenuGame game;
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    auto* shop = game.Shop();
    ASSERT_NE(shop, nullptr);
    // The minimum sizes let the catalogue grow without a change here, while the equalities below
    // must hold for whatever size it has, since item and button belong together by index.
    EXPECT_GE(shop->AllOutfits.size(), 6u);
    EXPECT_GE(shop->AllGuns.size(), 8u);
    EXPECT_GE(shop->AllBullets.size(), 5u);
    EXPECT_EQ(shop->AllOutfitBtns.size(), shop->AllOutfits.size());
    EXPECT_EQ(shop->AllGunBtns.size(), shop->AllGuns.size());
    EXPECT_EQ(shop->AllBulletBtns.size(), shop->AllBullets.size());
    EXPECT_EQ(shop->ScopeSprites.size(), shop->AllGuns.size());
    // Starts at 1 because each gun is compared with the one before it. Two guns at the same price
    // fail as well, so the order has to be strictly rising.
    for (size_t i = 1; i < shop->AllGuns.size(); ++i)
        EXPECT_GT(shop->AllGuns[i].Price, shop->AllGuns[i - 1].Price) << i;
}

// ---- the try pack on the loader's offer levels ------------------------------------------------

struct OfferCase {
    // Written to the store as the current level before the first scene runs. The two taps pick no
    // level themselves, so the mission that starts follows from this key.
    int level;
    bool offered;
};

class TryPackOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(TryPackOffer, ShowsOnlyOnTheLoadersOfferLevels) {
    MenuGame game([&](platform::KeyValueStore& prefs) { Installed(prefs, GetParam().level, 0); });
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kMain + "/PlayButton");
    game.Tap(kLevels + "/PlayButton");
    ASSERT_TRUE(game.RunUntilMission());
    EXPECT_EQ(game.Shown("MissionCanvas/InGameTryPacks"), GetParam().offered);
}

// The rows cover both outcomes: levels 2, 5 and 8 show the offer, levels 1, 3 and 4 do not. Levels
// 6 and 7 are not exercised.
INSTANTIATE_TEST_SUITE_P(Levels, TryPackOffer,
                         ::testing::Values(OfferCase{1, false}, OfferCase{2, true},
                                           OfferCase{3, false}, OfferCase{4, false},
                                           OfferCase{5, true}, OfferCase{8, true}));

TEST(TryPack, AClaimedPackRestartsTheMissionWithItsGunAndBulletForOneStart) {
    MenuGame game([](platform::KeyValueStore& prefs) { Installed(prefs, 2, 0); });
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kMain + "/PlayButton");
    game.Tap(kLevels + "/PlayButton");
    ASSERT_TRUE(game.RunUntilMission());
    auto* popup = game.engine.FindObjectOfType<game::menus::TryWeaponAndBulletScript>();
    ASSERT_NE(popup, nullptr);
    // Copied by value, because claiming restarts the mission and the popup that owns the list may
    // be gone when the loadout is compared with it.
    const game::menus::PackData pack = popup->PackDatas.at(popup->CurrentPackIT);
    // Kept only to compare addresses after the restart; it must not be dereferenced from then on.
    const auto* before = game.MissionLoadout();

    game.Tap("MissionCanvas/InGameTryPacks/Panel/ClaimButton");
    ASSERT_EQ(game.ads->rewardedPlacements.back(), "OnMissionStartTryPack");
    ASSERT_TRUE(game.ads->Grant());
    // Until the restart takes hold, the old mission still counts as loaded and RunUntilMission
    // could return at once. These frames let the old one go first.
    game.engine.RunFrames(3);
    ASSERT_TRUE(game.RunUntilMission());
    ASSERT_NE(game.MissionLoadout(), before) << "the mission started again";
    EXPECT_EQ(game.MissionLoadout()->Gunid, pack.GunID);
    EXPECT_EQ(game.MissionLoadout()->Bulletid, pack.BulletID);
    // Stored() falls back to -100 for a missing key, so zero here means that the key was really
    // written back after the trial was used.
    EXPECT_EQ(game.Stored("TryGun"), 0);
    EXPECT_EQ(game.Stored("TryBullet"), 0);
    EXPECT_EQ(game.Stored("SS_MN"), 2) << "the same level";
}

TEST(TryPack, DecliningClosesThePopupAndReleasesTheFirstMove) {
    MenuGame game([](platform::KeyValueStore& prefs) { Installed(prefs, 2, 0); });
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    game.Tap(kMain + "/PlayButton");
    game.Tap(kLevels + "/PlayButton");
    ASSERT_TRUE(game.RunUntilMission());
    // Looked up while the pack is on show, because the pointer is needed after the decline to see
    // that the display has gone along with the popup.
    platform::GameObject* display = game.engine.Find("TryPackDisplay");
    ASSERT_NE(display, nullptr) << "the pack is on show with the popup";
    game.Tap("MissionCanvas/InGameTryPacks/Panel/NoThanksButton");
    EXPECT_FALSE(game.Shown("MissionCanvas/InGameTryPacks"));
    EXPECT_FALSE(display->activeInHierarchy());
    // The fallback is 0 here, so a key that was never written passes just as one that holds zero.
    EXPECT_EQ(game.Stored("TryGun", 0), 0);
    EXPECT_TRUE(game.ads->rewardedPlacements.empty());
}

}  // namespace
}  // namespace menu_test
