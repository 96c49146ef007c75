#include "game/core/mission_choice.h"

namespace game::core {

MissionChoice ChooseMission(int storedLevel, int setLength, platform::Random& random) {
    MissionChoice choice;
    choice.storedLevel = storedLevel < 1 ? 1 : storedLevel;
    if (choice.storedLevel >= setLength) {
        // The engine's integer range excludes its upper bound: 1 .. length - 2.
        choice.missionIndex = random.Range(1, setLength - 1);
        choice.random = true;
    } else {
        choice.missionIndex = choice.storedLevel;
    }
    return choice;
}

}  // namespace game::core
