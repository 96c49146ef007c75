// format_refs.h: what both networks' managers ask of a format script they hold by reference.
//
// A manager forwards each operation to its format and does nothing, or answers false, when the
// format is absent or not in use, while its any-answer tests answer true for such a format so the
// ads manager's loading order never waits for it. These keep those rules in one place.
#pragma once

#include "platform/engine/ref.h"
#include "platform/services/secret.h"

namespace KorvaneMediation {

/// The format is in the scene and in use.
template <class Format>
bool InUse(const platform::Ref<Format>& format) {
    const Format* f = format.get();
    return f && f->IsUsing;
}

/// The format has had an answer from its network, or is not in use.
template <class Format>
bool AnsweredOrUnused(const platform::Ref<Format>& format) {
    return !InUse(format) || format->callbackreceived;
}

/// Gives the format `unit` as its ADID: always when `replace`, else only when the scene left the
/// ADID empty. Nothing when the format is absent.
template <class Format>
void AssignAdId(const platform::Ref<Format>& format, const platform::Secret& unit, bool replace) {
    if (Format* f = format.get(); f && (replace || f->ADID.empty())) f->ADID = unit.reveal();
}

}  // namespace KorvaneMediation
