// main_menu_first_run.h: writes the first-run values when the main-menu scene is created.
//
// The main menu writes the first-run values itself when it is the first screen of a run (the
// start-up only does so on its direct-to-mission path). Until the menu's coordinator exists, this
// component on the main-menu scene does that step, with the same values as
// GameStarter_Script::InitializePrefs; it goes when the coordinator takes it over.
#pragma once

#include "platform/engine/component.h"

namespace game::core {

class MainMenuFirstRun : public platform::Component {
public:
    void Awake() override;
};

}  // namespace game::core
