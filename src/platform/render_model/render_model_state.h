// render_model_state.h: per-engine bookkeeping of the render descriptions (enable order).
#pragma once

#include <cstdint>

#include "platform/engine/engine_module.h"

namespace platform {

class RenderModelState final : public EngineModule {
public:
    explicit RenderModelState(Engine& engine) : EngineModule(engine) {}
    uint64_t NextOrder() { return ++order_; }

private:
    uint64_t order_ = 0;
};

}  // namespace platform
