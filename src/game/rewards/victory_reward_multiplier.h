// victory_reward_multiplier.h: the victory screen's reward multiplier: a pointer sweeps back and
// forth over a bar of multiplier zones and the screen offers the mission's coin reward times the
// zone under it; the claim button stops the sweep and asks for a rewarded video, whose reward
// alone grants the multiplied coins (replacing the plain reward of the Next button).
//
// The zone values are the `MultiplierEvent` events of the sweep clip on `m_animation` (content/
// animations/), and the zone labels follow its first pass. The offer starts at the lowest zone,
// so a claim before the pointer reaches a zone still offers a real multiple. The victory coins
// are paid once per mission, by the loader's ledger (AddtiveScript): the claim asks only while
// nothing is paid or pending, and the reward pays only if nothing paid first.
#pragma once

#include <vector>

#include "game/core/mission_ports.h"
#include "platform/animation/animation_event.h"

namespace platform {
class AnimationPlayer;
class Button;
class Text;
}  // namespace platform

namespace game::core {
class GameAnalyticsHandler;
}

namespace game::rewards {

class VictoryRewardMultiplier : public core::VictoryRewardMultiplierPort,
                                public platform::AnimationEventReceiver {
public:
    /// The pointer's sweep; its events call MultiplierEvent with each zone's value.
    platform::Ref<platform::AnimationPlayer> m_animation;
    /// The header's coin balance and the offered reward.
    platform::Ref<platform::Text> goldHeaderText, rewardValueText;
    /// The labels of the zones, left to right.
    std::vector<platform::Ref<platform::Text>> zoneTexts;
    platform::Ref<platform::Button> rewardClaimBtn;
    /// The coin burst played after the grant.
    platform::Ref<platform::Component> rewardAnimation;
    /// The multiplier currently offered, and the mission's coin reward.
    int multiplierValue = 0;
    int baseRewardValue = 0;
    platform::Ref<core::GameAnalyticsHandler> gameAnalyticsHandler;

    /// The pointer passes a zone of `value`: offers base × (value + additionValue).
    void MultiplierEvent(int value);
    /// The claim button: stops the sweep and asks for the "VictoryRewardMultiplier" video.
    void OnClickCollectRewardFunction();
    /// The video's reward: grants multiplierValue × baseRewardValue coins.
    void MultiplierReward_Process();
    void StopAnimation();
    /// Shows the stored coins in the header.
    void UpdateHeaderText();
    void SetClaimInteractable(bool interactable) override;

    /// The zone values of the sweep, in clip order (empty without a sweep clip).
    std::vector<int> ZoneValues() const;

    bool OnAnimationEvent(const platform::AnimationEvent& event) override;
    void OnEnable() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void Offer(int zone);

    int zone_ = 1;
    mutable bool zonesReported_ = false;
    int shownAddition_ = 0;
};

}  // namespace game::rewards
