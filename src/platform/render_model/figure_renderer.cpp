/*
 * Turns a humanoid's joints into world-space capsules and spheres. A joint comes from its bone
 * object when that is set, otherwise from a fixed pose table scaled to the figure's height and
 * carried through the renderer's transform. FigureSegments reads all joints first, then builds the
 * torso, head, arms and legs from them. The pose tables and the pointer list in Bone are indexed
 * by FigureBone, so a change to that enum's order must be made in all of them.
 */
#include "platform/render_model/figure_renderer.h"

#include <array>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace platform {

namespace {

using Pose = std::array<Vec3, static_cast<size_t>(FigureBone::Count)>;

// Joints of a 1.8 m figure facing +Z, feet on the ground at the origin.
constexpr Pose kStand = {{
    {0, 0.98f, 0},           // hips
    {0, 1.36f, 0.01f},       // chest
    {0, 1.66f, 0.02f},       // head
    {-0.21f, 1.45f, 0},      // left shoulder
    {-0.26f, 1.15f, 0.02f},  // left elbow
    {-0.27f, 0.88f, 0.05f},  // left hand
    {0.21f, 1.45f, 0},       // right shoulder
    {0.26f, 1.15f, 0.02f},   // right elbow
    {0.27f, 0.88f, 0.05f},   // right hand
    {-0.1f, 0.93f, 0},       // left hip joint
    {-0.11f, 0.5f, 0.02f},   // left knee
    {-0.12f, 0.07f, 0},      // left foot
    {0.1f, 0.93f, 0},        // right hip joint
    {0.11f, 0.5f, 0.02f},    // right knee
    {0.12f, 0.07f, 0},       // right foot
}};

// Rifle up: both hands forward at the shoulder line.
constexpr Pose kAim = {{
    {0, 0.98f, 0},
    {0, 1.36f, 0.03f},
    {0.02f, 1.65f, 0.06f},
    {-0.21f, 1.45f, 0.02f},
    {-0.12f, 1.3f, 0.3f},
    {0.02f, 1.4f, 0.5f},
    {0.21f, 1.45f, 0},
    {0.22f, 1.2f, 0.12f},
    {0.08f, 1.38f, 0.22f},
    {-0.1f, 0.93f, 0},
    {-0.14f, 0.5f, 0.1f},
    {-0.16f, 0.07f, 0.05f},
    {0.1f, 0.93f, 0},
    {0.13f, 0.5f, -0.08f},
    {0.15f, 0.07f, -0.15f},
}};

// A kneel on the right knee: that knee is 0.08 m off the ground with its foot 0.55 m behind the
// origin, while the left foot is planted in front.
constexpr Pose kCrouch = {{
    {0, 0.55f, -0.1f},
    {0, 0.92f, 0.02f},
    {0, 1.2f, 0.08f},
    {-0.21f, 1.02f, 0.02f},
    {-0.14f, 0.85f, 0.3f},
    {0.0f, 0.95f, 0.5f},
    {0.21f, 1.02f, 0},
    {0.22f, 0.8f, 0.15f},
    {0.08f, 0.92f, 0.25f},
    {-0.11f, 0.52f, -0.1f},
    {-0.13f, 0.5f, 0.32f},
    {-0.14f, 0.07f, 0.25f},
    {0.11f, 0.52f, -0.1f},
    {0.14f, 0.08f, -0.15f},
    {0.15f, 0.07f, -0.55f},
}};

// Stretched out along Z with no joint above 0.34 m. The origin lies under the torso, with the feet
// 1.22 m behind it and the left hand 0.62 m ahead.
constexpr Pose kProne = {{
    {0, 0.2f, -0.35f},
    {0, 0.24f, 0.05f},
    {0, 0.34f, 0.36f},
    {-0.22f, 0.25f, 0.12f},
    {-0.28f, 0.12f, 0.38f},
    {-0.05f, 0.22f, 0.62f},
    {0.22f, 0.25f, 0.12f},
    {0.26f, 0.1f, 0.32f},
    {0.06f, 0.2f, 0.48f},
    {-0.1f, 0.18f, -0.4f},
    {-0.14f, 0.12f, -0.82f},
    {-0.16f, 0.08f, -1.22f},
    {0.1f, 0.18f, -0.4f},
    {0.16f, 0.12f, -0.82f},
    {0.2f, 0.08f, -1.22f},
}};

// A name not listed here, misspelt ones included, gives the standing pose without any report.
const Pose& PoseNamed(std::string_view pose) {
    if (pose == "aim") return kAim;
    if (pose == "crouch") return kCrouch;
    if (pose == "prone") return kProne;
    return kStand;
}

}  // namespace

// The tables are drawn for 1.8 m, so other heights scale all three axes evenly: at 0.9 m the
// standing head centre drops from 1.66 to 0.83. `bone` indexes the table unchecked and must be
// below Count.
Vec3 FigurePoseJoint(std::string_view pose, float height, FigureBone bone) {
    return PoseNamed(pose)[static_cast<size_t>(bone)] * (height / 1.8f);
}

// Entries follow FigureBone's order and point at the member refs themselves. Swapping two would
// silently hand out the wrong bone.
GameObject* FigureRenderer::Bone(FigureBone bone) const {
    const Ref<GameObject>* refs[] = {&hips,        &chest,     &head,          &leftUpperArm,
                                     &leftForearm, &leftHand,  &rightUpperArm, &rightForearm,
                                     &rightHand,   &leftThigh, &leftShin,      &leftFoot,
                                     &rightThigh,  &rightShin, &rightFoot};
    return refs[static_cast<size_t>(bone)]->get();
}

// A bone's position is already in world space, while a pose joint is in object space and needs the
// renderer's transform. The choice is made per joint, so a partly rigged figure mixes both.
Vec3 FigureRenderer::JointPosition(FigureBone bone) const {
    if (GameObject* b = Bone(bone)) return b->transform().position();
    return transform().TransformPoint(FigurePoseJoint(pose, height, bone));
}

// A visitor sees only the fields listed here, so a new one must be added by hand. The base class
// lists its own first.
void FigureRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("skinMaterial", skinMaterial);
    v("gearMaterial", gearMaterial);
    v("height", height);
    v("build", build);
    v("pose", pose);
    v("helmet", helmet);
    v("hips", hips);
    v("chest", chest);
    v("head", head);
    v("leftUpperArm", leftUpperArm);
    v("leftForearm", leftForearm);
    v("leftHand", leftHand);
    v("rightUpperArm", rightUpperArm);
    v("rightForearm", rightForearm);
    v("rightHand", rightHand);
    v("leftThigh", leftThigh);
    v("leftShin", leftShin);
    v("leftFoot", leftFoot);
    v("rightThigh", rightThigh);
    v("rightShin", rightShin);
    v("rightFoot", rightFoot);
}

std::vector<FigureSegment> FigureSegments(const FigureRenderer& f) {
    using B = FigureBone;
    std::array<Vec3, static_cast<size_t>(B::Count)> j;
    for (size_t i = 0; i < j.size(); ++i)
        j[i] = f.JointPosition(static_cast<B>(i));
    auto at = [&](B b) { return j[static_cast<size_t>(b)]; };
    // `s` follows height alone and `w` adds build, so a heavier figure gets thicker limbs and
    // torso but keeps its head, hands and boots. At height 1.8 and build 1.5 the belly radius
    // grows from 0.15 to 0.225 while the head stays at 0.115.
    const float s = f.height / 1.8f;
    const float w = s * f.build;
    std::vector<FigureSegment> out;
    // Enough for the 18 pieces of a helmeted figure: 3 for the torso, 3 for neck, head and helmet,
    // 6 for the arms and 6 for the legs.
    out.reserve(20);
    auto seg = [&](Vec3 a, Vec3 b, float r, FigureSkin skin) { out.push_back({a, b, r, skin}); };

    Vec3 hips = at(B::Hips), chest = at(B::Chest), head = at(B::Head);
    // The body's own up, from hips to chest, so the chest and helmet offsets follow a figure that
    // leans or lies down.
    Vec3 up = (chest - hips).Normalized();
    Vec3 shoulders = (at(B::LeftUpperArm) + at(B::RightUpperArm)) * 0.5f;
    // Torso: a belly and a broad chest across the shoulders.
    seg(hips, chest, 0.15f * w, FigureSkin::Outfit);
    // The ends stop 55% of the way to each shoulder because the radius adds the rest: standing,
    // 0.116 m plus 0.13 m reaches just past the shoulder at 0.21 m.
    Vec3 chestL = Lerp(shoulders, at(B::LeftUpperArm), 0.55f) - up * (0.1f * s);
    Vec3 chestR = Lerp(shoulders, at(B::RightUpperArm), 0.55f) - up * (0.1f * s);
    seg(chestL, chestR, 0.13f * w, FigureSkin::Outfit);
    seg(at(B::LeftThigh), at(B::RightThigh), 0.1f * w, FigureSkin::Outfit);  // pelvis
    // Neck and head.
    Vec3 neckTop = Lerp(shoulders, head, 0.55f);
    seg(shoulders, neckTop, 0.05f * w, FigureSkin::Skin);
    seg(head, head, 0.115f * s, FigureSkin::Skin);
    // Larger than the head and shifted up, so the lower part of the head stays visible.
    if (f.helmet)
        seg(head + up * (0.035f * s), head + up * (0.035f * s), 0.128f * s, FigureSkin::Gear);
    // Arms.
    for (auto [sh, el, ha] : {std::array{B::LeftUpperArm, B::LeftForearm, B::LeftHand},
                              std::array{B::RightUpperArm, B::RightForearm, B::RightHand}}) {
        seg(at(sh), at(el), 0.058f * w, FigureSkin::Outfit);
        seg(at(el), at(ha), 0.05f * w, FigureSkin::Outfit);
        seg(at(ha), at(ha), 0.048f * s, FigureSkin::Skin);
    }
    // Legs, with boots pointing along the figure's forward.
    Vec3 forward = f.transform().forward();
    for (auto [th, sh, ft] : {std::array{B::LeftThigh, B::LeftShin, B::LeftFoot},
                              std::array{B::RightThigh, B::RightShin, B::RightFoot}}) {
        seg(at(th), at(sh), 0.085f * w, FigureSkin::Outfit);
        seg(at(sh), at(ft), 0.068f * w, FigureSkin::Outfit);
        // The direction comes from the renderer's object, so turning a foot bone moves no boot;
        // only its position counts.
        seg(at(ft), at(ft) + forward * (0.13f * s), 0.055f * s, FigureSkin::Gear);
    }
    return out;
}

}  // namespace platform
