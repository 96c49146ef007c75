// figure_renderer.h: a humanoid drawn from its bones: body, limbs and head as capsules and
// spheres that follow the bone objects wherever animation, code or the ragdoll put them.
//
// Each bone is a scene object whose position is a joint (hips, chest, head centre, shoulder,
// elbow, hand, hip joint, knee, foot). A bone left unset takes its place from `pose`, a standing
// (or crouching, prone, aiming) figure `height` metres tall in the renderer object's own space,
// so a figure with no bones at all is still a person. `FigureSegments` lists what is drawn; the
// renderer and the tests both read it.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/render_model/mesh_renderer.h"

namespace platform {

class GameObject;

enum class FigureBone {
    Hips = 0,
    Chest,
    Head,
    LeftUpperArm,
    LeftForearm,
    LeftHand,
    RightUpperArm,
    RightForearm,
    RightHand,
    LeftThigh,
    LeftShin,
    LeftFoot,
    RightThigh,
    RightShin,
    RightFoot,
    Count
};

class FigureRenderer final : public Renderer {
public:
    // `material` (from Renderer) dresses the torso, arms and legs: the outfit.
    /// Face and hands.
    Material skinMaterial;
    /// Boots, belt and gloves; empty uses a dark default.
    Material gearMaterial;
    /// Metres, for the default pose.
    float height = 1.8f;
    /// Multiplies the limb and torso thickness.
    float build = 1;
    /// Pose of unset bones: "stand", "crouch", "prone" or "aim".
    std::string pose = "stand";
    /// Draw a helmet over the head.
    bool helmet = false;

    Ref<GameObject> hips, chest, head;
    Ref<GameObject> leftUpperArm, leftForearm, leftHand;
    Ref<GameObject> rightUpperArm, rightForearm, rightHand;
    Ref<GameObject> leftThigh, leftShin, leftFoot;
    Ref<GameObject> rightThigh, rightShin, rightFoot;

    /// The bone object of `bone`, or nullptr when unset.
    GameObject* Bone(FigureBone bone) const;
    /// World position of a joint: its bone's position, else the pose's.
    Vec3 JointPosition(FigureBone bone) const;

    void Fields(FieldVisitor& v) override;
};

/// What part of a figure a segment dresses.
enum class FigureSkin { Outfit = 0, Skin, Gear };

/// One drawn piece: a capsule from `a` to `b` (a sphere when a == b) of `radius` metres.
struct FigureSegment {
    Vec3 a, b;
    float radius = 0.1f;
    FigureSkin skin = FigureSkin::Outfit;
};

/// The capsules and spheres of `figure`, in world space.
std::vector<FigureSegment> FigureSegments(const FigureRenderer& figure);

/// The default joint of `bone` in `pose` for a figure of `height` metres, object space.
Vec3 FigurePoseJoint(std::string_view pose, float height, FigureBone bone);

}  // namespace platform
