/*
 * Runs two fire-button tutorials. In TutorialScript, Update turns button input into calls of
 * ChangeTut, which moves the counter `Ti` on and shows the next panel at once or through a delayed
 * event. `TutCheck` is the lock between them: Update sets it when it advances, and the panel
 * events and TutOff clear it. TutorialForSpecials is independent and shows a single hint for one
 * press, then disables itself.
 */
#include "game/player/tutorial_script.h"

#include "game/core/strings_script.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace game::player {

using core::StringsScript;

void TutorialScript::Fields(platform::FieldVisitor& v) {
    v("MainTutPanal", MainTutPanal);
    v("TapTutPanal", TapTutPanal);
    v("MoveTutPanal", MoveTutPanal);
    v("ShootTutPanal", ShootTutPanal);
    v("TapTutPanalDealy", TapTutPanalDealy);
    v("ShootTutPanalDealy", ShootTutPanalDealy);
    v("Ti", Ti);
}

// ChangeTut schedules the tap and shoot events by name, so those strings must match its Invoke
// calls.
const platform::MethodTable& TutorialScript::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&TutorialScript::TapTutPanalEvent>("TapTutPanalEvent"),
        platform::Method<&TutorialScript::MoveTutPanalEvent>("MoveTutPanalEvent"),
        platform::Method<&TutorialScript::ShootTutPanalEvent>("ShootTutPanalEvent"),
    }};
    return table;
}

void TutorialScript::Show(platform::Ref<platform::GameObject>& panel, bool on) {
    if (platform::GameObject* p = panel.get()) p->SetActive(on);
}

void TutorialScript::TutOff() {
    Show(MainTutPanal, false);
    Show(TapTutPanal, false);
    Show(MoveTutPanal, false);
    Show(ShootTutPanal, false);
    TutCheck = false;
}

void TutorialScript::Start() {
    Ti = 0;
    TutOff();
    Show(MainTutPanal, true);
    ChangeTut();
}

// Each call moves exactly one step, and `Ti` names the step already begun, not the panel on
// screen: it becomes 3 when the shoot hint is scheduled, while the move panel stays up until the
// delay is over. From 4 on, calls do nothing.
void TutorialScript::ChangeTut() {
    switch (Ti) {
        case 0:
            Ti = 1;
            Invoke("TapTutPanalEvent", TapTutPanalDealy);
            break;
        case 1:
            Ti = 2;
            MoveTutPanalEvent();
            break;
        case 2:
            Ti = 3;
            Invoke("ShootTutPanalEvent", ShootTutPanalDealy);
            break;
        case 3:
            Ti = 4;
            TutOff();
            break;
        default:
            break;
    }
}

void TutorialScript::TapTutPanalEvent() {
    Show(MoveTutPanal, false);
    Show(ShootTutPanal, false);
    Show(TapTutPanal, true);
    TutCheck = false;
}

void TutorialScript::MoveTutPanalEvent() {
    Show(TapTutPanal, false);
    Show(ShootTutPanal, false);
    Show(MoveTutPanal, true);
    TutCheck = false;
}

// Ends the delay that began at step 3. Clearing `TutCheck` is what lets the next release finish
// the tutorial.
void TutorialScript::ShootTutPanalEvent() {
    if (FireDuringShootDelay) {
        // The player fired before the hint could show: it is skipped.
        FireDuringShootDelay = false;
        TutOff();
        return;
    }
    Show(TapTutPanal, false);
    Show(MoveTutPanal, false);
    Show(ShootTutPanal, true);
    TutCheck = false;
}

void TutorialScript::Update() {
    platform::Input& input = engine().Module<platform::Input>();
    if (input.GetButtonUp(StringsScript::Input_Fire1) && Ti == 3) {
        // A set lock at step 3 means the shoot hint is still pending, so this release is only
        // remembered for ShootTutPanalEvent.
        if (TutCheck) {
            FireDuringShootDelay = true;
            return;
        }
        TutCheck = true;
        ChangeTut();
    } else if (input.GetButton(StringsScript::Input_Fire1) && !TutCheck && Ti <= 2) {
        // The lock is set before ChangeTut because the move step clears it inside that call; set
        // afterwards, it would stay on and block the step to the shoot hint.
        TutCheck = true;
        ChangeTut();
    }
}

void TutorialForSpecials::Fields(platform::FieldVisitor& v) {
    v("PlayBeforeLevelCheck", PlayBeforeLevelCheck);
    v("TutorialBaseToShow", TutorialBaseToShow);
    v("IsTutorialPlaying", IsTutorialPlaying);
}

// A missing stored level counts as 0. With the default limit of 5, levels 0 to 4 show the hint;
// from 5 on, or without a hint object, the component turns itself off.
void TutorialForSpecials::Start() {
    IsTutorialPlaying = false;
    const int level = engine().prefs().GetInt(StringsScript::Pref_LevelNumber, 0);
    if (level < PlayBeforeLevelCheck && TutorialBaseToShow)
        IsTutorialPlaying = true;
    else
        SetEnabled(false);
}

void TutorialForSpecials::Update() {
    if (!IsTutorialPlaying) return;
    platform::Input& input = engine().Module<platform::Input>();
    platform::GameObject* hint = TutorialBaseToShow.get();
    if (input.GetButtonDown(StringsScript::Input_Fire1) && hint) hint->SetActive(true);
    // The first release ends the hint for good, since a disabled component gets no further
    // updates.
    if (input.GetButtonUp(StringsScript::Input_Fire1)) {
        IsTutorialPlaying = false;
        if (hint) hint->SetActive(false);
        SetEnabled(false);
    }
}

}  // namespace game::player
