// menu_ports.h: the seams between the main menu and the reward pieces it opens, which are written
// against them: the daily-reward calendar and the coin burst.
//
// Each piece derives its component from the port here, so the menu links it in the scene without
// knowing the concrete class; while a piece is absent its link reads as none and the step that
// needs it is skipped.
#pragma once

#include "platform/engine/component.h"

namespace game::menus {

/// The daily-reward calendar. It runs only while enabled; the menu enables it when its dialogue
/// opens.
class DailyRewardSystemPort : public platform::Component {};

/// A coin burst: it plays whenever it is enabled.
class CoinAnimPort : public platform::Component {};

}  // namespace game::menus
