// engine_module.h: the seam through which engine subsystems (physics, input, animation, UI,
// tweening, services...) join the frame loop without the core knowing them.
//
// A module is created on first use with `engine.Module<Physics>()` and lives as long as the
// engine. It is called at the phases of the frame it cares about (see engine.h).
#pragma once

namespace platform {

class Engine;

enum class FramePhase {
    Input,            // before anything else: input sources sample the frame's state
    AfterInput,       // after Input: what the frame's input means is fixed for every reader
    FixedStep,        // once per physics step, after the components' FixedUpdate
    AfterUpdate,      // after every Update and before step routines resume
    AfterLateUpdate,  // after every LateUpdate
    EndOfFrame,       // after end-of-frame routines and scene loads, before destruction
};

class EngineModule {
public:
    explicit EngineModule(Engine& engine) : engine_(engine) {}
    virtual ~EngineModule() = default;
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    virtual void OnPhase(FramePhase phase) {}
    /// Called once before the engine shuts down, while every object still exists.
    virtual void OnShutdown() {}

protected:
    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

}  // namespace platform
