/*
 * Places hostages, explosives, heavy objects and the chest target when their spawners start. The
 * first three spawners differ mainly in the templates, points and count they hand to FillAtStart;
 * their other placing method goes through PlaceRandomly and passes no count. The chest spawner
 * asks the chest-and-key object about the stored level, creates one target and then updates the
 * session.
 */
#include "game/mission_objects/object_spawners.h"

#include "game/core/game_manager.h"
#include "game/core/mission_ports.h"
#include "game/core/strings_script.h"
#include "game/player/mission_links.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"

namespace game::mission_objects {

void HostageSpwaner::Fields(platform::FieldVisitor& v) {
    v("Hostages", Hostages);
    v("TotalNumberOfHostages", TotalNumberOfHostages);
    v("HostagesSpwanPoints", HostagesSpwanPoints);
}

void HostageSpwaner::Start() {
    // Overwrites the count read from the file: with 3 points and a stored count of 1, three
    // hostages are asked for. It must come before AllSpawnHostages, which reads the count.
    TotalNumberOfHostages = static_cast<int>(HostagesSpwanPoints.size());
    AllSpawnHostages();
}

void HostageSpwaner::AllSpawnHostages() {
    FillAtStart(engine(), Hostages, HostagesSpwanPoints, TotalNumberOfHostages, "HostageSpwaner");
}

void HostageSpwaner::SpwanHostages() {
    PlaceRandomly(engine(), Hostages, HostagesSpwanPoints, "HostageSpwaner");
}

void ExplosiveSpawner::Fields(platform::FieldVisitor& v) {
    v("Explosives", Explosives);
    v("TotalNumberOfExplosives", TotalNumberOfExplosives);
    v("ExplosiveSpwanPoints", ExplosiveSpwanPoints);
}

void ExplosiveSpawner::Start() {
    AllSpawnExplosives();
}

void ExplosiveSpawner::AllSpawnExplosives() {
    FillAtStart(engine(), Explosives, ExplosiveSpwanPoints, TotalNumberOfExplosives,
                "ExplosiveSpawner");
}

void ExplosiveSpawner::SpwanExplosives() {
    PlaceRandomly(engine(), Explosives, ExplosiveSpwanPoints, "ExplosiveSpawner");
}

void InteractableSpwaner::Fields(platform::FieldVisitor& v) {
    v("Interactables", Interactables);
    v("TotalNumberOfInteractables", TotalNumberOfInteractables);
    v("InteractablesSpwanPoints", InteractablesSpwanPoints);
}

void InteractableSpwaner::Start() {
    AllSpawnInteractables();
}

void InteractableSpwaner::AllSpawnInteractables() {
    FillAtStart(engine(), Interactables, InteractablesSpwanPoints, TotalNumberOfInteractables,
                "InteractableSpwaner");
}

void InteractableSpwaner::SpwanInteractables() {
    PlaceRandomly(engine(), Interactables, InteractablesSpwanPoints, "InteractableSpwaner");
}

void ChestBoxTargetSpawner::Fields(platform::FieldVisitor& v) {
    v("ChestBoxTargetPrefab", ChestBoxTargetPrefab);
    v("ChestBoxTargetToSpawnPos", ChestBoxTargetToSpawnPos);
}

void ChestBoxTargetSpawner::Start() {
    platform::GameObject* at = ChestBoxTargetToSpawnPos.get();
    auto* chests = engine().FindObjectOfType<core::ChestAndKeyPort>();
    // Without a place to put it or a chest-and-key object to ask, no target is made and nothing is
    // logged.
    if (!at || !chests) return;
    const int level = engine().prefs().GetInt(core::StringsScript::Pref_LevelNumber, 0);
    if (!chests->CanSpawnTarget(level)) return;
    // A template that fails to build costs the mission its bonus target, not its start.
    try {
        engine().Instantiate(ChestBoxTargetPrefab, at->transform().position(),
                             at->transform().rotation(), &at->transform());
    } catch (const platform::ContentError& e) {
        engine().log().Warningf("ChestBoxTargetSpawner: no chest target: {}", e.what());
        return;
    }
    engine().log().Infof("Chest target placed on level {}", level);
    // Reached only once the target exists, so a failed placement does not announce a chest.
    if (core::GameManager* session = player::Session(engine())) {
        session->HasChest = true;
        session->ChestShot = false;
    }
}

}  // namespace game::mission_objects
