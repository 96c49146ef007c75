#include "platform/input/touch_script.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/engine/scene_builder.h"

namespace platform {

namespace {

using nlohmann::json;

std::optional<TouchEventPhase> PhaseNamed(const std::string& name) {
    if (name == "began") return TouchEventPhase::Began;
    if (name == "moved") return TouchEventPhase::Moved;
    if (name == "stationary") return TouchEventPhase::Stationary;
    if (name == "ended") return TouchEventPhase::Ended;
    if (name == "canceled") return TouchEventPhase::Canceled;
    return std::nullopt;
}

bool Lifts(TouchEventPhase phase) {
    return phase == TouchEventPhase::Ended || phase == TouchEventPhase::Canceled;
}

}  // namespace

TouchScript ReadTouchScript(const std::filesystem::path& path, std::vector<ContentIssue>& issues) {
    TouchScript script;
    const std::string file = path.string();
    json doc;
    try {
        doc = ReadJsonFile(path);
    } catch (const ContentError& e) {
        issues.push_back(e.issue());
        return script;
    }
    if (!doc.is_object() || !doc.contains("touches") || !doc["touches"].is_array()) {
        issues.push_back({file, "", "touches", "expected a list of touch events"});
        return script;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "touches") issues.push_back({file, "", it.key(), "unknown field"});
    double last = 0;
    const json& list = doc["touches"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string where = fmt::format("touches[{}]", i);
        if (!e.is_object()) {
            issues.push_back({file, where, "", "expected a touch event"});
            continue;
        }
        TouchEvent event;
        bool ok = true;
        auto problem = [&](const char* field, const char* message) {
            issues.push_back({file, where, field, message});
            ok = false;
        };
        for (auto f = e.begin(); f != e.end(); ++f)
            if (f.key() != "time" && f.key() != "id" && f.key() != "phase" && f.key() != "position")
                problem(f.key().c_str(), "unknown field");
        if (!e.contains("time") || !e["time"].is_number() || e["time"].get<double>() < 0)
            problem("time", "expected seconds from 0 up");
        else
            event.time = e["time"].get<double>();
        if (ok && event.time < last) problem("time", "events must be in time order");
        if (!e.contains("id") || !e["id"].is_number_integer() || e["id"].get<int>() < 0)
            problem("id", "expected a pointer id from 0 up");
        else
            event.id = e["id"].get<int>();
        std::optional<TouchEventPhase> phase;
        if (e.contains("phase") && e["phase"].is_string())
            phase = PhaseNamed(e["phase"].get<std::string>());
        if (!phase)
            problem("phase",
                    "expected \"began\", \"moved\", \"stationary\", \"ended\" or "
                    "\"canceled\"");
        else
            event.phase = *phase;
        const json* p = e.contains("position") ? &e["position"] : nullptr;
        if (!p || !p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
            problem("position", "expected screen pixels [x, y]");
        else
            event.position = {(*p)[0].get<float>(), (*p)[1].get<float>()};
        if (!ok) continue;
        last = event.time;
        script.touches.push_back(event);
    }
    return script;
}

InputFrame TouchScriptInput::Sample(const Time& time) {
    if (start_) {
        const double now = time.time() - *start_;
        std::vector<int> pressedNow;
        while (next_ < script_.touches.size() && script_.touches[next_].time <= now + 1e-9) {
            const TouchEvent& e = script_.touches[next_];
            // A finger lifted in the frame it went down is lifted in the next frame.
            if (Lifts(e.phase) &&
                std::find(pressedNow.begin(), pressedNow.end(), e.id) != pressedNow.end())
                break;
            ++next_;
            auto finger = std::find_if(down_.begin(), down_.end(),
                                       [&](const TouchPoint& f) { return f.id == e.id; });
            if (Lifts(e.phase)) {
                if (finger != down_.end()) down_.erase(finger);
            } else if (finger != down_.end()) {
                finger->position = e.position;
            } else {
                down_.push_back({e.id, e.position});
                pressedNow.push_back(e.id);
            }
        }
    }
    InputFrame frame;
    frame.touches = down_;
    return frame;
}

}  // namespace platform
