// strings_script.h: the game's shared string constants: stored keys, object tags, input and
// animator names, sound names, ad placements and fixed UI texts.
//
// Every value is binding (other code, the scene files and the stored data use the same texts), so
// they live here once and callers never spell them again. string_view constants cost nothing and
// compare directly with std::string; build indexed keys with IndexedKey (stored_key.h).
#pragma once

#include <string_view>

namespace game::core {

// Holds the shared texts as compile-time constants, grouped by use: text pieces, ad placements,
// sounds, tags, input, animator names and stored keys. Comparisons are exact, so case, spaces and
// odd spellings are part of each value. Changing a stored key's text makes the value saved under
// the old one unreachable, and readers then get their default. Some values are whole texts, others
// are prefixes that need an index or number after them.
struct StringsScript {
    // Only a scope for constants: no object can be made. The constexpr members are implicitly
    // inline, so no source file has to define them.
    StringsScript() = delete;

    // General texts.
    static constexpr std::string_view Gernal_Empty = "";
    static constexpr std::string_view Gernal_Collon = ":";
    static constexpr std::string_view Gernal_Slash = "/";
    static constexpr std::string_view Gernal_0 = "0";
    static constexpr std::string_view Gernal_00 = "00";
    // The trailing space is part of the text: followed by "5" it reads "X 5".
    static constexpr std::string_view Gernal_X_ = "X ";
    // Opens with a space, so "Try", this, "2" and the end bracket join to "Try (2)".
    static constexpr std::string_view Gernal__StartBracket = " (";
    static constexpr std::string_view Gernal_EndBracket = ")";
    // Rich-text markup: the tags show as plain characters where the text component does not parse
    // them.
    static constexpr std::string_view Genral_Font_s10_x = "<size=10>x</size>";

    // Rewarded-video placements.
    static constexpr std::string_view ShowReward_OnMissionStartTryPack = "OnMissionStartTryPack";
    static constexpr std::string_view ShowReward_OnVictoryTryPack = "OnVictoryTryPack";
    static constexpr std::string_view ShowReward_OnGunUnlockAndTry = "OnGunUnlockAndTry";
    static constexpr std::string_view ShowReward_OnOutfitUnlockAndTry = "OnOutfitUnlockAndTry";
    static constexpr std::string_view ShowReward_OnBulletUnlockAndTry = "OnBulletUnlockAndTry";
    // A different placement from "MoreBullets" below; the two must not be swapped or merged.
    static constexpr std::string_view ShowReward_MoreBulletsMenu = "MoreBulletsMenu";
    static constexpr std::string_view ShowReward_VictoryRewardMultiplier =
        "VictoryRewardMultiplier";
    static constexpr std::string_view ShowReward_OnDefeatSkipBtn = "OnDefeatSkipBtn";
    static constexpr std::string_view ShowReward_OnRevive = "OnRevive";
    static constexpr std::string_view ShowReward_OnFreeGoldVideo = "OnFreeGoldVideo";
    static constexpr std::string_view ShowReward_OnCoinPack = "OnCoinPack";
    static constexpr std::string_view ShowReward_MoreBullets = "MoreBullets";

    // Interstitial placements.
    static constexpr std::string_view ShowAdsonGameover = "ShowAdsonGameover";
    static constexpr std::string_view GameEnd_Call_ShowAds = "GameEnd_Call_ShowAds";
    static constexpr std::string_view PauseBtn_Call_ShowAds = "PauseBtn_Call_ShowAds";
    static constexpr std::string_view PauseHome_Call_ShowAds = "PauseHome_Call_ShowAds";
    // Also the ending of the three texts above, so a placement must be compared whole, not by its
    // ending.
    static constexpr std::string_view Call_ShowAds = "Call_ShowAds";

    // UI texts.
    static constexpr std::string_view Ui_Claim_Now = "Claim Now";
    static constexpr std::string_view Ui_All_Days_Rewards_Given = "All Days Rewards Given";
    static constexpr std::string_view Ui_Daily_Reward = "Daily Reward";
    static constexpr std::string_view Ui_Try = "Try";
    // Ends in two spaces, so an appended "3" is already set apart.
    static constexpr std::string_view Ui_Unlock_This_Item__ = "Unlock This Item  ";
    // Starts with a space so that a count can be put straight before it: "3" gives "3 Videos".
    static constexpr std::string_view Ui__Videos = " Videos";

    // Sound names: entries of the scene's Audio_Manager.
    static constexpr std::string_view Audio_Helicopter = "Helicopter";
    static constexpr std::string_view Audio_EnemyHitSound = "EnemyHitSound";
    static constexpr std::string_view Audio_BlastSound = "BlastSound";
    static constexpr std::string_view Audio_EnemyFiring = "EnemyFiring";
    static constexpr std::string_view Audio_GunFire = "GunFire";
    static constexpr std::string_view Audio_ScopeZoom = "ScopeZoom";
    static constexpr std::string_view Audio_HeadShot = "HeadShot";
    static constexpr std::string_view Audio_CoinInBank = "CoinInBank";
    static constexpr std::string_view Audio_CoinCount = "CoinCount";
    static constexpr std::string_view Audio_ScreenChange = "ScreenChange";
    static constexpr std::string_view Audio_PlayerMoveVoice = "PlayerMoveVoice";
    // The three variants count from 1, so an index from 0 needs one added before it is appended.
    static constexpr std::string_view Audio_SlowMoBulletSound1 = "SlowMoBulletSound1";
    static constexpr std::string_view Audio_SlowMoBulletSound2 = "SlowMoBulletSound2";
    static constexpr std::string_view Audio_SlowMoBulletSound3 = "SlowMoBulletSound3";
    static constexpr std::string_view Audio_MissionBG = "MissionBG";
    static constexpr std::string_view Audio_MissionSV = "MissionSV";
    static constexpr std::string_view Audio_MissionWBG = "MissionWBG";
    static constexpr std::string_view Audio_MissionWSFX = "MissionWSFX";
    static constexpr std::string_view Audio_MissionWV = "MissionWV";
    static constexpr std::string_view Audio_MissionLBG = "MissionLBG";
    static constexpr std::string_view Audio_MissionLSFX = "MissionLSFX";
    static constexpr std::string_view Audio_MissionLV = "MissionLV";

    // Object tags; the firing system dispatches on them.
    static constexpr std::string_view Tag_Untagged = "Untagged";
    // Tags are tested only after the chest target, which is found by its component and so has no
    // tag here.
    static constexpr std::string_view Tag_Explosive = "Explosive";
    // The spelling must match the tag on the scene's supports; a corrected one would match
    // nothing. The heavy object is the support's first child, not the tagged object itself.
    static constexpr std::string_view Tag_Intreactable = "Intreactable";
    static constexpr std::string_view Tag_Hostage = "Hostage";
    // Also the beginning of "EnemyHead", so a prefix test would take a head for a body.
    static constexpr std::string_view Tag_Enemy = "Enemy";
    static constexpr std::string_view Tag_EnemyHead = "EnemyHead";
    static constexpr std::string_view Tag_Player = "Player";

    // Touch-input axes and button.
    static constexpr std::string_view Input_Mouse_Y = "Mouse Y";
    static constexpr std::string_view Input_Mouse_X = "Mouse X";
    static constexpr std::string_view Input_Fire1 = "Fire1";

    // Animator parameters and states.
    static constexpr std::string_view Anim_Intro = "Intro";
    static constexpr std::string_view Anim_Outer = "Outer";
    static constexpr std::string_view Anim_IsDead = "IsDead";
    static constexpr std::string_view Anim_Dead = "Dead";
    static constexpr std::string_view Anim_RifleReady = "RifleReady";
    static constexpr std::string_view Anim_MoveType = "MoveType";
    static constexpr std::string_view Anim_Move = "Move";
    static constexpr std::string_view Anim_BCam = "BCam";
    static constexpr std::string_view Anim_MCam = "MCam";
    static constexpr std::string_view Anim_MidS = "MidS";
    static constexpr std::string_view Anim_Burn = "Burn";
    static constexpr std::string_view Anim_Shock = "Shock";

    // Stored keys.
    static constexpr std::string_view Daily_Rewards = "Daily_Rewards";
    // Unlike "Daily_Rewards", which gives "Daily_Rewards0" for index 0, this text ends in its own
    // underscore; IndexedKey adds no separator.
    static constexpr std::string_view Daily_Rewards_Count_ = "Daily_Rewards_Count_";
    static constexpr std::string_view Daily_Rewards_DATETIME_ = "Daily_Rewards_DATETIME_";
    static constexpr std::string_view Daily_Rewards_Day_ = "Daily_Rewards_Day_";
    static constexpr std::string_view Daily_Rewards_Year_ = "Daily_Rewards_Year_";
    // The stored text differs from the member's name; using the name as the key would read as a
    // value never set.
    static constexpr std::string_view Pref_IniSetup = "PrivacyPolicyAccept";
    static constexpr std::string_view Pref_IniSetup_TryWeapons = "Pref_IniSetup_TryWeapons";
    // testingScript::Jump writes the level number here, capped at the mission count, and saves it
    // before loading the controller scene.
    static constexpr std::string_view Pref_LevelNumber = "SS_MN";
    static constexpr std::string_view Pref_Gold = "_Gold";
    static constexpr std::string_view Pref_MissionToMenu = "MissionToMenu";
    // Not the same key as "Outfit_ID" below: the underscore and the case both differ, so a value
    // written to one is not seen through the other.
    static constexpr std::string_view Pref_Outfit_id = "_Outfit_id";
    static constexpr std::string_view Pref_Gun_id = "_Gun_id";
    static constexpr std::string_view Pref_Bullet_id = "_Bullet_id";
    static constexpr std::string_view Pref_Outfit_ID = "Outfit_ID";
    static constexpr std::string_view Pref_D_OutfitBtns_ = "D_OutfitBtns_";
    // Prefix for IndexedKey: index 3 gives "D_GunBtns_3". Without an index it would address a
    // separate key.
    static constexpr std::string_view Pref_D_GunBtns_ = "D_GunBtns_";
    static constexpr std::string_view Pref_D_BulletBtns_ = "D_BulletBtns_";
    static constexpr std::string_view Pref_Vibration = "_Vibration";
    static constexpr std::string_view Pref_Music = "_Music";
    static constexpr std::string_view Pref_Sound = "_Sound";
    // Keep the spelling: correcting it would abandon the setting already saved under this key.
    static constexpr std::string_view Pref_Sensitivty = "_Sensitivty";
    static constexpr std::string_view Pref_WinCount = "WinCount";
    static constexpr std::string_view Pref_TryGun = "TryGun";
    static constexpr std::string_view Pref_Try_Gun_id = "Try_Gun_id";
    static constexpr std::string_view Pref_TryBullet = "TryBullet";
    static constexpr std::string_view Pref_Try_Bullet_id = "Try_Bullet_id";
    // Marks a pending bonus: on 1, MissionDataSetter::Start adds 3 bullets and then sets it to 0.
    static constexpr std::string_view Pref_MoreBulletsReward = "MoreBulletsReward";
    static constexpr std::string_view ChestAndKey_KeysString = "$ChestAndKey_KeyNumber";
    static constexpr std::string_view ChestAndKey_LevelString = "$ChestAndKey_LevelNumber";

    // Chest-and-key texts and animator triggers.
    static constexpr std::string_view ChestAndKey_ShowKey = "ShowKey";
    static constexpr std::string_view ChestAndKey_In = "In";
    static constexpr std::string_view ChestAndKey_Out = "Out";
    static constexpr std::string_view ChestAndKey_NICE = "NICE";
    /// Followed by the multiplier in decimal: the placement of the chest's extra-reward video.
    static constexpr std::string_view Chest_And_Key = "Chest And Key : x";
};

}  // namespace game::core
