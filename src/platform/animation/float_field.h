// float_field.h: reads and writes one numeric field of a component by name, through the
// component's Fields() list, so animation curves can drive any component without code per type.
//
// A field path is a field name, optionally followed by ".x"/".y"/".z" (vectors), ".r"/".g"/".b"/
// ".a" (colours) or the name of a record's field ("shape.radius"). Int fields take the rounded
// value and bool fields are on above 0.5, as animated flags are.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

class Component;

/// Sets the field; false when the component has no numeric field at that path.
bool SetFloatField(Component& component, std::string_view fieldPath, float value);
/// The field's value, or nothing when there is no numeric field at that path.
std::optional<float> GetFloatField(Component& component, std::string_view fieldPath);

}  // namespace platform
