// mission_choice.h: which entry of a mission set a stored level number plays.
//
// Level n plays set position n (position 0 is the developer's test mission, never chosen here).
// A level past the last mission plays a random position from 1 to length - 2, so the player who
// has finished the set keeps getting missions, never the last one again by chance. A level below
// 1 (never set, or damaged) counts as 1 and is written back as 1.
#pragma once

#include "platform/core/random.h"

namespace game::core {

struct MissionChoice {
    /// Position in the mission set (counted from 0); may be out of range for sets shorter than
    /// three entries, so callers range-check it.
    int missionIndex = 1;
    /// The level number to keep in the store (the repaired one when the stored value was < 1).
    int storedLevel = 1;
    /// The position was drawn at random because the level is past the last mission.
    bool random = false;
};

/// The mission for stored level `storedLevel` in a set of `setLength` entries.
MissionChoice ChooseMission(int storedLevel, int setLength, platform::Random& random);

/// True when `position` addresses an entry of a set of `setLength` entries.
inline bool IsMissionPosition(int position, int setLength) {
    return position >= 0 && position < setLength;
}

}  // namespace game::core
