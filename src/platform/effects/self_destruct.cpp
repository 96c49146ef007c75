/*
 * Turns the delay into a fixed deadline on enabling and polls it in Update, so changing `delay`
 * later has no effect until the component is enabled again.
 */
#include "platform/effects/self_destruct.h"

#include "platform/engine/engine.h"

namespace platform {

void SelfDestruct::Fields(FieldVisitor& v) {
    v("delay", delay);
    v("useUnscaledTime", useUnscaledTime);
}

void SelfDestruct::OnEnable() {
    const Time& t = engine().time();
    dueAt_ = (useUnscaledTime ? t.unscaledTime() : t.time()) + delay;
}

void SelfDestruct::Update() {
    const Time& t = engine().time();
    if ((useUnscaledTime ? t.unscaledTime() : t.time()) >= dueAt_) engine().Destroy(gameObject());
}

}  // namespace platform
