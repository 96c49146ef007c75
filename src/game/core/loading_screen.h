// loading_screen.h: the persistent full-screen loading picture shown while scenes switch.
//
// Its only state is whether LoadScreenObject is active; it stays as last set across scene loads,
// so whoever turns it on before a switch relies on the next scene to turn it off. SetActive works
// by timed calls in scaled time, so the delay stretches in slow motion and never ends at time
// scale 0.
#pragma once

#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace game::core {

class LoadingScreen : public platform::Component {
public:
    struct ClassState {
        /// The first live loading screen of the run.
        platform::Ref<LoadingScreen> instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// The full-screen loading picture.
    platform::Ref<platform::GameObject> LoadScreenObject;

    /// After `Delay` scaled seconds, turns the picture on (`Value` true) or off. Does nothing
    /// when there is no loading screen (a scene opened without the first scene).
    static void SetActive(platform::Engine& engine, bool Value, float Delay);
    void TurnOnLoadScreen();
    void TurnOffLoadScreen();

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::core
