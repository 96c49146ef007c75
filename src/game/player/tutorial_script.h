// tutorial_script.h: the three-step hint sequence of a tutorial mission: tap, move, shoot.
//
// Each hint advances on the "Fire1" button (never blocking or consuming it): holding it while
// hint 1 is up (or pending) shows hint 2, holding it while hint 2 is up schedules hint 3, and
// releasing it after hint 3 appeared ends the tutorial. A release before hint 3 appears means the
// player has already fired: hint 3 is skipped and the tutorial ends when it would have shown.
// Hint events already scheduled still fire after a faster advance and show their hint.
#pragma once

#include "platform/engine/component.h"

namespace game::player {

class TutorialScript : public platform::Component {
public:
    platform::Ref<platform::GameObject> MainTutPanal;
    platform::Ref<platform::GameObject> TapTutPanal;
    platform::Ref<platform::GameObject> MoveTutPanal;
    platform::Ref<platform::GameObject> ShootTutPanal;
    /// Seconds of game time before hint 1 shows.
    float TapTutPanalDealy = 1;
    /// Seconds of game time before hint 3 shows.
    float ShootTutPanalDealy = 2;
    /// Step counter, 0 to 4.
    int Ti = 0;

    void TapTutPanalEvent();
    void MoveTutPanalEvent();
    void ShootTutPanalEvent();

    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void ChangeTut();
    void TutOff();
    void Show(platform::Ref<platform::GameObject>& panel, bool on);

    bool TutCheck = false;
    bool FireDuringShootDelay = false;
};

/// One hint shown while the player holds the fire button for the first time, in the early
/// levels only (stored level below `PlayBeforeLevelCheck`); then it is done for this mission.
class TutorialForSpecials : public platform::Component {
public:
    int PlayBeforeLevelCheck = 5;
    platform::Ref<platform::GameObject> TutorialBaseToShow;
    bool IsTutorialPlaying = false;

    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::player
