/*
 * The click handler captures the engine, not this component, and looks up the audio manager anew
 * on every press.
 */
#include "game/core/audio_on_click.h"

#include "game/core/audio_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"

namespace game::core {

void Audio_OnClick::Start() {
    auto* button = GetComponent<platform::Button>();
    if (!button) return;
    button->onClick.AddListener(
        [&run = engine()] { Audio_Manager::ClickSound(run, "BuyBtnSound"); });
}

}  // namespace game::core
