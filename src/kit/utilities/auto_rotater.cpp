/*
 * Turns each listed object a fixed step per frame, skipping entries whose object is unset or gone.
 */
#include "kit/utilities/auto_rotater.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace KorvaneMediation {

void AutoRotater::SpinOnAxis() {
    const float timeScale = engine().time().timeScale();
    for (const AutoRotaterData& entry : RotateObjcets) {
        platform::GameObject* object = entry.ObjectToSpin.get();
        if (!object) continue;
        // A speed of 4 gives 4 degrees a frame, or 2 with ScaledTime at time scale 0.5.
        const float factor = entry.ScaledTime ? timeScale : 1.f;
        object->transform().Rotate(entry.ObjectSpinSpeed * factor);
    }
}

}  // namespace KorvaneMediation
