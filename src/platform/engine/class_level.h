// class_level.h: the class-level state of a class (its `instance` holder, its hand-off flags),
// held once per engine.
//
// Design: there are no mutable statics. Two engines in one process (tests, parallel bot runs)
// must share nothing, so a class that would keep static members keeps them in a plain struct
// instead and reaches it through the engine it runs in; every new engine starts from the
// struct's defaults, so nothing is ever reset by hand. The fields keep the names the class gives
// them:
//
//     class FiringSystem : public platform::Component {
//     public:
//         struct ClassState {
//             platform::Ref<FiringSystem> instance;
//             bool PlayerMissed = false;
//         };
//         static ClassState& Class(platform::Engine& e) { return
//         platform::ClassLevel<ClassState>(e); }
//     };
//
//     FiringSystem::Class(engine()).PlayerMissed = true;
//
// The struct lives in an engine module made the first time an engine asks for it (main thread).
// State that other threads read is atomic, and its reference is taken on the main thread.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/engine_module.h"

namespace platform {

template <class State>
class ClassLevelModule final : public EngineModule {
public:
    explicit ClassLevelModule(Engine& engine) : EngineModule(engine) {}
    State state{};
};

/// The engine's copy of `State`, made with its defaults on first use; main thread only.
template <class State>
State& ClassLevel(Engine& engine) {
    return engine.Module<ClassLevelModule<State>>().state;
}

}  // namespace platform
