// object_spawners.h: the spawners of the mission objects: hostages, explosives, heavy objects
// (interactables) and the bonus chest target.
//
// The first three fill their points when they start: every point freed, then one copy of a random
// template on each of min(count, points) random points; hostages fill every point. The chest
// spawner places one chest target under its transform only when the chest-and-key bonus allows
// one on the stored level, and then tells the session the mission has a chest.
#pragma once

#include <vector>

#include "game/mission_objects/random_placement.h"
#include "platform/engine/component.h"

namespace game::mission_objects {

class HostageSpwaner : public platform::Component {
public:
    std::vector<platform::TemplateRef> Hostages;
    /// Set to the number of points at start: hostages fill every point.
    int TotalNumberOfHostages = 0;
    SpawnPoints HostagesSpwanPoints;

    void AllSpawnHostages();
    void SpwanHostages();

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
};

class ExplosiveSpawner : public platform::Component {
public:
    std::vector<platform::TemplateRef> Explosives;
    int TotalNumberOfExplosives = 0;
    SpawnPoints ExplosiveSpwanPoints;

    void AllSpawnExplosives();
    void SpwanExplosives();

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
};

class InteractableSpwaner : public platform::Component {
public:
    std::vector<platform::TemplateRef> Interactables;
    int TotalNumberOfInteractables = 1;
    SpawnPoints InteractablesSpwanPoints;

    void AllSpawnInteractables();
    void SpwanInteractables();

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
};

class ChestBoxTargetSpawner : public platform::Component {
public:
    platform::TemplateRef ChestBoxTargetPrefab;
    /// The chest target becomes a child of this transform.
    platform::Ref<platform::GameObject> ChestBoxTargetToSpawnPos;

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::mission_objects
