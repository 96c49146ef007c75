// pause_menu.h: the mission's pause screen, reached by its pause button, by the phone's back
// button ("Escape") and by the app going to the background.
//
// The screen and its buttons are scene content: the pause button's bindings stop the game and
// show the screen (Pause), report the press and ask for the pause interstitial; the resume
// button's hide it and let the game run on (Settings_Script.ResumeButton); the home button's ask
// for the home interstitial and leave for the main menu (Home). Back is the player's own press of
// whichever of the two is on screen. The app going to the background only pauses (Pause): the
// player pressed nothing, so nothing is reported and no ad is asked for, and the resume ad has
// the return to itself. An ad opened over the screen leaves it paused: only Resume sets the time
// scale back. The pause button is shown while the play controls are (the endings and the bullet
// camera's flight hide them) and the pause screen is not: nothing pauses from there.
#pragma once

#include "platform/engine/component.h"

namespace platform {
class Button;
}

namespace game::menus {

class PauseMenu : public platform::Component {
public:
    /// Stops the game and opens the pause screen.
    platform::Ref<platform::Button> PauseButton;
    /// Closes the pause screen; on it.
    platform::Ref<platform::Button> ResumeButton;
    /// The pause screen.
    platform::Ref<platform::GameObject> PauseScreen;
    /// The play controls: the pause button shows while they do.
    platform::Ref<platform::GameObject> PlayScreen;

    /// Stops the game (time scale 0; the resume button sets it back to 1) and shows the pause
    /// screen.
    void Pause();
    /// Leaves the mission for the main menu through the mission loader in play (each mission set
    /// has its own, one active).
    void Home();
    /// The pause screen is up.
    bool IsPaused() const;

    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    /// Presses the pause button when the mission is in play, else the resume button when the
    /// pause screen is up.
    void Back();
};

}  // namespace game::menus
