/*
 * Polls a ping record from a coroutine until it is done or time runs out, then passes a verdict to
 * the callback. Both public checks share PingRoutine, which also destroys the component's object,
 * so a component serves one check.
 */
#include "kit/utilities/internet_connectivity.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

InternetConnectivity& InternetConnectivity::Create(platform::Engine& engine, std::string_view name,
                                                   Callback callback) {
    platform::GameObject& object = engine.CreateObject(std::string(name));
    InternetConnectivity& check = object.AddComponent<InternetConnectivity>();
    check.CheckInternetConnection(1.f, 120, std::move(callback));
    return check;
}

void InternetConnectivity::Awake() {
    const std::string& address = engine().Module<platform::Services>().settings().pingAddress;
    if (!address.empty()) IP_Address = address;
}

void InternetConnectivity::CheckInternetConnection(float to, int64_t p, Callback action) {
    // The limits are stored before the busy test because the running routine rereads them; the
    // second call's action is not kept.
    timeOut = to;
    ping = p;
    if (busy) return;
    busy = true;
    StartCoroutine(PingRoutine(IP_Address, std::move(action), true));
}

void InternetConnectivity::CheckPing(std::string ip, Callback action) {
    // Uses whatever limits timeOut and ping hold at the time.
    StartCoroutine(PingRoutine(std::move(ip), std::move(action), false));
}

platform::Routine InternetConnectivity::PingRoutine(std::string ip, Callback action,
                                                    bool countsAsBusy) {
    std::shared_ptr<PingRecord> record = PingService::Of(engine()).Start(std::move(ip));
    const platform::Time& clock = engine().time();
    double last = clock.unscaledTime();
    while (!record->isDone && tempTime < timeOut) {
        co_await platform::WaitForSecondsRealtime{0.05f};
        const double now = clock.unscaledTime();
        // Adds the measured gap, not 0.05, so a 0.2 s frame counts in full.
        tempTime += static_cast<float>(now - last);
        last = now;
    }
    const float waited = tempTime;
    if (countsAsBusy) busy = false;
    tempTime = 0;
    const bool inTime = waited < timeOut;
    engine().Destroy(gameObject());
    // With a limit of 120, 40 ms is good and 120 ms is not. The isDone test matters because an
    // unanswered record holds -1, which is below the limit.
    if (action) action(inTime && record->isDone && record->time < ping, *record);
}

}  // namespace KorvaneMediation
