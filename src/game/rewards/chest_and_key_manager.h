// chest_and_key_manager.h: the chest-and-key bonus: keys earned by shooting chest targets in
// missions (at most three held, one target from level 6 on and three levels after the last key),
// a key bar in missions and the menu, and the popup of nine chests that opens at menu start with
// three keys: each key opens one chest, whose prizes come in the order of a prize table drawn at
// random; when the keys run out the closed chests' amounts rise to the next stage's multiplier
// and a rewarded video adds the stage's keys.
//
// One persistent object of the first scene (kept through scene loads); the first one made is the
// class instance. The first scene activates it only while the remote flag allows the feature,
// and while it is inactive no chest target is placed.
//
// Soundness: taps on a chest that is open or opening are ignored; "all nine open" is tested
// before the keys, so keys left over never hold the popup; a stage whose video adds no keys
// offers only the way out; a stage past the end of a stage list uses its last entry. With
// `RewardTable` set, the prize tables and stage lists come from content/rewards/<name>.json.
#pragma once

#include <string>
#include <vector>

#include "game/core/mission_ports.h"
#include "game/rewards/reward_tables.h"
#include "platform/engine/class_level.h"
#include "platform/engine/template_ref.h"
#include "platform/ui/sprite.h"

namespace platform {
class Animator;
class Button;
class Camera;
class Image;
class Text;
}  // namespace platform

namespace game::rewards {

class ChestAndKeyButton;

class ChestAndKeyManager : public core::ChestAndKeyPort {
public:
    struct ClassState {
        /// The first live manager.
        platform::Ref<ChestAndKeyManager> instance;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    // Key bar in missions and menu.
    platform::Ref<platform::GameObject> KeyInGameShowBase;
    /// Triggers "ShowKey", "In", "Out".
    platform::Ref<platform::Animator> KeyInGameShowAnimator;
    std::vector<platform::Ref<platform::Animator>> KeysBasesInGamePlay;
    std::vector<platform::Ref<platform::GameObject>> KeysInGamePlay;
    // The new key's flight.
    platform::Ref<platform::GameObject> NewKeyShow;
    platform::Ref<platform::GameObject> NewKeyEndPos;
    /// Seconds.
    float NewAddKeyMoveDuration = 0.98f;
    /// Levels after the last key before the next chest target.
    int ShowTargetAfterLevels = 3;
    // The popup.
    platform::Ref<platform::GameObject> ChestAndKeyPopup, Header_MaskDummy;
    std::vector<platform::Ref<platform::GameObject>> KeysBases, Keys;
    /// Seconds.
    float KeysUsedMoveDuration = 0.3f;
    platform::Ref<platform::Button> BtnClaimExtraKeys, BtnNext, BtnNext_OnChestEmpty;
    platform::Ref<platform::Image> BestPrizeImage;
    platform::TemplateRef ChestAndKeyButtonPrefab;
    platform::Ref<platform::GameObject> PrefabSpawnPos;
    // Stages.
    std::vector<int> MultiplierValues, KeysToAddOnReward;
    int RewardValueIndex = 0;
    int MultiplierValue = 1;
    bool MultiplierValueChanged = false;
    // Prize sprites and where their copies fly.
    platform::Sprite Gold, Gold_Pro, Med;
    platform::Ref<platform::GameObject> Gold_TopPos, Gold_Pro_TopPos, Med_TopPos;
    // Prize tables.
    std::vector<ChestAndKeyScriptable> AllChestAndKeyRewards;
    /// Index of this popup's table in AllChestAndKeyRewards (-1: none).
    int ToUseChestAndKeyRewards = -1;
    /// Next reveal position.
    int ToUseChestAndKeyRewardIndex = -1;
    /// The reward file of content/rewards/ that fills the tables and stage lists.
    std::string RewardTable;
    // Counters (copies of the stored ones).
    int CurrentNumberOfLevel = 0;
    int CurrnetNumberOfKeys = 0;
    // Other.
    bool ChestActive = false;
    std::vector<platform::Ref<ChestAndKeyButton>> ChestAndKeyButtonList;
    platform::Ref<platform::GameObject> OnScreenPostions;
    /// The coin balance on the bar over the menu header, and the extra-keys button's label
    /// ("+3 KEYS"); either may be unset.
    platform::Ref<platform::Text> HeaderGoldText, ExtraKeysText;
    platform::Ref<platform::Camera> PlayerCamera;

    // The port.
    bool CanSpawnTarget(int CurrentLevel) override;
    void AddNewKey(platform::Transform& ShowKeyStartPos, platform::Camera* PlayerCameraX,
                   int LevelNumber) override;
    void CheckForPopupToShow() override;
    void InMainMenuActive(bool Value) override;

    void ShowNewKeyAdded();
    void InMainMenuShow(bool Value);
    /// A chest's tap: spends a key on it.
    void OpenBtn(ChestAndKeyButton& ButtonClicked);
    /// The extra-keys button: asks for the rewarded video.
    void ExtraRewards();
    /// The video's reward: the stage's keys.
    void ExtraRewards_Process();
    /// Closes the popup and loads the main menu again.
    void PopupOff();

    int RetriveKeys();
    int RetriveLevel();
    void SetKeys_Inc(int Value);
    void SetKeys_Dec();
    void SetLevel(int LevelNumber);

    /// The popup's table (nullptr when there is none).
    const ChestAndKeyScriptable* table() const;
    /// Stage `stage`'s multiplier and keys (the last entry past the end of the list).
    int StageMultiplier(int stage) const;
    int StageKeys(int stage) const;
    /// Chests opened in this popup.
    int openedChests() const;

    void Awake() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void RemoveButtons();
    void SpawnButtons();
    void SetBestPrize();
    void SetDataForBtn(ChestAndKeyButton& ButtonClicked);
    void GiveBtnReward(ChestAndKeyButton& ButtonClicked);
    void MoveKeyToBtnBox(ChestAndKeyButton& ButtonClicked);
    void KeyToTurnOff(platform::Ref<ChestAndKeyButton> ButtonClicked,
                      platform::GameObject* KeyInUse);
    void CheckNextKeyAvaiable();
    void ChangeMultiplierValue();
    void ShowHeldKeys(const std::vector<platform::Ref<platform::GameObject>>& images, int held);
    platform::Routine KeyFlight(platform::Ref<ChestAndKeyButton> chest,
                                platform::Ref<platform::GameObject> key);
    void ShowHeaderGold();
    bool loaded_ = false;
};

}  // namespace game::rewards
