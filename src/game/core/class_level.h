// class_level.h: the class-level state of a game class (its `instance`, its hand-off flags),
// held once per engine.
//
// Two engines in one process (tests, parallel bot runs) must share nothing, so a class that
// would keep static members keeps them in a plain struct instead and reaches it through the
// engine it runs in:
//
//     struct ClassState { platform::Ref<FiringSystem> instance; bool PlayerMissed = false; };
//     static ClassState& Class(platform::Engine& e) { return core::ClassLevel<ClassState>(e); }
//
//     FiringSystem::Class(engine()).PlayerMissed = true;
//
// The struct is made with its default values the first time an engine asks for it.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/engine_module.h"

namespace game::core {

template <class State>
class ClassLevelModule final : public platform::EngineModule {
public:
    explicit ClassLevelModule(platform::Engine& engine) : EngineModule(engine) {}
    State state;
};

/// The engine's copy of `State`; main thread only.
template <class State>
State& ClassLevel(platform::Engine& engine) {
    return engine.Module<ClassLevelModule<State>>().state;
}

}  // namespace game::core
