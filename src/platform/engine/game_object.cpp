/*
 * Connects a scene object to its engine: changes of activity or parent work out the effective
 * state here and pass it on for the engine to spread, and both ways of adding a component end in
 * one attach step that links it to its object before the engine hears of it.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), token_(MakeLifeToken()), transform_(*this) {}

GameObject::~GameObject() = default;

ComponentRegistry& GameObject::registry() const {
    return engine_->registry();
}

void GameObject::SetLayer(int layer) {
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !alive()) return;
    activeSelf_ = active;
    if (building_) return;  // the builder activates the whole hierarchy once it is complete
    Transform* p = transform_.parent();
    // A root counts as having an active parent; a child switched on under an inactive one passes
    // false.
    bool parentActive = !p || p->gameObject().activeInHierarchy();
    engine_->PropagateActive(*this, active && parentActive);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    if (p) scene_ = p->gameObject().scene_;
    if (building_) return;
    bool parentActive = !p || p->gameObject().activeInHierarchy();
    engine_->PropagateActive(*this, activeSelf_ && parentActive);
}

Component& GameObject::AddComponent(const ComponentType& type) {
    if (!type.create)
        throw std::logic_error("component type has no default constructor: " + type.name);
    return Attach(type.create(), type);
}

Component& GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
    c->object_ = this;
    c->type_ = &type;
    c->token_ = MakeLifeToken();
    // Taken before the move, which leaves `c` empty; the component itself stays put when the
    // vector grows.
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++componentsAdded_;
    engine_->OnComponentAdded(ref);
    return ref;
}

}  // namespace platform
