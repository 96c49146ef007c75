/*
 * Passes one mission's scene data to the player rig and then to the session. Awake fills the rig
 * and books EnablePlayer by name; Start sets the session's bullets and rewards. A step is skipped
 * when the object it needs is missing.
 */
#include "game/core/mission_data_setter.h"

#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "platform/engine/engine.h"

namespace game::core {

void MissionDataSetter::Fields(platform::FieldVisitor& v) {
    v("Connected_Scene", Connected_Scene);
    v("ThePlayer", ThePlayer);
    v("MissionBullets", MissionBullets);
    v("StartPostion", StartPostion);
    v("EndPostion", EndPostion);
    v("MovePostion", MovePostion);
    v("EnemyPostion", EnemyPostion);
    v("WinMoney", WinMoney);
    v("LoseMoney", LoseMoney);
    v("IsSlowMoTutorial", IsSlowMoTutorial);
    v("SlowMoBulletObj", SlowMoBulletObj);
}

void MissionDataSetter::Awake() {
    PlayerMovementPort* player = ThePlayer.get();
    if (player) player->gameObject().SetActive(false);
    // Runs before the rig check, so the bullet camera gets the flag even without a rig.
    if (IsSlowMoTutorial)
        if (auto* bullet = SlowMoBulletObj.get()) bullet->SlowMoTutorial = true;
    if (!player) return;
    player->StartPoint = StartPostion;
    player->EndPoint = EndPostion;
    player->MovePoints = MovePostion;
    player->EnemyPoints = EnemyPostion;
    // With no start point the rig keeps the place it already has.
    if (auto* start = StartPostion.get()) {
        platform::Transform& rig = player->transform();
        rig.SetPosition(start->transform().position());
        rig.SetRotation(start->transform().rotation());
    }
    player->gameObject().SetActive(true);
    Invoke("EnablePlayer", 1.f);
}

void MissionDataSetter::Start() {
    GameManager* session = GameManager::Class(engine()).instance.get();
    if (!session) return;
    session->TotalBullets = MissionBullets;
    platform::KeyValueStore& prefs = engine().prefs();
    // One-time bonus: with 5 mission bullets the session gets 8, and the key goes back to 0 so the
    // next start adds nothing.
    if (prefs.GetInt(StringsScript::Pref_MoreBulletsReward, 0) == 1) {
        session->TotalBullets += 3;
        prefs.SetInt(StringsScript::Pref_MoreBulletsReward, 0);
    }
    // Called only after the bonus is added, so the text can show the final total.
    session->SetBulletText();
    session->MissionWinMoney = WinMoney;
    session->MissionLoseMoney = LoseMoney;
}

void MissionDataSetter::EnablePlayer() {
    PlayerMovementPort* player = ThePlayer.get();
    if (!player) return;
    if (platform::Component* agent = player->NavigationAgent()) agent->SetEnabled(true);
}

// Invoke names EnablePlayer by this text, so a rename must change both.
const platform::MethodTable& MissionDataSetter::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&MissionDataSetter::EnablePlayer>("EnablePlayer"),
    }};
    return table;
}

}  // namespace game::core
