#include "game/core/audio_on_click.h"

#include "game/core/audio_manager.h"

namespace game::core {

void Audio_OnClick::OnClickSound() {
    if (Audio_Manager::instance) Audio_Manager::ClickSound("BuyBtnSound");
}

const platform::MethodTable& Audio_OnClick::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&Audio_OnClick::OnClickSound>("OnClickSound"),
    }};
    return table;
}

}  // namespace game::core
