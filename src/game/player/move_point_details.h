// move_point_details.h: what a move point (or the end point) asks of the player there: stance,
// running, whether it is a firing position, how the scope behaves, the speed of the leg to it.
#pragma once

#include "game/core/move_point_type.h"
#include "platform/engine/component.h"

namespace game::player {

class MovePointDetails : public platform::Component {
public:
    /// Stance at this point.
    core::MovePointType movepointtype = core::MovePointType::Standing;
    /// Running mode after arriving here; also the running animation for the leg that ends here.
    bool ShouldRun = false;
    /// A firing position: the player must kill before moving on.
    bool ShouldKill = true;
    /// Without a kill, leave at once instead of after 1 s.
    bool NoDelay = false;
    /// At a firing position, neither turn the player nor point the scope; leaving for this
    /// point keeps aim mode up.
    bool KeepZoom = false;
    /// Field of view the scope zooms to on arrival, degrees.
    float ScopeZoomValue = 15;
    /// The leg that ends here uses CustomSpeed.
    bool OverrideSpeed = false;
    /// Agent speed for that leg, metres per second.
    float CustomSpeed = 5;

    core::MovePointType GetPointType() const { return movepointtype; }

    void Fields(platform::FieldVisitor& v) override {
        v("movepointtype", movepointtype);
        v("ShouldRun", ShouldRun);
        v("ShouldKill", ShouldKill);
        v("NoDelay", NoDelay);
        v("KeepZoom", KeepZoom);
        v("ScopeZoomValue", ScopeZoomValue);
        v("OverrideSpeed", OverrideSpeed);
        v("CustomSpeed", CustomSpeed);
    }
};

}  // namespace game::player
