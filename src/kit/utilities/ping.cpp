/*
 * Queues started pings and completes the due ones in the input phase. The caller and the queue
 * share each record, so the caller sees the result by polling the pointer it got from Start.
 */
#include "kit/utilities/ping.h"

#include <algorithm>

#include "kit/startup/device_access.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

PingService& PingService::Of(platform::Engine& engine) {
    return engine.Module<PingService>();
}

std::shared_ptr<PingRecord> PingService::Start(std::string ip) {
    auto record = std::make_shared<PingRecord>();
    record->ip = std::move(ip);
    pending_.push_back({record, engine().time().unscaledTime()});
    return record;
}

void PingService::OnPhase(platform::FramePhase phase) {
    if (phase != platform::FramePhase::Input || pending_.empty()) return;
    // Pings stay queued while offline and keep their start time, so an old one completes in the
    // first input phase after the device is reachable again.
    if (!answers || !IsDeviceReachable(engine())) return;
    const double now = engine().time().unscaledTime();
    std::erase_if(pending_, [&](const Pending& p) {
        const double elapsedMs = (now - p.startedAt) * 1000.0;
        // The small margin absorbs rounding, so 39.9999999999 ms counts as 40.
        if (elapsedMs + 1e-9 < static_cast<double>(roundTripMs)) return false;
        p.record->time = roundTripMs;
        p.record->isDone = true;
        return true;
    });
}

}  // namespace KorvaneMediation
