// move_point_type.h: the player's stance at a move point, and the labels of the point markers a
// level designer places.
#pragma once

namespace game::core {

/// Stance at a move point.
enum class MovePointType { Standing = 0, Crouch = 1, Prone = 2 };

/// What a point marker stands for; labels only, no run-time code reads them.
enum class PointType {
    PlayerStart = 0,
    PlayerMove = 1,
    PlayerEnd = 2,
    EnemySpwan = 3,
    ExplosiveSpwan = 4,
    InteractableSpwan = 5,
    HostageSpwan = 6,
    ChestBoxTargetSpawn = 7,
};

}  // namespace game::core
