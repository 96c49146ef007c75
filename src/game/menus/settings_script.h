// settings_script.h: the settings panel (music, sound, vibration, aim sensitivity), in the main
// menu and on the mission's pause screen.
//
// Every setting is a stored key, written at once: the audio manager applies music and sound,
// haptics read the vibration key when they play, and the aim view takes the sensitivity through
// the two rotators when the panel has them (the aim view reads the stored value itself). A
// sensitivity at or below
// MinSensitvityValue is stored as that minimum.
#pragma once

#include "platform/engine/component.h"
#include "platform/ui/sprite.h"

namespace platform {
class Button;
class Slider;
}  // namespace platform

namespace game::player {
class camerarotate;
class playerrotate;
}  // namespace game::player

namespace game::menus {

class Settings_Script : public platform::Component {
public:
    /// Toggle buttons; their image shows OnImg or OffImg.
    platform::Ref<platform::Button> BtnMusic, BtnSound, BtnVibration;
    platform::Ref<platform::Slider> SliderSessitivty;
    platform::Sprite OnImg, OffImg;
    /// Lowest sensitivity that is stored.
    float MinSensitvityValue = 0.2f;
    /// The mission's aim-view rotators (pitch and yaw); without both the sensitivity is only
    /// stored, which the aim view reads itself.
    platform::Ref<game::player::camerarotate> GunCameraRotate;
    platform::Ref<game::player::playerrotate> GunCameraPlayerRotate;

    void OnBtnMusic();
    void OnBtnSound();
    void OnBtnVibration();
    void OnSliderSessitivty(float value);
    /// The rotators' sensitivities (yaw and pitch) become `SensVal`.
    void SetSensitivity(float SensVal);
    /// Resumes a paused mission (time scale 1).
    void ResumeButton();

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void ShowToggle(platform::Button* button, bool on);
    /// Flips the flag stored under `key` and shows it on `button`.
    void Toggle(platform::Button* button, std::string_view key);
    bool RotatorsLinked() const;
    /// Raises a stored sensitivity at or below the minimum, then puts it on the slider.
    void SyncSensitivity();
};

}  // namespace game::menus
