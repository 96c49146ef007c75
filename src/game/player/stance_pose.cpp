/*
 * Reads the animator's "Stance" layer after animation has run for the frame and writes the
 * matching pose name to the figure. It keeps no state of its own.
 */
#include "game/player/stance_pose.h"

#include "platform/animation/animator.h"
#include "platform/engine/game_object.h"
#include "platform/render_model/figure_renderer.h"

namespace game::player {

void StancePose::Fields(platform::FieldVisitor& v) {
    v("animator", animator);
    v("figure", figure);
    v("standPose", standPose);
    v("crouchPose", crouchPose);
    v("pronePose", pronePose);
}

void StancePose::LateUpdate() {
    platform::Animator* a = animator.get();
    platform::FigureRenderer* f = figure.get();
    if (!a || !f) return;
    const int layer = a->GetLayerIndex("Stance");
    if (layer < 0) return;
    // During a blend the state being entered counts, not the one being left. A name with "To" is
    // cut after it: "StandToCrouch" gives "Crouch".
    std::string state = a->IsInTransition(layer) ? a->GetNextAnimatorStateInfo(layer).name
                                                 : a->GetCurrentAnimatorStateInfo(layer).name;
    // "CrouchToProne" heads for prone.
    if (auto to = state.find("To"); to != std::string::npos) state = state.substr(to + 2);
    // A state with any other name leaves the figure in its last pose.
    if (state == "Stand") f->pose = standPose;
    if (state == "Crouch") f->pose = crouchPose;
    if (state == "Prone") f->pose = pronePose;
}

}  // namespace game::player
