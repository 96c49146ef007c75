// player_camera_rotation.h: the aim view: dragging over the screen turns the scope camera.
//
// Every frame the drag axes, scaled by the stored sensitivity ("_Sensitivty", read each frame so
// a change on the settings screen applies at once), move the wanted yaw and pitch; both are kept
// inside their limits and the camera's local rotation eases toward them at `DampingSpeed`. Two
// edge zones turn the view continuously while a finger rests in one and another finger holds
// the track pad. Other components point the view by writing `yaw` and `pitch`; a value written
// outside the limits is clamped in the next frame.
#pragma once

#include "game/core/range_values.h"
#include "platform/engine/component.h"

namespace platform {
class AnimationPlayer;
class TrackPad;
}  // namespace platform

namespace game::player {

class PlayerCameraRotation : public platform::Component {
public:
    /// The drag surface; its pressed state enables the edge zones.
    platform::Ref<platform::TrackPad> trackPad;
    /// The sensitivity in use (overwritten every frame with the stored one).
    float turnSpeed = 3;
    /// Easing rate of the camera toward the wanted direction, per second.
    float DampingSpeed = 10;
    /// Allowed yaw, degrees.
    core::RangeValues X_Restrictoins{-60, 60};
    /// Allowed pitch, degrees.
    core::RangeValues Y_Restrictions{-30, 30};
    /// Wanted yaw, degrees, signed.
    float yaw = 0;
    /// Wanted pitch, degrees (about the camera's local X axis); an upward drag lowers it.
    float pitch = 0;
    /// A finger is in an edge zone.
    bool InAutoDragZone = false;
    /// The edge zones' turn rate, in place of the horizontal axis value.
    float DragValue = 10;
    /// The zones' indicators.
    platform::Ref<platform::AnimationPlayer> RightSlider;
    platform::Ref<platform::AnimationPlayer> LeftSlider;

    /// A finger went down in the left (`IsLeft`) or right edge zone.
    void BeginDrag(bool IsLeft);
    void EndDrag(bool IsLeft);

    /// The edge zones' signed rate: negative for the left zone.
    float finalDrag() const { return finalDragValue_; }

    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    float finalDragValue_ = 0;
};

}  // namespace game::player
