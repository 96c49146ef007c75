// game_manager.h: the mission session, the referee of one mission: it picks the mission set and
// end screens, keeps the counters (bullets, enemies, kills, head shots, explosion kills), decides
// when bullets have run out, plays the short slow motion after each kill and runs the two
// endings with their coin rewards, screens, sounds and reports.
//
// One session per load of the controller scene, reachable through `Class(engine).instance`.
// `IsGameEnd` and `IsGameWon` are class-level hand-offs read by every mission piece, held per
// engine. A mission ends once: after
// a victory or a defeat has begun (or a hostage was lost), no second ending, payout or revive
// panel can follow. The time scale is put back to 1 when the session goes while its slow motion
// runs, so leaving a mission never carries slow motion into the next scene. The mission pieces
// are reached through the ports of mission_ports.h, each optional (skipped while absent); the
// on-screen indicators are the engine's Indicators module, whose camera is switched every frame.
#pragma once

#include <vector>

#include "game/core/mission_ports.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/class_level.h"
#include "platform/engine/component.h"
#include "platform/ui/sprite.h"

namespace platform {
class Camera;
class Text;
class Image;
}  // namespace platform

namespace game::core {

class GameAnalyticsHandler;

class GameManager : public platform::Component {
public:
    struct ClassState {
        /// The session of the loaded controller scene.
        platform::Ref<GameManager> instance;
        /// The mission is over (or a hostage was shot): movement, firing and enemies stop.
        bool IsGameEnd = false;
        /// The mission is won or its ending is under way; no out-of-bullets defeat can start.
        bool IsGameWon = false;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    // Counters and money of this mission.
    /// Bullets left; may go below 0 while bullets are unlimited.
    int TotalBullets = 0;
    int TotalEnemys = 0;
    int EnemysLeft = 0;
    int TotalKills = 0;
    int TotalHeadShots = 0;
    int TotalExplotionShots = 0;
    /// Coins for victory and defeat, bonuses included once the ending has added them.
    int MissionWinMoney = 0;
    int MissionLoseMoney = 0;
    /// Coins per head shot and per explosion kill.
    int HeadShotMultiplier = 0;
    int ExplotionMultiplier = 0;
    /// Bullets are not counted down to a defeat (levels 1 to 5, or the remote flag).
    bool UnlimitedBullets = false;
    bool IsWin = false;
    /// The after-kill slow motion is running.
    bool SlomoMode = false;
    bool HasChest = false;
    bool ChestShot = false;
    /// Steps of the rolling result counters.
    int Wlooptime = 10;
    int Llooptime = 10;

    // Links set in the scene.
    platform::Ref<PlayerMovementPort> playerMovement;
    platform::Ref<FiringSystemPort> firingSystem;
    /// The third-person and the scope camera.
    platform::Ref<platform::Camera> back;
    platform::Ref<platform::Camera> Gun;
    platform::Ref<platform::GameObject> CancelAimButton;
    std::vector<platform::Ref<platform::GameObject>> AutoMoveSides;
    platform::Ref<platform::Text> EnemyText;
    platform::Ref<platform::GameObject> EnemyTextBase;
    platform::Ref<platform::Text> BulletText;
    platform::Ref<platform::Text> LevelText;
    platform::Ref<platform::GameObject> BulletUnlimitedIcon;
    platform::Ref<platform::GameObject> MoreBulletsBtnGameplay;
    platform::Ref<platform::GameObject> HeadShot;
    std::vector<platform::AudioClip> HeadShotSounds;
    platform::Ref<VictoryRewardMultiplierPort> RewardMultiplierObj;
    platform::Ref<platform::Image> RewardClaimBtn;
    platform::Ref<platform::Image> RewardOutline;
    platform::Ref<platform::Image> BigRewardImg;
    std::vector<platform::Ref<platform::Image>> RewardImg;
    platform::Sprite NewClaimImg;
    platform::Sprite NewOutline;
    platform::Sprite NewBigRewardImg;
    std::vector<platform::Sprite> NewRewardImg;
    platform::Ref<platform::GameObject> PlayerCanves;
    platform::Ref<platform::GameObject> MainPanal;
    platform::Ref<platform::GameObject> ScreenLockerPanal;
    platform::Ref<platform::GameObject> MainPanalSettings;
    platform::Ref<platform::GameObject> WinPanalObj;
    platform::Ref<platform::GameObject> WinVFXPanalObj;
    platform::Ref<platform::GameObject> LosePanalObj;
    platform::Ref<platform::GameObject> LoseVFXPanalObj;
    platform::Ref<platform::GameObject> GunCameraObj;
    platform::Ref<platform::GameObject> BackCameraObj;
    /// The revive countdown's panel.
    platform::Ref<platform::GameObject> ChancePanal;
    platform::Ref<platform::GameObject> HostageLosePanal;
    platform::Ref<platform::GameObject> GamplayUI;
    platform::Ref<platform::GameObject> HUDUI;
    platform::Ref<platform::GameObject> FireButton;
    std::vector<platform::Ref<platform::Camera>> InGameCameras;
    platform::Ref<platform::Text> WKills, WHeadShot, WMoney, WHeaderMoney;
    platform::Ref<platform::Text> LKills, LHeadShot, LMoney, LHeaderMoney;
    std::vector<platform::AudioClip> WinVoices;
    std::vector<platform::AudioClip> LoseVoices;
    platform::Ref<GameAnalyticsHandler> gameAnalyticsHandler;
    // The two mission sets and their end-screen variants.
    platform::Ref<platform::GameObject> OldMissionLoader, oldWinpanelUI, oldLosepanelUI;
    platform::Ref<platform::GameObject> NewMissionLoader, newwinpanelUI, newLosepanelUI;
    platform::Ref<platform::GameObject> winPanelNormalUI, winPanelNormalUINew;
    platform::Ref<platform::GameObject> winPanelTestUI, winPanelTestUINew;
    platform::Ref<platform::GameObject> losePanelNormalUI, losePanelNormalUINew;
    platform::Ref<platform::GameObject> losePanelTestUI, losePanelTestUINew;

    /// Refreshes the bullet display; with bullets out and enemies left, opens the revive panel.
    void SetBulletText();
    /// Shows kills/total enemies ("3/7").
    void SetEnemyText();
    /// 3 more bullets.
    void BulletsReward();
    /// Counts a head shot with its banner and sound.
    void AddSetTotalHeadShots();
    /// The after-kill slow motion: 0.25 s real time on, then 1 real second at half speed.
    void NormalKillSlowMo();
    void GameCompelteWin();
    void GameCompelteDefeat();
    /// A hostage was shot: the hostage panel now, the defeat 2.5 s of game time later.
    void HostageLose();
    /// Shows or hides the main play panel, unless settings are open (or the revive panel holds it).
    void CanvesLocker(bool Val);
    void ChanceIni(bool Val);
    /// Shows or hides the play screens and the in-game cameras around the bullet camera.
    void ScreenRestingforSlowmoBullet(bool Val);
    /// Restores the play screens 2 real seconds later.
    void EnableScreens();
    void ChestSetup();
    /// The chest target was shot; the key flies from `ShowKeyStartPos`.
    void ChestIsShot(platform::Transform& ShowKeyStartPos);
    /// After `delay` seconds of game time (0: at once), both coin headers show the stored coins.
    void UpdateGoldHeaderTexts(float delay);
    /// The game-over interstitial, when the remote flag asks for it.
    void ShowAdsonGameover();
    /// Picks the normal or the test end screens.
    void UpdateGameScreens();
    /// The result counters of the ending.
    void ShowVFX();
    /// The defeat preview: lose money plus the head-shot and explosion bonus.
    void AddValueToGoldEvent();
    /// "CoinInBank", scheduled by the endings.
    void PlayCoinInBankSound();

    /// An ending (victory, defeat or the hostage loss) has begun.
    bool MissionEnded() const { return ending_ != Ending::None; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    enum class Ending { None, HostageLost, Won, Lost };

    void GameCompelteIni();
    void ApplyGoldHeaders();
    void PlayRandomClip(std::string_view entry, const std::vector<platform::AudioClip>& clips);
    void PlayAnimationOf(platform::GameObject* object);
    platform::Routine SlowMotion();
    platform::Routine ScreensAfterBullet();
    platform::Routine GoldHeadersAfter(float delay);
    platform::Routine ResultCounter(bool victory);

    Ending ending_ = Ending::None;
};

}  // namespace game::core
