// struck_objects.h: what a blast or a falling heavy object does to each object it reaches, the
// same for both: another explosive explodes (and the player's aim is cancelled), an enemy is
// killed, a hostage is killed.
//
// One StruckObjects serves one blast or one impact: an enemy caught by several of its colliders
// counts once in the session's explosion shots, however many of them the sphere holds.
#pragma once

#include <unordered_set>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace game::core {
class EnemyStatusPort;
}

namespace game::mission_objects {

class StruckObjects {
public:
    explicit StruckObjects(platform::Engine& engine) : engine_(engine) {}

    /// The explosive of `object` explodes; the player's aim is cancelled.
    void Explode(platform::GameObject& object);
    /// The enemy of the hit box on `object` is killed (a heavy object's kill does not send the
    /// player on). With `countExplosion` the session counts one explosion shot per enemy caught,
    /// and one for an enemy collider without a hit box.
    void KillEnemy(platform::GameObject& object, bool isHeavyInteractable, bool countExplosion);
    /// The hostage of the hit box on `object` is killed.
    void KillHostage(platform::GameObject& object);

private:
    platform::Engine& engine_;
    std::unordered_set<const core::EnemyStatusPort*> counted_;
};

}  // namespace game::mission_objects
