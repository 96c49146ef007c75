/*
 * Ties the settings controls to the engine's stored preferences, which hold the real state; the
 * buttons and the slider only mirror it. Start reads the keys and draws the controls, and each
 * control's handler writes its key and refreshes what it shows. The three switches share Toggle,
 * while every sensitivity change goes through SyncSensitivity, which enforces the minimum before
 * the slider and the rotators see the value.
 */
#include "game/menus/settings_script.h"

#include "game/core/audio_manager.h"
#include "game/core/strings_script.h"
#include "game/player/legacy_rotators.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace game::menus {

using S = game::core::StringsScript;

void Settings_Script::Fields(platform::FieldVisitor& v) {
    v("BtnMusic", BtnMusic);
    v("BtnSound", BtnSound);
    v("BtnVibration", BtnVibration);
    v("SliderSessitivty", SliderSessitivty);
    v("OnImg", OnImg);
    v("OffImg", OffImg);
    v("MinSensitvityValue", MinSensitvityValue);
    v("GunCameraRotate", GunCameraRotate);
    v("GunCameraPlayerRotate", GunCameraPlayerRotate);
}

const platform::MethodTable& Settings_Script::Methods() const {
    using T = Settings_Script;
    static const platform::MethodTable table{{
        platform::Method<&T::OnBtnMusic>("OnBtnMusic"),
        platform::Method<&T::OnBtnSound>("OnBtnSound"),
        platform::Method<&T::OnBtnVibration>("OnBtnVibration"),
        platform::Method<&T::OnSliderSessitivty>("OnSliderSessitivty"),
        platform::Method<&T::SetSensitivity>("SetSensitivity"),
        platform::Method<&T::ResumeButton>("ResumeButton"),
    }};
    return table;
}

void Settings_Script::ShowToggle(platform::Button* button, bool on) {
    if (!button) return;
    // A button without an image keeps its look; the stored value still toggles.
    if (auto* image = button->GetComponent<platform::Image>()) image->sprite = on ? OnImg : OffImg;
}

void Settings_Script::Start() {
    platform::KeyValueStore& prefs = engine().prefs();
    // A key that was never stored reads as 0, so the switch shows as off.
    ShowToggle(BtnMusic.get(), prefs.GetInt(S::Pref_Music, 0) == 1);
    ShowToggle(BtnSound.get(), prefs.GetInt(S::Pref_Sound, 0) == 1);
    ShowToggle(BtnVibration.get(), prefs.GetInt(S::Pref_Vibration, 0) == 1);
    SyncSensitivity();
}

void Settings_Script::SyncSensitivity() {
    platform::KeyValueStore& prefs = engine().prefs();
    // With the default minimum of 0.2, a stored 0.1 or a missing key (read as 0) becomes 0.2,
    // while 0.5 stays. This must run before the slider is set, or the slider would show a value
    // below the minimum.
    if (prefs.GetFloat(S::Pref_Sensitivty, 0.f) <= MinSensitvityValue)
        prefs.SetFloat(S::Pref_Sensitivty, MinSensitvityValue);
    platform::Slider* slider = SliderSessitivty.get();
    if (slider) slider->SetValue(prefs.GetFloat(S::Pref_Sensitivty, 0.f));
    // The rotators get the value read back from the slider, so they match what it holds; without a
    // slider they get the stored one.
    if (RotatorsLinked())
        SetSensitivity(slider ? slider->value() : prefs.GetFloat(S::Pref_Sensitivty, 0.f));
}

void Settings_Script::Toggle(platform::Button* button, std::string_view key) {
    platform::KeyValueStore& prefs = engine().prefs();
    const bool wasOn = prefs.GetInt(key, 0) != 0;
    // The button may be null, in which case only the stored flag changes.
    ShowToggle(button, !wasOn);
    prefs.SetInt(key, wasOn ? 0 : 1);
}

void Settings_Script::OnBtnMusic() {
    Toggle(BtnMusic.get(), S::Pref_Music);
    // Must follow Toggle: the call is not given the new state, so the flag has to be stored by
    // then.
    game::core::Audio_Manager::SetVolumes(engine());
}

void Settings_Script::OnBtnSound() {
    Toggle(BtnSound.get(), S::Pref_Sound);
    game::core::Audio_Manager::SetVolumes(engine());
}

void Settings_Script::OnBtnVibration() {
    // Haptics read the stored value whenever they play.
    Toggle(BtnVibration.get(), S::Pref_Vibration);
}

void Settings_Script::OnSliderSessitivty(float value) {
    // The raw value is stored first and corrected by the sync: dragging to 0.1 stores 0.1, then
    // 0.2, and moves the slider to 0.2.
    engine().prefs().SetFloat(S::Pref_Sensitivty, value);
    SyncSensitivity();
}

bool Settings_Script::RotatorsLinked() const {
    return GunCameraRotate && GunCameraPlayerRotate;
}

void Settings_Script::SetSensitivity(float SensVal) {
    // Each link is tested on its own because this method can also be bound by name, which bypasses
    // the RotatorsLinked check.
    if (auto* yaw = GunCameraPlayerRotate.get()) yaw->sensitivityX = SensVal;
    if (auto* pitch = GunCameraRotate.get()) pitch->sensitivityY = SensVal;
}

void Settings_Script::ResumeButton() {
    engine().time().SetTimeScale(1.f);
}

}  // namespace game::menus
