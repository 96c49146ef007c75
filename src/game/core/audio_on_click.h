// audio_on_click.h: gives a button a click sound: when its object starts, a click handler is
// added to the object's button that plays "BuyBtnSound" through the scene's audio manager, if
// there is one at the time of the click.
#pragma once

#include "platform/engine/component.h"

namespace game::core {

class Audio_OnClick : public platform::Component {
public:
    void Start() override;
};

}  // namespace game::core
