// enemy_spwaner_script.h: places a mission's enemies on its spawn points, in one of three modes.
//
//   SpwanAllAtOnce               every enemy at start, each on a random free point;
//   SpawnAccordingToMovePoints   a batch per call, in point order: at start and after each kill
//                                the next entry of EnemiesPerMovePoint (none once the mission is
//                                won);
//   otherwise                    one enemy per call, in point order: at start and after each kill
//                                the next one, the last from `LastEnemy` with IsLastDifferent.
// At start it also sets the session's enemy counts. Enemies kill themselves through KillEnemy,
// which calls DeployEnemy on the spawner's class-level `instance` (the first one created, held
// per engine). A mode that runs out of spawn points places nothing more and says so in the log.
#pragma once

#include <vector>

#include "game/mission_objects/random_placement.h"
#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace game::mission_objects {

class EnemySpwaner_Script : public platform::Component {
public:
    struct ClassState {
        /// The enemy spawner of the loaded mission (the first one created).
        platform::Ref<EnemySpwaner_Script> instance;
    };
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    std::vector<platform::TemplateRef> Enemys;
    platform::TemplateRef LastEnemy;
    int TotalNumberOfEnemys = 0;
    SpawnPoints EnemySpwanPoints;
    bool SpwanAllAtOnce = false;
    bool SpawnAccordingToMovePoints = false;
    std::vector<int> EnemiesPerMovePoint;
    bool IsLastDifferent = false;
    /// Enemies placed so far (the next point in point order).
    int Enemyi = 0;

    /// Places the enemies this mode brings now.
    void DeployEnemy();
    void AllSpawnEnemys();
    void SpwanEnemy();
    void AddNextEnemy();
    void SpawnAccordingToMovePoint();

    /// The next batch index of SpawnAccordingToMovePoints.
    int currentMovePoint() const { return currentmovepoint; }

    void Awake() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;

private:
    /// A copy of `templ` at point Enemyi; false when the points have run out.
    bool PlaceAtNextPoint(const platform::TemplateRef& templ);

    int currentmovepoint = 0;
};

}  // namespace game::mission_objects
