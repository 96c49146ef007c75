// range_values.h: a closed range of floats, as set on scene objects (the aim view's limits).
#pragma once

#include "platform/engine/fields.h"

namespace game::core {

struct RangeValues {
    float Min = 0;
    float Max = 0;

    void Fields(platform::FieldVisitor& v) {
        v("Min", Min);
        v("Max", Max);
    }
};

}  // namespace game::core
