/*
 * Shows or hides the loading picture by delayed calls: the static SetActive looks up the claimed
 * screen and queues one of two methods by name, and that method switches the picture object.
 */
#include "game/core/loading_screen.h"

#include "platform/engine/engine.h"

namespace game::core {

void LoadingScreen::Awake() {
    platform::InstanceHolder::ClaimFirst(Class(engine()).instance, *this);
    engine().DontDestroyOnLoad(gameObject());
}

void LoadingScreen::Fields(platform::FieldVisitor& v) {
    v("LoadScreenObject", LoadScreenObject);
}

void LoadingScreen::SetActive(platform::Engine& engine, bool Value, float Delay) {
    LoadingScreen* screen = Class(engine).instance.get();
    if (!screen) return;
    // These two strings match the names in Methods(), so rename them together.
    screen->Invoke(Value ? "TurnOnLoadScreen" : "TurnOffLoadScreen", Delay);
}

void LoadingScreen::TurnOnLoadScreen() {
    // A null reference makes the call do nothing.
    if (auto* picture = LoadScreenObject.get()) picture->SetActive(true);
}

void LoadingScreen::TurnOffLoadScreen() {
    if (auto* picture = LoadScreenObject.get()) picture->SetActive(false);
}

const platform::MethodTable& LoadingScreen::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&LoadingScreen::TurnOnLoadScreen>("TurnOnLoadScreen"),
        platform::Method<&LoadingScreen::TurnOffLoadScreen>("TurnOffLoadScreen"),
    }};
    return table;
}

}  // namespace game::core
