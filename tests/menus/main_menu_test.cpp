// The main menu's coordinator, the lobby camera, the settings panel and the level list, each on
// a small scene built in code.
#include <gtest/gtest.h>

#include "game/core/audio_manager.h"
#include "game/core/mission_ports.h"
#include "game/menus/camera_focus_scripts.h"
#include "game/menus/level_button.h"
#include "game/menus/level_selection_script.h"
#include "game/menus/menu_ports.h"
#include "game/menus/set_text_on_value.h"
#include "game/menus/settings_script.h"
#include "game/player/legacy_rotators.h"
#include "game/player/player_camera_rotation.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "shop_fixture.h"

namespace menu_test {
namespace {

using game::menus::CameraFocusScripts;
using game::menus::LevelButton;
using game::menus::LevelSelectionScript;
using game::menus::MainMenuManager_script;
using game::menus::Settings_Script;

// ---- the coordinator --------------------------------------------------------------------------

class RecordingOverlay : public game::core::AdsOverlayPort {
public:
    // Borrowed, not owned. It starts null, so a test must point it at a log before the ad call,
    // which writes through it unchecked.
    CallLog* log = nullptr;
    void GameEnd_Call_ShowAds() override {}
    void OnFreeGoldVideo() override { log->push_back("OnFreeGoldVideo"); }
};

// Counts how often it is enabled, since switching the component on is what plays the animation.
class CoinBurst : public game::menus::CoinAnimPort {
public:
    int plays = 0;
    void OnEnable() override { ++plays; }
};

class DailyCalendar : public game::menus::DailyRewardSystemPort {};

// A menu small enough to check by hand, built while the menu object is still inactive so that a
// test can set preferences and flags before the coordinator wakes. The engine from MenuWorld owns
// the objects; the raw pointers are shortcuts and are good for as long as nothing destroys their
// targets.
struct MenuScene : MenuWorld {
    MenuScene() {
        GameObject& o = Dormant("Menu");
        menu = &o.AddComponent<MainMenuManager_script>();
        main = &Dormant("Main");
        headerObj = &Dormant("Header");
        levels = &Dormant("Levels");
        // The main screen and the header begin visible and the level list hidden, so a test can
        // tell which of them the coordinator switched.
        for (auto* screen : {main, headerObj})
            screen->SetActive(true);
        menu->MainScreenObjs = RefTo(*main);
        menu->HeaderScreenObjs = RefTo(*headerObj);
        // After a mission these are turned on and the main screen off; the header is in the list,
        // which keeps it visible in both outcomes.
        menu->ScreenItemsToTurnOn = {RefTo(*levels), RefTo(*headerObj)};
        menu->ScreenItemsToTurnOff = {RefTo(*main)};
        menu->ThingsToOff = {RefTo(*main)};
        GameObject& textObject = Dormant("Gold");
        textObject.SetActive(true);
        gold = &textObject.AddComponent<platform::Text>();
        menu->GoldText = RefTo(*gold);
        for (int i = 0; i < 2; ++i) {
            GameObject& b = Dormant(fmt::format("Play{}", i));
            b.SetActive(true);
            playImages.push_back(&b.AddComponent<platform::Image>());
            menu->playBtns.push_back(RefTo(*playImages.back()));
        }
        menu->normalSprite = {"btn_play"};
        menu->testSprite = {"btn_play_test"};
        dialogue = &Dormant("Dialogue");
        menu->DailyRewardDialogue = RefTo(*dialogue);
        GameObject& calendarObject = Dormant("Calendar");
        calendarObject.SetActive(true);
        calendar = &calendarObject.AddComponent<DailyCalendar>();
        // Starts disabled so that OpenDailyRewardDialogue is seen to switch it on.
        calendar->SetEnabled(false);
        menu->dailyRewardSystem = RefTo(*calendar);
        menuObject = &o;
    }
    // Activates the menu and runs one frame. Whatever the coordinator should find at startup must
    // be set before this call.
    void Wake() {
        menuObject->SetActive(true);
        engine.Tick(1.0 / 60);
    }
    MainMenuManager_script* menu;
    GameObject *menuObject, *main, *headerObj, *levels, *dialogue;
    platform::Text* gold;
    std::vector<platform::Image*> playImages;
    DailyCalendar* calendar;
};

// Stored value and the screens it leads to: 1 opens the level list, while 0 and 2 open the main
// screen.
struct OpenCase {
    int missionToMenu;
    bool mainShown, levelsShown;
};

class OpensOn : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpensOn, TheMainScreenOrAfterAMissionTheLevelList) {
    MenuScene scene;
    // Marks this as a later start. A first start writes _Gold and MissionToMenu itself, which
    // would get in the way of the two values set below.
    scene.engine.prefs().SetInt("PrivacyPolicyAccept", 1);
    scene.engine.prefs().SetInt("MissionToMenu", GetParam().missionToMenu);
    scene.engine.prefs().SetInt("_Gold", 1234);
    scene.Wake();
    EXPECT_EQ(scene.main->activeSelf(), GetParam().mainShown);
    EXPECT_EQ(scene.levels->activeSelf(), GetParam().levelsShown);
    EXPECT_TRUE(scene.headerObj->activeSelf());
    EXPECT_EQ(scene.gold->text, "1234");
}

INSTANTIATE_TEST_SUITE_P(MissionToMenu, OpensOn,
                         ::testing::Values(OpenCase{0, true, false}, OpenCase{1, false, true},
                                           OpenCase{2, true, false}));

TEST(MainMenu, AFirstStartWritesEveryFirstRunValue) {
    MenuScene scene;
    scene.Wake();
    auto& p = scene.engine.prefs();
    EXPECT_EQ(p.GetInt("SS_MN", 0), 1);
    EXPECT_EQ(p.GetInt("PrivacyPolicyAccept", 0), 1);
    for (const char* key :
         {"_Music", "_Sound", "_Vibration", "D_OutfitBtns_0", "D_GunBtns_0", "D_BulletBtns_0"})
        EXPECT_EQ(p.GetInt(key, -1), 1) << key;
    // Reading with -1 as the default tells a stored 0 from a key that was never written.
    for (const char* key : {"_Outfit_id", "_Gun_id", "_Bullet_id", "_Gold", "MissionToMenu"})
        EXPECT_EQ(p.GetInt(key, -1), 0) << key;
    EXPECT_FLOAT_EQ(p.GetFloat("_Sensitivty", -1), 0.3f);
    // The instance is reached through the engine, so each test with its own engine sees its own
    // menu.
    EXPECT_EQ(MainMenuManager_script::Class(scene.engine).instance.get(), scene.menu);
}

TEST(MainMenu, ALaterStartLeavesCoinsAndItemsAlone) {
    MenuScene scene;
    auto& p = scene.engine.prefs();
    p.SetInt("PrivacyPolicyAccept", 1);
    p.SetInt("_Gold", 77);
    p.SetInt("_Gun_id", 3);
    // Music off is a player's choice that differs from the first-run value 1, so a repeated
    // first-run pass would show.
    p.SetInt("_Music", 0);
    scene.Wake();
    EXPECT_EQ(p.GetInt("_Gold", -1), 77);
    EXPECT_EQ(p.GetInt("_Gun_id", -1), 3);
    EXPECT_EQ(p.GetInt("_Music", -1), 0);
    EXPECT_EQ(p.GetInt("SS_MN", 0), 1) << "a missing level is repaired";
}

TEST(MainMenu, PlayButtonsShowTheTestArtworkWhenTheRemoteFlagSaysSo) {
    for (bool flag : {false, true}) {
        MenuScene scene;
        scene.facade->UpdateGameScreens = flag;
        scene.Wake();
        for (auto* image : scene.playImages)
            EXPECT_EQ(image->sprite.assetName, flag ? "btn_play_test" : "btn_play");
    }
}

TEST(MainMenu, TheDailyRewardDialogueEnablesTheCalendar) {
    MenuScene scene;
    scene.Wake();
    EXPECT_FALSE(scene.calendar->enabled());
    scene.menu->OpenDailyRewardDialogue();
    EXPECT_TRUE(scene.calendar->enabled());
    EXPECT_TRUE(scene.dialogue->activeSelf());
    EXPECT_FALSE(scene.main->activeSelf());
}

// ShowRewardedVideoBinding asks for the ad and takes the name of the animation;
// RewardedVideo_Process is the grant, which refreshes the coin text and plays the burst found
// under that name. An empty name leaves the burst out.
TEST(MainMenu, FreeCoinsGoThroughTheAdPlacementsAndOnlyTheGrantRefreshes) {
    MenuScene scene;
    GameObject& overlayObject = scene.engine.CreateObject("Overlay");
    overlayObject.AddComponent<RecordingOverlay>().log = &scene.calls;
    GameObject& burstObject = scene.Dormant("CoinBurst");
    burstObject.SetActive(true);
    auto& burst = burstObject.AddComponent<CoinBurst>();
    burst.SetEnabled(false);
    // Attaching the component to an active object may already have enabled it once; the count is
    // cleared so that it measures the menu alone.
    burst.plays = 0;
    scene.Wake();
    ASSERT_EQ(burst.plays, 0);

    // A button without an animation only refreshes the coin text.
    scene.menu->ShowRewardedVideoBinding("");
    scene.engine.prefs().SetInt("_Gold", 1000);  // the placement's grant
    scene.menu->RewardedVideo_Process();
    EXPECT_EQ(scene.gold->text, "1000");
    EXPECT_EQ(burst.plays, 0);

    scene.menu->ShowRewardedVideoBinding("CoinBurst");
    EXPECT_EQ(burst.plays, 0) << "nothing before the reward";
    scene.menu->RewardedVideo_Process();
    EXPECT_EQ(burst.plays, 1);
    // The name stays set after a grant, so a second one without a new request plays again.
    scene.menu->RewardedVideo_Process();
    EXPECT_EQ(burst.plays, 2) << "each grant plays the burst again";
    // Two requests were made; the three grants add no ad call.
    EXPECT_EQ(scene.Calls("OnFreeGoldVideo").size(), 2u);
}

TEST(MainMenu, TheChestPopupIsAskedForWhenTheChestFeatureIsOn) {
    // No field of the menu points at it, so the coordinator has to find it in the engine, and it
    // is created before Wake.
    class Chest : public game::core::ChestAndKeyPort {
    public:
        int checks = 0;
        bool CanSpawnTarget(int) override { return false; }
        void AddNewKey(platform::Transform&, platform::Camera*, int) override {}
        void CheckForPopupToShow() override { ++checks; }
        void InMainMenuActive(bool) override {}
    };
    MenuScene scene;
    auto& chest = scene.engine.CreateObject("Chest").AddComponent<Chest>();
    scene.Wake();
    EXPECT_EQ(chest.checks, 1);
}

// ---- the lobby camera -------------------------------------------------------------------------

struct CameraScene : MenuWorld {
    // Each framing is a pair of markers: where the camera goes and the point it looks at. The body
    // framing gets none, which AFramingWithoutMarkersDoesNotMove relies on.
    CameraScene() {
        GameObject& o = Dormant("Camera");
        camera = &o.AddComponent<CameraFocusScripts>();
        auto marker = [&](const char* name, platform::Vec3 at) {
            GameObject& m = engine.CreateObject(name);
            m.transform().SetPosition(at);
            return RefTo(m);
        };
        camera->NormalFoucs = marker("N", {0, 1.5f, -4});
        camera->NormalFoucsPoints = marker("NP", {0, 1, 0});
        camera->GunFoucs = marker("G", {1, 1.2f, -1});
        camera->GunFoucsPoints = marker("GP", {1, 1.2f, 0});
        camera->BulletFoucs = marker("B", {-1, 1, -1});
        camera->BulletFoucsPoints = marker("BP", {-1, 0.5f, 0});
        camera->LDelay = 3;
        object = &o;
    }
    platform::Vec3 position() const { return object->transform().position(); }
    CameraFocusScripts* camera;
    GameObject* object;
};

TEST(LobbyCamera, StartsOnTheNormalFramingAndSlowsAsItNears) {
    CameraScene scene;
    scene.object->SetActive(true);
    scene.engine.Tick(1.0 / 60);  // Start: the normal move begins with its first step
    // The camera begins at the origin, so its distance from there is the length of the first step;
    // above 0 it shows that moving begins in the activation frame.
    const float first = (scene.position() - platform::Vec3{0, 0, 0}).Length();
    scene.engine.RunFrames(20);
    const float early = (scene.position() - platform::Vec3{0, 1.5f, -4}).Length();
    scene.engine.RunFrames(20);
    const float later = (scene.position() - platform::Vec3{0, 1.5f, -4}).Length();
    EXPECT_GT(first, 0.f);
    EXPECT_LT(later, early);
    EXPECT_GT(early - later, 0.f);
    scene.engine.RunFor(3.0);
    EXPECT_NEAR((scene.position() - platform::Vec3{0, 1.5f, -4}).Length(), 0.f, 1e-3f);
}

TEST(LobbyCamera, OverlappingMovesBothRunAndTheBulletMoveEndsUpright) {
    CameraScene scene;
    scene.object->SetActive(true);
    scene.engine.RunFor(3.0);
    scene.camera->ChangeToGun();
    scene.engine.RunFrames(30);
    scene.camera->ChangeToBullet();
    scene.engine.RunFor(3.0);
    // Both ran to their end on the same camera; the bullet move ended last and reset the turn.
    const platform::Quat r = scene.object->transform().rotation();
    // w of 1 with x, y and z at 0 is the identity rotation, so the turn toward the bullet's look
    // point is gone.
    EXPECT_NEAR(r.w, 1.f, 1e-5f);
    EXPECT_NEAR(std::abs(r.x) + std::abs(r.y) + std::abs(r.z), 0.f, 1e-5f);
    EXPECT_NEAR(scene.position().x, -1.f, 0.05f);
}

TEST(LobbyCamera, AFramingWithoutMarkersDoesNotMove) {
    CameraScene scene;
    scene.object->SetActive(true);
    scene.engine.RunFor(3.0);
    // The camera has settled before this sample, so any movement afterwards would come from
    // ChangeToBody.
    const platform::Vec3 before = scene.position();
    scene.camera->ChangeToBody();
    scene.engine.RunFor(1.0);
    EXPECT_NEAR((scene.position() - before).Length(), 0.f, 1e-6f);
}

// ---- settings ---------------------------------------------------------------------------------

struct SettingsScene : MenuWorld {
    // The audio manager gets one music entry at index 0 and one sound entry at index 1; ToggleCase
    // and Volume use these positions.
    SettingsScene() {
        GameObject& audioObject = Dormant("Audio");
        audio = &audioObject.AddComponent<game::core::Audio_Manager>();
        audio->Audios.push_back({});
        audio->Audios.back().name = "MenuBG";
        audio->Audios.back().AudioType = game::core::TypeOfAudio::Music;
        audio->Audios.push_back({});
        audio->Audios.back().name = "ScreenChange";
        audio->Audios.back().AudioType = game::core::TypeOfAudio::Sound;
        GameObject& o = Dormant("Settings");
        settings = &o.AddComponent<Settings_Script>();
        settings->OnImg = {"on"};
        settings->OffImg = {"off"};
        for (auto [field, name] : {std::pair{&settings->BtnMusic, "Music"},
                                   {&settings->BtnSound, "Sound"},
                                   {&settings->BtnVibration, "Vibration"}}) {
            GameObject& b = Dormant(name, &o);
            b.SetActive(true);
            b.AddComponent<platform::Image>();
            *field = RefTo(b.AddComponent<platform::Button>());
        }
        GameObject& s = Dormant("Slider", &o);
        s.SetActive(true);
        slider = &s.AddComponent<platform::Slider>();
        settings->SliderSessitivty = RefTo(*slider);
        object = &o;
        // Activated after its entries are filled in, so the manager wakes with both. The settings
        // object stays inactive until Wake, which leaves the test time to store preferences.
        audioObject.SetActive(true);
    }
    void Wake() {
        object->SetActive(true);
        engine.Tick(1.0 / 60);
    }
    // Needs a button that still has its Image; the pointer is followed unchecked.
    std::string Look(platform::Ref<platform::Button>& b) {
        return b->GetComponent<platform::Image>()->sprite.assetName;
    }
    float Volume(int entry) { return audio->Audios[entry].source->volume; }

    game::core::Audio_Manager* audio;
    Settings_Script* settings;
    platform::Slider* slider;
    GameObject* object;
};

// Pointers to members let one test body cover three settings, whose key, handler and button must
// belong together in each row.
struct ToggleCase {
    const char* key;
    void (Settings_Script::*toggle)();
    platform::Ref<platform::Button> Settings_Script::*button;
    int musicVolumeEntry;  // the audio entry the key mutes, -1 for none
};

class SettingsToggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(SettingsToggle, FlipsTheStoredKeyTheLookAndWhatTheKeyGoverns) {
    const ToggleCase c = GetParam();
    SettingsScene scene;
    auto& p = scene.engine.prefs();
    // All three start on; a missing key reads as off, and the first toggle would then switch on
    // instead.
    for (const char* key : {"_Music", "_Sound", "_Vibration"})
        p.SetInt(key, 1);
    scene.Wake();
    EXPECT_EQ(scene.Look(scene.settings->*c.button), "on");
    (scene.settings->*c.toggle)();
    EXPECT_EQ(p.GetInt(c.key, -1), 0);
    EXPECT_EQ(scene.Look(scene.settings->*c.button), "off");
    if (c.musicVolumeEntry >= 0) {
        EXPECT_EQ(scene.Volume(c.musicVolumeEntry), 0.f);
        // 1 - entry picks the other of the two entries: 0 gives 1 and 1 gives 0.
        EXPECT_GT(scene.Volume(1 - c.musicVolumeEntry), 0.f) << "the other kind plays on";
    }
    (scene.settings->*c.toggle)();
    EXPECT_EQ(p.GetInt(c.key, -1), 1);
    EXPECT_EQ(scene.Look(scene.settings->*c.button), "on");
    if (c.musicVolumeEntry >= 0) EXPECT_GT(scene.Volume(c.musicVolumeEntry), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsToggle,
                         ::testing::Values(ToggleCase{"_Music", &Settings_Script::OnBtnMusic,
                                                      &Settings_Script::BtnMusic, 0},
                                           ToggleCase{"_Sound", &Settings_Script::OnBtnSound,
                                                      &Settings_Script::BtnSound, 1},
                                           ToggleCase{"_Vibration",
                                                      &Settings_Script::OnBtnVibration,
                                                      &Settings_Script::BtnVibration, -1}));

TEST(Settings, AMissingKeyReadsOffAndAButtonWithoutAnImageStillToggles) {
    SettingsScene scene;
    scene.settings->BtnSound->GetComponent<platform::Image>()->sprite = {"mine"};
    // From here on Look would follow a null image for BtnSound, so the test checks the stored key
    // instead.
    scene.engine.Destroy(*scene.settings->BtnSound->GetComponent<platform::Image>());
    scene.Wake();
    EXPECT_EQ(scene.Look(scene.settings->BtnMusic), "off");
    scene.settings->OnBtnSound();
    // The missing key counted as off, so one toggle stores 1.
    EXPECT_EQ(scene.engine.prefs().GetInt("_Sound", -1), 1);
}

// stored is the value handed to the slider's handler; slider and storedAfter are what the slider
// shows and the preference holds afterwards.
struct SensitivityCase {
    float stored;
    float slider;
    float storedAfter;
};

class Sensitivity : public ::testing::TestWithParam<SensitivityCase> {};

TEST_P(Sensitivity, AtOrBelowTheMinimumIsStoredAsTheMinimum) {
    SettingsScene scene;
    // Starts from a value that is in none of the cases, so the result must come from the handler.
    scene.engine.prefs().SetFloat("_Sensitivty", 0.5f);
    scene.Wake();
    scene.settings->OnSliderSessitivty(GetParam().stored);
    EXPECT_FLOAT_EQ(scene.engine.prefs().GetFloat("_Sensitivty", -1), GetParam().storedAfter);
    EXPECT_FLOAT_EQ(scene.slider->value(), GetParam().slider);
}

// 0.2 is the minimum: 0.1 and 0 are raised to it, 0.2 itself is kept, and 0.7 passes through.
INSTANTIATE_TEST_SUITE_P(Values, Sensitivity,
                         ::testing::Values(SensitivityCase{0.2f, 0.2f, 0.2f},
                                           SensitivityCase{0.1f, 0.2f, 0.2f},
                                           SensitivityCase{0.f, 0.2f, 0.2f},
                                           SensitivityCase{0.7f, 0.7f, 0.7f}));

TEST(Settings, TheFirstActivationRaisesALowStoredSensitivity) {
    SettingsScene scene;
    scene.Wake();
    // No preference was stored; waking the panel writes the minimum and moves the slider to it.
    EXPECT_FLOAT_EQ(scene.engine.prefs().GetFloat("_Sensitivty", -1), 0.2f);
    EXPECT_FLOAT_EQ(scene.slider->value(), 0.2f);
}

TEST(Settings, TheSensitivityReachesTheRotatorsAndTheAimView) {
    SettingsScene scene;
    GameObject& rig = scene.engine.CreateObject("Rig");
    auto& yaw = rig.AddComponent<game::player::playerrotate>();
    auto& pitch = rig.AddComponent<game::player::camerarotate>();
    auto& aim = rig.AddComponent<game::player::PlayerCameraRotation>();
    // The two rotators are wired to the panel; aim is not, and takes the value from the
    // preferences on its next frame.
    scene.settings->GunCameraRotate = RefTo(pitch);
    scene.settings->GunCameraPlayerRotate = RefTo(yaw);
    scene.engine.prefs().SetFloat("_Sensitivty", 0.6f);
    scene.Wake();
    EXPECT_FLOAT_EQ(yaw.sensitivityX, 0.6f);
    EXPECT_FLOAT_EQ(pitch.sensitivityY, 0.6f);
    scene.slider->SetValue(0.9f);  // as the player drags it
    scene.settings->OnSliderSessitivty(scene.slider->value());
    EXPECT_FLOAT_EQ(yaw.sensitivityX, 0.9f);
    EXPECT_FLOAT_EQ(pitch.sensitivityY, 0.9f);
    scene.engine.RunFrames(1);
    EXPECT_FLOAT_EQ(aim.turnSpeed, 0.9f) << "the aim view turns at the stored sensitivity";
}

TEST(Settings, ResumeRestoresTheTimeScaleAndTheSliderTextFollows) {
    SettingsScene scene;
    scene.Wake();
    scene.engine.time().SetTimeScale(0);
    scene.settings->ResumeButton();
    EXPECT_EQ(scene.engine.time().timeScale(), 1.f);

    GameObject& label = scene.engine.CreateObject("Label");
    auto& text = label.AddComponent<platform::Text>();
    auto& setter = label.AddComponent<game::menus::SetTextOnValue>();
    setter.SetTextOnValueFunction(0.35f);
    // 0.35f is not exactly 0.35, so the text must be a rounded or shortest form rather than the
    // full digits; the setter finds the Text on its own object.
    EXPECT_EQ(text.text, "0.35");
}

// ---- the level list ---------------------------------------------------------------------------

struct LevelScene : MenuWorld {
    // A negative stored leaves SS_MN unset. Flag and preference go in before the object is
    // activated, because the list is made during activation and the first frame; the tick at the
    // end means a test finds the buttons in place.
    explicit LevelScene(int stored, bool newLevels = false) {
        facade->newLevels = newLevels;
        if (stored >= 0) engine.prefs().SetInt("SS_MN", stored);
        GameObject& o = Dormant("Levels");
        list = &o.AddComponent<LevelSelectionScript>();
        list->SelectedSprite = {"current"};
        list->UnlockedSprite = {"passed"};
        list->LockedSprite = {"locked"};
        GameObject& grid = Dormant("Grid", &o);
        grid.SetActive(true);
        list->LevelButtonParent = RefTo(grid.AddComponent<platform::RectTransform>());
        list->levelButton = {"LevelButton"};  // the shipped template
        list->gameAnalyticsHandler = RefTo(*analytics);
        object = &o;
        object->SetActive(true);
        engine.Tick(1.0 / 60);
    }
    /// The level numbers of the made buttons, in making order.
    std::vector<int> Levels() const {
        // std::stoi reads base 10, so the padded text 09 gives 9; text that is not a number would
        // throw and fail the test.
        std::vector<int> out;
        for (auto& b : list->allLevelButtons)
            out.push_back(std::stoi(b->LevelNoText->text));
        return out;
    }
    // Throws when the list has no such level, as for one below the current row.
    LevelButton& ButtonOf(int level) {
        for (auto& b : list->allLevelButtons)
            if (std::stoi(b->LevelNoText->text) == level) return *b;
        throw std::runtime_error("no button");
    }
    LevelSelectionScript* list;
    GameObject* object;
};

struct ListCase {
    int stored;
    bool newLevels;
    int total;
    int highest, lowest;
};

class LevelList : public ::testing::TestWithParam<ListCase> {};

TEST_P(LevelList, RunsFromTheHighestLevelDownToTheRowOfTheCurrentOne) {
    const ListCase c = GetParam();
    LevelScene scene(c.stored, c.newLevels);
    EXPECT_EQ(scene.list->TotalLevels, c.total);
    const auto levels = scene.Levels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), c.highest);
    EXPECT_EQ(levels.back(), c.lowest);
    EXPECT_EQ(levels.size(), static_cast<size_t>(c.highest - c.lowest + 1));
    EXPECT_EQ(levels.size() % 2, 0u) << "whole rows of two";
}

// The base is 40 levels, or 60 with newLevels. Near the end the expected total is the stored level
// plus 20, made even: 30 gives 50, and 35 gives 55, then 56; 29 still keeps 40. The lowest is the
// odd number of the current row, so 36 starts at 35. In the last case plus 20 would pass the
// largest int, and the total stays at 2147483646, the largest even one.
INSTANTIATE_TEST_SUITE_P(
    StoredLevels, LevelList,
    ::testing::Values(ListCase{1, false, 40, 40, 1}, ListCase{0, false, 40, 40, 1},
                      ListCase{35, false, 56, 56, 35}, ListCase{36, false, 56, 56, 35},
                      ListCase{29, false, 40, 40, 29}, ListCase{30, false, 50, 50, 29},
                      ListCase{1, true, 60, 60, 1}, ListCase{55, true, 76, 76, 55},
                      ListCase{2147483640, false, 2147483646, 2147483646, 2147483639}));

// selected is true for passed levels as well as for the current one; the sprite is what sets those
// two apart.
struct StateCase {
    int level;
    const char* sprite;
    bool lock, selected;
};

class LevelButtonState : public ::testing::TestWithParam<StateCase> {};

TEST_P(LevelButtonState, CurrentPassedAndLockedLevelsLookApart) {
    // With level 10 current the list ends at 9, the other half of its row, so 9 is the lowest
    // level ButtonOf can find.
    LevelScene scene(10);
    LevelButton& b = scene.ButtonOf(GetParam().level);
    EXPECT_EQ(b.LevelImage->sprite.assetName, GetParam().sprite);
    EXPECT_EQ(b.LockImage->activeSelf(), GetParam().lock);
    EXPECT_EQ(b.SelectedImage->activeSelf(), GetParam().selected);
    const bool locked = GetParam().level > 10;
    // Compared both ways: a locked level must use the button's LockedColor and an open one must
    // not.
    EXPECT_EQ(b.LevelNoText->color == b.LockedColor, locked);
}

INSTANTIATE_TEST_SUITE_P(AroundLevelTen, LevelButtonState,
                         ::testing::Values(StateCase{10, "current", false, true},
                                           StateCase{9, "passed", false, true},
                                           StateCase{11, "locked", true, false},
                                           StateCase{40, "locked", true, false}));

TEST(LevelList, NumbersHaveAtLeastTwoDigitsAndCopiesAreNamedByLevel) {
    LevelScene scene(9);
    EXPECT_EQ(scene.ButtonOf(9).LevelNoText->text, "09");
    EXPECT_EQ(scene.ButtonOf(10).LevelNoText->text, "10");
    // The object's name uses the plain number, without the zero shown on the button.
    EXPECT_EQ(scene.ButtonOf(9).gameObject().name(), "LevelButton (9)");
}

TEST(LevelList, PlayStartsTheCurrentLevelOnceAndTheSkipNeedsTheRemoteFlag) {
    LevelScene scene(4);
    scene.list->CheckSkipLevelSelectionScreen();
    EXPECT_TRUE(scene.Calls("LevelActions").empty()) << "the flag is off: the list shows";
    scene.facade->RemoveLevelSelection = true;
    // This skip starts the level, and OnPlayBtn right after it adds no second start: the log must
    // equal a single entry.
    scene.list->CheckSkipLevelSelectionScreen();
    scene.list->OnPlayBtn();
    EXPECT_EQ(scene.Calls("LevelActions"),
              std::vector<std::string>{"LevelActions LevelScreen,PlayButton"});
}

}  // namespace
}  // namespace menu_test
