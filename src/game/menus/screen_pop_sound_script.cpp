/*
 * Requests one named sound at one of two points in the component's life; Awake and Start test
 * ForSplashScreen for opposite values, so only one of them plays it.
 */
#include "game/menus/screen_pop_sound_script.h"

#include "game/core/audio_manager.h"

namespace game::menus {

void ScreenPopSound_Script::Fields(platform::FieldVisitor& v) {
    v("SoundVal", SoundVal);
    v("ForSplashScreen", ForSplashScreen);
}

void ScreenPopSound_Script::Awake() {
    if (!ForSplashScreen) game::core::Audio_Manager::ClickSound(engine(), SoundVal);
}

void ScreenPopSound_Script::Start() {
    if (ForSplashScreen) game::core::Audio_Manager::ClickSound(engine(), SoundVal);
}

}  // namespace game::menus
