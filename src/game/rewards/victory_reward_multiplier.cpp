/*
 * Offers the mission's coins times a multiplier that follows the sweep animation, and pays the
 * product once a rewarded video grants it. Clip events arrive in OnAnimationEvent and lead to
 * Offer, which sets multiplierValue and redraws the texts. A claim stops the sweep first, then
 * asks the loader for the right to start a video; the video's callback must win the loader's
 * payment claim before coins are added. The same multiplierValue is shown and paid, so whatever
 * changes it must go through Offer.
 */
#include "game/rewards/victory_reward_multiplier.h"

#include <algorithm>

#include "game/core/addtive_script.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/game_manager.h"
#include "game/core/strings_script.h"
#include "game/rewards/multiplier_zones.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/animation/animation_library.h"
#include "platform/animation/animation_player.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace game::rewards {

using KorvaneMediation::CustomAdsScript;
using S = core::StringsScript;

namespace {
constexpr std::string_view kZoneEvent = "MultiplierEvent";
}

// additionValue and rewardGiven are inherited members, listed here beside the class's own.
void VictoryRewardMultiplier::Fields(platform::FieldVisitor& v) {
    v("m_animation", m_animation);
    v("goldHeaderText", goldHeaderText);
    v("rewardValueText", rewardValueText);
    v("zoneTexts", zoneTexts);
    v("rewardClaimBtn", rewardClaimBtn);
    v("rewardAnimation", rewardAnimation);
    v("additionValue", additionValue);
    v("multiplierValue", multiplierValue);
    v("baseRewardValue", baseRewardValue);
    v("rewardGiven", rewardGiven);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
}

// UpdateHeaderText has to keep this exact name, because the grant schedules it through Invoke with
// the same string.
const platform::MethodTable& VictoryRewardMultiplier::Methods() const {
    using T = VictoryRewardMultiplier;
    static const platform::MethodTable table{{
        platform::Method<&T::MultiplierEvent>("MultiplierEvent"),
        platform::Method<&T::OnClickCollectRewardFunction>("OnClickCollectRewardFunction"),
        platform::Method<&T::MultiplierReward_Process>("MultiplierReward_Process"),
        platform::Method<&T::StopAnimation>("StopAnimation"),
        platform::Method<&T::UpdateHeaderText>("UpdateHeaderText"),
    }};
    return table;
}

// Returns an empty list when there is no player, no valid clip or no such clip in the library, so
// callers must handle empty.
std::vector<int> VictoryRewardMultiplier::ZoneValues() const {
    std::vector<int> zones;
    const platform::AnimationPlayer* sweep = m_animation.get();
    if (!sweep || !sweep->clip.valid()) return zones;
    platform::AnimationLibrary& library = engine().Module<platform::AnimationLibrary>();
    const platform::AnimationClipData* clip = library.FindClip(sweep->clip.assetName);
    if (!clip) return zones;
    std::vector<platform::ContentIssue> issues;
    zones = ReadMultiplierZones(*clip, library.ClipPath(sweep->clip.assetName).string(), issues);
    // Each problem once per run and object: the zones are read at every offer.
    if (!zonesReported_)
        for (const auto& issue : issues)
            engine().log().Error(issue.ToString());
    // Set after the first read that finds a clip, with or without issues. The early returns above
    // leave it unset, so a clip assigned later still gets its problems logged.
    zonesReported_ = true;
    return zones;
}

// Returns true only for the two event names handled here.
bool VictoryRewardMultiplier::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.function == kZoneEvent) {
        MultiplierEvent(event.intParameter);
        return true;
    }
    if (event.function == "StopAnimation") {
        StopAnimation();
        return true;
    }
    return false;
}

void VictoryRewardMultiplier::OnEnable() {
    if (core::GameManager* session = core::GameManager::Class(engine()).instance.get())
        baseRewardValue = session->MissionWinMoney;
    // Until the pointer reaches its first zone the offer is the lowest zone, never nothing.
    const std::vector<int> zones = ZoneValues();
    // The empty case needs its own branch, since min_element would return the end iterator and
    // reading that is undefined. Zones 3, 2, 5 start the offer at 2, although 3 comes first in the
    // clip.
    Offer(zones.empty() ? 1 : *std::min_element(zones.begin(), zones.end()));
}

void VictoryRewardMultiplier::Update() {
    // The session raises additionValue for a boosted victory after the screen has opened.
    if (additionValue != shownAddition_) Offer(zone_);
}

// Remembers the zone and the addition it was drawn with, so Update redraws once per change of
// additionValue and not on each frame.
void VictoryRewardMultiplier::Offer(int zone) {
    zone_ = zone;
    shownAddition_ = additionValue;
    // The addition raises the multiplier, not the coins: zone 3 with addition 1 and a base of 200
    // offers 4 x 200 = 800.
    multiplierValue = zone + additionValue;
    if (platform::Text* text = rewardValueText.get())
        text->text = std::to_string(baseRewardValue * multiplierValue);
    const std::vector<int> zones = ZoneValues();
    // Stops at the shorter list, so labels beyond the last zone keep their text.
    for (size_t k = 0; k < zoneTexts.size() && k < zones.size(); ++k)
        if (platform::Text* label = zoneTexts[k].get())
            label->text = "x" + std::to_string(zones[k] + additionValue);
}

void VictoryRewardMultiplier::MultiplierEvent(int value) {
    Offer(value);
}

// Runs both for a claim and for a clip event of the same name. The last offered zone stays in
// force, though Update still applies a later change of additionValue.
void VictoryRewardMultiplier::StopAnimation() {
    if (platform::AnimationPlayer* sweep = m_animation.get()) {
        sweep->Stop();
        sweep->SetEnabled(false);
    }
}

void VictoryRewardMultiplier::SetClaimInteractable(bool interactable) {
    // Once the reward is given, a request to enable the button leaves it disabled.
    if (platform::Button* button = rewardClaimBtn.get())
        button->SetInteractable(interactable && !rewardGiven);
}

void VictoryRewardMultiplier::OnClickCollectRewardFunction() {
    if (rewardGiven) return;
    StopAnimation();
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    if (!facade) return;
    // The loader keeps the one victory payment: no video while it is paid or another is pending.
    if (core::AddtiveScript* loader = engine().FindObjectOfType<core::AddtiveScript>())
        if (!loader->BeginVictoryVideo()) return;
    // The callback holds a reference it tests when it runs, because this object may be gone by the
    // time the video ends.
    platform::Ref<VictoryRewardMultiplier> self = platform::RefTo(*this);
    facade->ShowRewardedVideo(S::ShowReward_VictoryRewardMultiplier, [self] {
        if (VictoryRewardMultiplier* multiplier = self.get())
            multiplier->MultiplierReward_Process();
    });
}

// Order matters: the loader's claim comes before the coins, so a payment made elsewhere in the
// meantime blocks this one, and rewardGiven turns a repeated callback into a no-op. Without a
// loader, rewardGiven alone guards the payment.
void VictoryRewardMultiplier::MultiplierReward_Process() {
    if (rewardGiven) return;
    if (core::AddtiveScript* loader = engine().FindObjectOfType<core::AddtiveScript>())
        if (!loader->ClaimVictoryPayment()) return;
    rewardGiven = true;
    engine().prefs().AddInt(S::Pref_Gold, multiplierValue * baseRewardValue);
    engine().log().Infof("Victory reward multiplied: {} x {} = {} coins", baseRewardValue,
                         multiplierValue, multiplierValue * baseRewardValue);
    // The stored balance has already changed; the header catches up a second later and reads the
    // value stored at that moment.
    Invoke("UpdateHeaderText", 1.f);
    if (platform::Button* button = rewardClaimBtn.get()) button->SetInteractable(false);
    if (platform::Component* burst = rewardAnimation.get()) burst->SetEnabled(true);
    if (core::GameAnalyticsHandler* reporter = gameAnalyticsHandler.get())
        reporter->Send_LevelActions({"WinScreen", "Reward2XGranted"});
}

void VictoryRewardMultiplier::UpdateHeaderText() {
    if (platform::Text* text = goldHeaderText.get())
        text->text = std::to_string(engine().prefs().GetInt(S::Pref_Gold, 0));
}

}  // namespace game::rewards
