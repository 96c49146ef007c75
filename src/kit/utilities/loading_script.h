// loading_script.h: the kit's loading bar. It fills at a tenth per second while the kit starts
// its services and at one per second once they are all started (AllSDKInitialized), ending
// exactly at full.
//
// The fill steps by the scaled frame time. `IsUsingLoading` tells the start-up that this bar is
// on screen, which shifts its splash step by one real second.
#pragma once

#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace platform {
class Image;
}

namespace KorvaneMediation {

class LoadingScript : public platform::Component {
public:
    struct ClassState {
        /// The first live loading bar of the run.
        platform::Ref<LoadingScript> Instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// The bar: an image drawn filled from 0 to 1.
    platform::Ref<platform::Image> LoadingFillImage;
    /// The start-up waits for this loading screen.
    bool IsUsingLoading = false;

    void Awake() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace KorvaneMediation
