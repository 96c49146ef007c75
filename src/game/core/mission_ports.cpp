/*
 * Starts the bullet camera's flight flag as false, before any flight.
 */
#include "game/core/mission_ports.h"

namespace game::core {

bool SlowMoBulletPort::lstbult = false;

}  // namespace game::core
