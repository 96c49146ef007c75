// auto_rotater.h: the kit's spinner: turns objects about their local axes at constant rates per
// frame (not per second), for loading spinners and the like. An entry with ScaledTime follows the
// game's time scale, so a paused game stops its spin.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/math/vector.h"

namespace KorvaneMediation {

struct AutoRotaterData {
    platform::Ref<platform::GameObject> ObjectToSpin;
    /// Degrees per frame about x, y and z.
    platform::Vec3 ObjectSpinSpeed;
    /// Multiply the rate by the game's time scale.
    bool ScaledTime = false;

    void Fields(platform::FieldVisitor& v) {
        v("ObjectToSpin", ObjectToSpin);
        v("ObjectSpinSpeed", ObjectSpinSpeed);
        v("ScaledTime", ScaledTime);
    }
};

class AutoRotater : public platform::Component {
public:
    std::vector<AutoRotaterData> RotateObjcets;

    /// Turns every entry's object by one frame's rate, in list order.
    void SpinOnAxis();

    void Update() override { SpinOnAxis(); }
    void Fields(platform::FieldVisitor& v) override { v("RotateObjcets", RotateObjcets); }
};

}  // namespace KorvaneMediation
