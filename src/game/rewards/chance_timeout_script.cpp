/*
 * Runs the revive offer's countdown, which ends in defeat unless the player earns bullets first.
 * The ring's fill amount is the clock: the routine reads it, shows the seconds left and declines
 * the offer once the ring is full. Claiming raises inAdsMode, which holds the routine while the
 * overlay requests a video; the reward returns through OnGetBullets, and declining goes through
 * OnNothanksBtn.
 */
#include "game/rewards/chance_timeout_script.h"

#include <cmath>

#include <fmt/format.h>

#include "game/core/game_manager.h"
#include "game/core/yield_wait_seconds_script.h"
#include "game/rewards/ads_overlay_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::rewards {

void ChanceTimeout_Script::Fields(platform::FieldVisitor& v) {
    v("TimeOutFiller", TimeOutFiller);
    v("TimeOutText", TimeOutText);
    v("TotalTime", TotalTime);
    v("inAdsMode", inAdsMode);
}

const platform::MethodTable& ChanceTimeout_Script::Methods() const {
    using T = ChanceTimeout_Script;
    static const platform::MethodTable table{{
        platform::Method<&T::StartTimeOutTimerEvent>("StartTimeOutTimerEvent"),
        platform::Method<&T::OnClaimBullets>("OnClaimBullets"),
        platform::Method<&T::OnGetBullets>("OnGetBullets"),
        platform::Method<&T::OnNothanksBtn>("OnNothanksBtn"),
    }};
    return table;
}

void ChanceTimeout_Script::Awake() {
    platform::InstanceHolder::ClaimFirst(Class(engine()).Instance, *this);
}

// Drops the number in five equal steps of the ring whatever the total is. With a total of 5, a
// fill of 0.5 gives 5 - trunc(2.5) = 3, and a full ring gives 0.
float ChanceTimeout_Script::SecondsShown(float totalTime, float fill) {
    return totalTime - std::trunc(fill * 5.f);
}

void ChanceTimeout_Script::StartTimeOutTimerEvent() {
    // Emptied before the routine starts, since a ring left full by an earlier countdown would end
    // the new one on its first pass.
    if (platform::Image* ring = TimeOutFiller.get()) ring->SetFillAmount(0);
    // One countdown at a time: a second start begins it again.
    if (counting_) StopCoroutine(countdown_);
    counting_ = true;
    countdown_ = StartCoroutine(Countdown());
}

platform::Routine ChanceTimeout_Script::Countdown() {
    for (;;) {
        const platform::Image* ring = TimeOutFiller.get();
        // Sampled once per pass, so the end test below judges the same value the text has just
        // shown. Without a ring the fill stays 0 and the countdown never runs out.
        const float fill = ring ? ring->fillAmount() : 0.f;
        if (platform::Text* text = TimeOutText.get())
            text->text = fmt::format("{}", SecondsShown(TotalTime, fill));
        co_await core::YieldWaitSecondsScript::waitForSeconds0_01;
        // Holds the end test while a video is requested or playing, so the offer cannot expire
        // behind it.
        while (inAdsMode)
            co_await platform::NextFrame{};
        if (fill >= 1.f) {
            co_await platform::NextFrame{};
            // Cleared before declining because the routine is about to finish by itself, and a
            // later start must not try to stop it.
            counting_ = false;
            OnNothanksBtn();
            co_return;
        }
    }
}

void ChanceTimeout_Script::OnClaimBullets() {
    // Raised before the request so that the countdown is already held when the overlay takes over.
    inAdsMode = true;
    if (AdsOverlayScript* overlay = AdsOverlayScript::Class(engine()).Instance.get())
        overlay->OnChanceClaimBtn();
}

void ChanceTimeout_Script::HidePanel() {
    if (core::GameManager* session = core::GameManager::Class(engine()).instance.get())
        if (platform::GameObject* panel = session->ChancePanal.get()) panel->SetActive(false);
}

void ChanceTimeout_Script::OnGetBullets() {
    core::GameManager* session = core::GameManager::Class(engine()).instance.get();
    // A reward that arrives after the mission ended (declined while the reward was on its way)
    // must not hide the end screen or hand out bullets.
    if (!session || session->MissionEnded()) return;
    inAdsMode = false;
    HidePanel();
    session->CanvesLocker(false);
    session->TotalBullets += 3;
    session->SetBulletText();
}

// Reached both from the button and from the expired countdown, so either way ends in the same
// defeat.
void ChanceTimeout_Script::OnNothanksBtn() {
    inAdsMode = false;
    HidePanel();
    if (core::GameManager* session = core::GameManager::Class(engine()).instance.get())
        session->GameCompelteDefeat();
}

}  // namespace game::rewards
