/*
 * Counts seconds down in Update and then runs a list of actions once. StartTimer queues the
 * caller's callback first and the object's removal second, and Update keeps that order.
 */
#include "kit/utilities/request_time_out.h"

#include <exception>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace KorvaneMediation {

RequestTimeOut& RequestTimeOut::Create(platform::Engine& engine, std::string_view timerName,
                                       int _time, std::function<void()> FinishedCallBack) {
    platform::GameObject& object = engine.CreateObject(std::string(timerName));
    RequestTimeOut& timeOut = object.AddComponent<RequestTimeOut>();
    timeOut.StartTimer(_time, std::move(FinishedCallBack));
    return timeOut;
}

void RequestTimeOut::StartTimer(int _to, std::function<void()> finishedCallBack) {
    TimeOut = static_cast<float>(_to);
    StartTime = true;
    TimerFinished.push_back(std::move(finishedCallBack));
    // Holds a Ref because the caller's callback runs first and may already have removed the
    // object.
    TimerFinished.push_back([self = platform::RefTo(*this)] {
        if (RequestTimeOut* t = self.get()) t->engine().Destroy(t->gameObject());
    });
}

void RequestTimeOut::Awake() {
    if (!gameObject().transform().parent()) engine().DontDestroyOnLoad(gameObject());
}

void RequestTimeOut::Update() {
    if (!StartTime) return;
    TimeOut -= engine().time().deltaTime();
    // One second at 0.4 s per frame leaves 0.6, 0.2, then -0.2, so the third frame fires. A start
    // value of 0 fires on the first Update.
    if (TimeOut > 0) return;
    StartTime = false;
    // The list is moved out before the loop, so a callback that calls StartTimer fills a new list
    // instead of changing this one.
    const std::vector<std::function<void()>> actions = std::move(TimerFinished);
    TimerFinished.clear();
    std::exception_ptr failure;
    for (const auto& action : actions) {
        if (!action) continue;
        try {
            action();
        } catch (...) {
            // Keeps the first failure and drops later ones, so the remaining actions, removal
            // included, still run.
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace KorvaneMediation
