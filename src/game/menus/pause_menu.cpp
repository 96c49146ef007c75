/*
 * Pauses a mission or leaves it, and keeps no paused flag: Back, LateUpdate and OnApplicationPause
 * ask IsPaused, which looks at the pause screen itself. Escape presses whichever button is
 * visible, so the button's own bindings run, while going to the background calls Pause directly.
 * LateUpdate fits the pause button to the two screens.
 */
#include "game/menus/pause_menu.h"

#include "game/core/addtive_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace game::menus {

namespace {

// An unlinked button, a disabled one and one under a hidden parent all count as not shown.
bool Shown(const platform::Button* b) {
    return b && b->enabled() && b->gameObject().activeInHierarchy();
}

}  // namespace

void PauseMenu::Fields(platform::FieldVisitor& v) {
    v("PauseButton", PauseButton);
    v("ResumeButton", ResumeButton);
    v("PauseScreen", PauseScreen);
    v("PlayScreen", PlayScreen);
}

const platform::MethodTable& PauseMenu::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&PauseMenu::Pause>("Pause"),
        platform::Method<&PauseMenu::Home>("Home"),
    }};
    return table;
}

void PauseMenu::Pause() {
    engine().time().SetTimeScale(0.f);
    if (platform::GameObject* screen = PauseScreen.get()) screen->SetActive(true);
}

void PauseMenu::Home() {
    if (auto* loader = engine().FindObjectOfType<game::core::AddtiveScript>())
        loader->GotoMainMenuSettingButton();
}

bool PauseMenu::IsPaused() const {
    const platform::GameObject* screen = PauseScreen.get();
    return screen && screen->activeInHierarchy();
}

void PauseMenu::Back() {
    if (IsPaused()) {
        // While paused, a hidden resume button makes Back do nothing; it does not fall through to
        // the pause button.
        if (Shown(ResumeButton.get())) ResumeButton->Press();
    } else if (Shown(PauseButton.get())) {
        PauseButton->Press();
    }
}

void PauseMenu::Update() {
    if (engine().Module<platform::Input>().GetButtonDown("Escape")) Back();
}

void PauseMenu::LateUpdate() {
    platform::GameObject* play = PlayScreen.get();
    platform::Button* button = PauseButton.get();
    if (!button) return;
    const bool wanted = play && play->activeInHierarchy() && !IsPaused();
    // Comparing with activeSelf first means SetActive is called only on a change, not every frame.
    if (button->gameObject().activeSelf() != wanted) button->gameObject().SetActive(wanted);
}

void PauseMenu::OnApplicationPause(bool paused) {
    // The player comes back to a stopped mission, not to one that ran on under the first touch.
    if (paused && !IsPaused() && Shown(PauseButton.get())) Pause();
}

}  // namespace game::menus
