// off_screen_indicator_target.h: marks an object for an on-screen indicator while it is active
// and enabled (put it on an enemy's marker object; hiding that object removes the marker).
#pragma once

#include "platform/engine/component.h"
#include "platform/math/color.h"
#include "platform/ui/sprite.h"

namespace platform {

class OffScreenIndicatorTarget final : public Component {
public:
    /// Show a marker over the target while it is in view.
    bool showOnScreen = true;
    /// Show an edge arrow while it is out of view.
    bool showOffScreen = true;
    Color color = Color::Red();
    Sprite icon;
    /// Added to the object's position (e.g. up to the head), metres.
    Vec3 offset;

    /// Where the marker points, world metres.
    Vec3 WorldPoint() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

/// The scene's indicator facility: holds the player camera the markers project through. Game
/// code links it and switches the camera (SetCamera) between the scope and third-person views.
class OffScreenIndicator final : public Component {
public:
    void SetCamera(GameObject* camera);
    GameObject* camera() const;
    /// Vertical field of view of the built-in projection, degrees.
    float fieldOfView = 60;
    /// Distance of edge markers from the screen border, pixels.
    float edgeMargin = 40;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

private:
    Ref<GameObject> playerCamera_;
};

}  // namespace platform
