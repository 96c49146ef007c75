// template_ref.h: a component field that names an object template
// (content/templates/<name>.json), the kind of field a spawner or an effect slot holds.
//
// Files store it as {"template": "<name>"} (null or absent for none). Loading a scene and
// `sniper content check` report a name with no template file, naming the file, object and field;
// copies of the component (Instantiate) keep the name. `Engine::Instantiate(ref, ...)` makes a
// copy of the template.
#pragma once

#include <string>

namespace platform {

struct TemplateRef {
    /// The template's file name without ".json"; empty for none.
    std::string name;

    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace platform
