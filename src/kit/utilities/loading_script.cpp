/*
 * Empties a fill image in Awake and advances it by scaled frame time in Update, doing nothing to
 * the bar when no image is bound.
 */
#include "kit/utilities/loading_script.h"

#include <algorithm>

#include "kit/facade/kit_flags.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"

namespace KorvaneMediation {

void LoadingScript::Fields(platform::FieldVisitor& v) {
    v("LoadingFillImage", LoadingFillImage);
    v("IsUsingLoading", IsUsingLoading);
}

void LoadingScript::Awake() {
    platform::InstanceHolder::ClaimFirst(Class(engine()).Instance, *this);
    if (platform::Image* bar = LoadingFillImage.get()) bar->SetFillAmount(0);
}

void LoadingScript::Update() {
    platform::Image* bar = LoadingFillImage.get();
    if (!bar || bar->fillAmount() >= 1) return;
    const float rate = KitFlags::Of(engine()).AllSDKInitialized.load() ? 1.f : 0.1f;
    // The cap turns 0.995 plus 0.016 into exactly 1, which ends the work at the test above.
    bar->SetFillAmount(std::min(1.f, bar->fillAmount() + engine().time().deltaTime() * rate));
}

}  // namespace KorvaneMediation
