// audio_on_click.h: gives a button a click sound: "BuyBtnSound" through the scene's audio
// manager, when there is one.
//
// The handler is callable by name ("OnClickSound") so a scene file can bind it to a button. When
// its object starts it is meant to add itself to the object's button; that wiring joins Start
// once the UI layer has its button component.
#pragma once

#include "platform/engine/component.h"

namespace game::core {

class Audio_OnClick : public platform::Component {
public:
    /// Plays "BuyBtnSound" on the current audio manager, if there is one.
    void OnClickSound();

    const platform::MethodTable& Methods() const override;
};

}  // namespace game::core
