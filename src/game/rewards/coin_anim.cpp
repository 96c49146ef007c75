/*
 * Each enable starts one coroutine that runs the whole burst. It scatters the children with
 * tweens, waits, steps the shared index `i` over them while CoinAddUp launches each flight, and
 * last schedules CallToHide by name. A flight's completion brings its coin back to the centre and
 * hides it, so the next enable finds the coins ready.
 */
#include "game/rewards/coin_anim.h"

#include "game/core/strings_script.h"
#include "game/core/yield_wait_seconds_script.h"
#include "platform/engine/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/tween/tweens.h"

namespace game::rewards {

namespace {
constexpr float kBurstSeconds = 0.3f;
constexpr float kFlightSeconds = 0.3f;
}  // namespace

void CoinAnim::Fields(platform::FieldVisitor& v) {
    v("i", i);
    v("upperCoinPos", upperCoinPos);
    v("RandomRangeValue", RandomRangeValue);
    v("IsInGame", IsInGame);
}

// Burst passes "CallToHide" to Invoke as a string, so the name registered here and that string
// must stay the same.
const platform::MethodTable& CoinAnim::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&CoinAnim::CoinAddUp>("CoinAddUp"),
        platform::Method<&CoinAnim::CallToHide>("CallToHide"),
    }};
    return table;
}

bool CoinAnim::VibrationOn() const {
    return engine().prefs().GetInt(core::StringsScript::Pref_Vibration, 0) != 0;
}

void CoinAnim::OnEnable() {
    StartCoroutine(Burst());
}

platform::Routine CoinAnim::Burst() {
    platform::Tweens& tweens = engine().Module<platform::Tweens>();
    platform::Random& random = engine().random();
    const platform::Vec3 centre = transform().position();
    for (platform::Transform* coin : transform().children()) {
        coin->gameObject().SetActive(true);
        const float dx = static_cast<float>(random.Range(-RandomRangeValue, RandomRangeValue));
        const float dy = static_cast<float>(random.Range(-RandomRangeValue, RandomRangeValue));
        tweens
            .Move(*coin, centre + platform::Vec3{dx, dy, 1}, kBurstSeconds,
                  platform::Ease::InOutFlash)
            .SetIgnoreTimeScale(true)
            .SetLink(*this);
    }
    if (VibrationOn()) engine().Module<platform::Haptics>().MediumImpact();
    // The half second outlasts the 0.3 s scatter at normal or slowed time, so no coin has two
    // moves at once.
    co_await core::YieldWaitSecondsScript::waitForSeconds0_5;
    const int coins = transform().childCount();
    // `i` is the member, not a local: CoinAddUp reads it to pick its child. All flights start in
    // this one pass without a wait between them; their differing durations spread the arrivals.
    for (i = 0; i < coins; ++i)
        CoinAddUp();
    Invoke("CallToHide", IsInGame ? 2.f : 0.5f);
}

void CoinAnim::CoinAddUp() {
    platform::Transform* coin = transform().GetChild(i);
    if (!coin) return;
    const float v = engine().random().value();
    const platform::GameObject* target = upperCoinPos.get();
    const platform::Vec3 to = target ? target->transform().position() : transform().position();
    platform::Ref<CoinAnim> self = platform::RefTo(*this);
    platform::Ref<platform::GameObject> coinObject = platform::RefTo(coin->gameObject());
    // The draw is also the duration unless it is above 0.5: 0.8 flies for 0.3 s, 0.12 for 0.12 s
    // and 0.45 for 0.45 s.
    engine()
        .Module<platform::Tweens>()
        .Move(*coin, to, v > 0.5f ? kFlightSeconds : v, platform::Ease::InOutFlash)
        .SetIgnoreTimeScale(true)
        .SetLink(*this)
        .OnComplete([self, coinObject] {
            // Both references are looked up again on arrival, because the burst or the coin may be
            // gone by then.
            CoinAnim* burst = self.get();
            platform::GameObject* object = coinObject.get();
            if (burst && object) burst->HideCoin(object->transform());
        });
}

void CoinAnim::HideCoin(platform::Transform& child) {
    if (VibrationOn()) engine().Module<platform::Haptics>().SoftImpact();
    // Local zero is the parent's own position, from which the next scatter spreads out.
    child.SetLocalPosition({0, 0, 0});
    child.gameObject().SetActive(false);
}

void CoinAnim::CallToHide() {
    if (!IsInGame) SetEnabled(false);
}

}  // namespace game::rewards
