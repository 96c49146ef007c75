// chance_timeout_script.h: the revive countdown on the out-of-bullets chance panel: a number
// counting down from 5 beside a filling ring, a claim button that plays the "OnRevive" video for
// 3 more bullets, and a no-thanks button. Running out, or declining, ends the mission in defeat.
//
// The countdown's progress is the ring's fill amount, which the panel's own animation raises
// from 0 to 1; this component only sets it to 0 at the start and reads it. While the revive
// video is asked for (`inAdsMode`) the countdown holds; a video closed without its reward leaves
// it held, and the player ends it with no-thanks. The routine belongs to the panel's object, so
// hiding the panel (after a revive) ends it; showing the panel again starts a new countdown.
#pragma once

#include "platform/engine/class_level.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game::rewards {

class ChanceTimeout_Script : public platform::Component {
public:
    struct ClassState {
        /// The countdown of the loaded controller scene (the first one alive).
        platform::Ref<ChanceTimeout_Script> Instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// The ring; its fill amount (0 to 1) is the countdown's progress.
    platform::Ref<platform::Image> TimeOutFiller;
    /// The seconds left.
    platform::Ref<platform::Text> TimeOutText;
    /// The number the countdown starts from (the factor of the fill is fixed at 5).
    float TotalTime = 5;
    /// The claim video is asked for; the countdown holds.
    bool inAdsMode = false;

    /// The panel was shown: fill 0 and the countdown starts.
    void StartTimeOutTimerEvent();
    /// The claim button: holds the countdown and asks for the revive video.
    void OnClaimBullets();
    /// The revive video was watched: 3 more bullets and play resumes.
    void OnGetBullets();
    /// The no-thanks button (and the countdown running out): defeat.
    void OnNothanksBtn();

    /// The number the countdown shows for fill amount `fill`.
    static float SecondsShown(float totalTime, float fill);

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    platform::Routine Countdown();
    void HidePanel();

    platform::RoutineId countdown_{};
    bool counting_ = false;
};

}  // namespace game::rewards
