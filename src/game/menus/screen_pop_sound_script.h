// screen_pop_sound_script.h: plays a sound when a screen pops up: as soon as its object is
// created, or (for the splash screen) at its first activation.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace game::menus {

class ScreenPopSound_Script : public platform::Component {
public:
    /// The audio manager's entry to play.
    std::string SoundVal = "ScreenPop";
    bool ForSplashScreen = false;

    void Awake() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::menus
