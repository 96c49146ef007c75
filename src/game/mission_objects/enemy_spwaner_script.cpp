/*
 * Feeds enemies into a mission through one entry point, DeployEnemy, which runs at start and again
 * after kills and picks the mode from two flags. Enemyi is the shared progress counter: the
 * ordered modes use it both as the number placed and as the index of the next spawn point.
 * SpwanAllAtOnce is tested first, so it wins when both flags are set.
 */
#include "game/mission_objects/enemy_spwaner_script.h"

#include "game/core/game_manager.h"
#include "game/player/mission_links.h"
#include "platform/engine/engine.h"

namespace game::mission_objects {

namespace {
constexpr std::string_view kName = "EnemySpwaner_Script";
}

void EnemySpwaner_Script::Fields(platform::FieldVisitor& v) {
    v("Enemys", Enemys);
    v("LastEnemy", LastEnemy);
    v("TotalNumberOfEnemys", TotalNumberOfEnemys);
    v("EnemySpwanPoints", EnemySpwanPoints);
    v("SpwanAllAtOnce", SpwanAllAtOnce);
    v("SpawnAccordingToMovePoints", SpawnAccordingToMovePoints);
    v("EnemiesPerMovePoint", EnemiesPerMovePoint);
    v("IsLastDifferent", IsLastDifferent);
    v("Enemyi", Enemyi);
}

void EnemySpwaner_Script::Awake() {
    platform::InstanceHolder::ClaimFirst(Class(engine()).instance, *this);
}

void EnemySpwaner_Script::Start() {
    // The session gets its counts before the first enemy is placed, and the points are freed
    // before random placement looks for a free one.
    if (core::GameManager* session = player::Session(engine())) {
        session->EnemysLeft = session->TotalEnemys = TotalNumberOfEnemys;
        session->SetEnemyText();
    }
    FreeAllPoints(EnemySpwanPoints);
    DeployEnemy();
}

void EnemySpwaner_Script::DeployEnemy() {
    if (SpwanAllAtOnce)
        AllSpawnEnemys();
    else if (SpawnAccordingToMovePoints)
        SpawnAccordingToMovePoint();
    else
        AddNextEnemy();
}

void EnemySpwaner_Script::AllSpawnEnemys() {
    const int points = static_cast<int>(EnemySpwanPoints.size());
    for (int i = Enemyi; i < TotalNumberOfEnemys && i < points; ++i)
        SpwanEnemy();
    // SpwanEnemy does not advance Enemyi, so it is raised to the total here and later DeployEnemy
    // calls place nothing. With 5 enemies and 3 points, three are spawned and Enemyi becomes 5.
    Enemyi = std::max(Enemyi, TotalNumberOfEnemys);
}

void EnemySpwaner_Script::SpwanEnemy() {
    PlaceRandomly(engine(), Enemys, EnemySpwanPoints, kName);
}

bool EnemySpwaner_Script::PlaceAtNextPoint(const platform::TemplateRef& templ) {
    platform::GameObject* point = Enemyi >= 0 && Enemyi < static_cast<int>(EnemySpwanPoints.size())
                                      ? EnemySpwanPoints[static_cast<size_t>(Enemyi)].get()
                                      : nullptr;
    // Covers both an index past the end and an unlinked point. Enemyi stays put, so a later call
    // tries the same point.
    if (!point) {
        engine().log().Warningf("{}: no spawn point {} for the next enemy", kName, Enemyi);
        return false;
    }
    PlaceAt(engine(), templ, *point, kName);
    ++Enemyi;
    return true;
}

void EnemySpwaner_Script::SpawnAccordingToMovePoint() {
    // The total is checked only before a batch, not inside it, so the batch sizes should not add
    // up to more than TotalNumberOfEnemys.
    if (Enemyi >= TotalNumberOfEnemys || EnemiesPerMovePoint.empty() ||
        currentmovepoint >= static_cast<int>(EnemiesPerMovePoint.size()))
        return;
    const int n = EnemiesPerMovePoint[static_cast<size_t>(currentmovepoint)];
    for (int i = 0; i < n; ++i) {
        if (player::MissionWon(engine()) || Enemys.empty()) continue;
        if (!PlaceAtNextPoint(Enemys.front())) break;
    }
    // The batch counts as used even if the mission was won or the points ran out.
    currentmovepoint += 1;
}

void EnemySpwaner_Script::AddNextEnemy() {
    if (Enemyi >= TotalNumberOfEnemys) return;
    // With a total of 5, this is true when Enemyi is 4.
    const bool last = TotalNumberOfEnemys - Enemyi == 1;
    if (last && IsLastDifferent) {
        PlaceAtNextPoint(LastEnemy);
    } else if (!Enemys.empty()) {
        PlaceAtNextPoint(Enemys.front());
    }
}

}  // namespace game::mission_objects
