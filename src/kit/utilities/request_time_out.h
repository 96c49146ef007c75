// request_time_out.h: a one-shot countdown on its own scene object, one per ad request. It counts
// scaled time (so it never fires while the game's time scale is 0), runs the caller's callback
// once when it reaches 0, then removes its object.
//
// The object survives scene loads from the moment the component is added (not only from its
// first frame), so a time-out made in the frame of a scene switch is not lost with the scene.
// The object is removed even when the callback throws; the failure then goes on to the engine.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"

namespace KorvaneMediation {

class RequestTimeOut : public platform::Component {
public:
    /// Seconds left.
    float TimeOut = 0;
    /// The countdown is running.
    bool StartTime = false;
    /// Run once when the countdown ends: the caller's callback, then the object's removal.
    std::vector<std::function<void()>> TimerFinished;

    /// Starts counting `_to` seconds; `finishedCallBack` runs when they have passed.
    void StartTimer(int _to, std::function<void()> finishedCallBack);

    /// Makes an object named `timerName` with a started time-out (the kit's factory).
    static RequestTimeOut& Create(platform::Engine& engine, std::string_view timerName, int _time,
                                  std::function<void()> FinishedCallBack);

    void Awake() override;
    void Update() override;
};

}  // namespace KorvaneMediation
