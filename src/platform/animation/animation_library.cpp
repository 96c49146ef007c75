/*
 * Turns JSON documents into clips and animator controllers and caches the outcome by name,
 * failures included. The parsers do not stop at the first mistake: a Reader adds each problem to a
 * shared issue list, and a result counts only if that list stays empty. Clip and Controller throw
 * the cached error, while FindClip and FindController return null instead. Loading a controller
 * also loads the clips its states name. The Define methods put data made in code into the same
 * caches, without the parsers' checks.
 */
#include "platform/animation/animation_library.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/shared_content.h"

namespace platform {
namespace {

using nlohmann::json;

// Reads typed values out of JSON, reporting each problem with its field path.
class Reader {
public:
    // Both arguments are kept as references, so the file name and the issue list must outlive the
    // reader.
    Reader(const std::string& file, std::vector<ContentIssue>& issues)
        : file_(file), issues_(issues) {}

    // The second member stays empty here; Controller fills it with the state's name for clip
    // problems.
    void Issue(const std::string& field, const std::string& message) {
        issues_.push_back({file_, "", field, message});
    }
    // A false result has already been reported, so the caller only needs to skip the entry.
    bool IsObject(const json& j, const std::string& path) {
        if (j.is_object()) return true;
        Issue(path, "expected an object");
        return false;
    }
    // Reports misspelled or unsupported fields without stopping the parse. `j` must be an object,
    // because the iterator's key() throws for other JSON types; callers test IsObject first.
    void Keys(const json& j, const std::string& path, std::initializer_list<const char*> known) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(known.begin(), known.end(),
                             [&](const char* k) { return it.key() == k; }))
                Issue(Join(path, it.key()), "unknown field");
    }
    // Writes `out` only on success, so a missing or mistyped field leaves the default that the
    // caller's struct came with. A missing field is an issue only when `required`; a wrong type is
    // an issue in either case.
    template <class T>
    bool Get(const json& j, const char* key, T& out, const std::string& path,
             bool required = false) {
        auto it = j.find(key);
        std::string field = Join(path, key);
        if (it == j.end()) {
            if (required) Issue(field, "missing");
            return false;
        }
        // bool is tested before the arithmetic types because it is one of them; otherwise a true
        // in the file would be refused as not being a number.
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) return Wrong(field, "true or false");
        } else if constexpr (std::is_arithmetic_v<T>) {
            // Any JSON number passes, so a fraction read into an int loses its decimals: 2.7
            // becomes 2.
            if (!it->is_number()) return Wrong(field, "a number");
        } else {
            if (!it->is_string()) return Wrong(field, "a string");
        }
        out = it->template get<T>();
        return true;
    }
    // Null means absent or not a list, and only the second is reported; callers that need the list
    // add their own issue. The pointer leads into `j`, so it is valid only while the document
    // lives.
    const json* List(const json& j, const char* key, const std::string& path) {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) {
            Wrong(Join(path, key), "a list");
            return nullptr;
        }
        return &*it;
    }
    // Builds the path shown in an issue: "layers[0]" and "name" give "layers[0].name", while an
    // empty path at the top level gives just the key.
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, const char* key, size_t i) {
        return Join(path, key) + "[" + std::to_string(i) + "]";
    }

private:
    // Returns false so that Get can report and leave in one statement.
    bool Wrong(const std::string& field, const char* expected) {
        Issue(field, std::string("expected ") + expected);
        return false;
    }
    const std::string& file_;
    std::vector<ContentIssue>& issues_;
};

// Shared by clips and animator states. An event with a missing field or a negative time is still
// added, because the recorded issue already makes the whole document fail.
std::vector<AnimationEvent> ReadEvents(Reader& r, const json& owner, const std::string& path) {
    std::vector<AnimationEvent> events;
    const json* list = r.List(owner, "events", path);
    if (!list) return events;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string p = Reader::Index(path, "events", i);
        const json& e = (*list)[i];
        if (!r.IsObject(e, p)) continue;
        r.Keys(e, p, {"time", "function", "int", "float", "string"});
        AnimationEvent ev;
        r.Get(e, "time", ev.time, p, true);
        r.Get(e, "function", ev.function, p, true);
        r.Get(e, "int", ev.intParameter, p);
        r.Get(e, "float", ev.floatParameter, p);
        r.Get(e, "string", ev.stringParameter, p);
        if (ev.time < 0) r.Issue(Reader::Join(p, "time"), "must not be negative");
        events.push_back(std::move(ev));
    }
    // Stable, so events with equal times keep their order in the file, which is also the order
    // CollectEvents hands them out within a loop.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return events;
}

// Maps a text to a value by exact, case-sensitive match. An absent key returns false without an
// issue and leaves `out` at its default, so callers that require the key must test for it
// themselves.
template <class E>
bool ReadEnum(Reader& r, const json& j, const char* key, const std::string& path, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    std::string text;
    if (!r.Get(j, key, text, path)) return false;
    for (auto& [name, value] : names)
        if (text == name) {
            out = value;
            return true;
        }
    // Lists the accepted words in the message, for instance "'loop' is not one of Once, Loop,
    // PingPong, ClampForever".
    std::string allowed;
    for (auto& n : names)
        allowed += (allowed.empty() ? "" : ", ") + std::string(n.first);
    r.Issue(Reader::Join(path, key), "'" + text + "' is not one of " + allowed);
    return false;
}

// Copies the whole list, so one failed load reports every problem found and not just the first.
ContentError CombinedError(const std::vector<ContentIssue>& issues) {
    return ContentError(issues);
}

}  // namespace

// Appends to `issues` and returns whatever could be read, so the clip must not be used unless the
// list is still empty afterwards.
AnimationClipData ParseAnimationClip(const json& j, const std::string& file,
                                     std::vector<ContentIssue>& issues) {
    Reader r(file, issues);
    AnimationClipData clip;
    if (!r.IsObject(j, "")) return clip;
    r.Keys(j, "", {"length", "wrapMode", "curves", "events"});
    // Remembered because an absent length is derived from the keys and events further down,
    // whereas a length given in the file is kept even if it is shorter than they are.
    bool hasLength = r.Get(j, "length", clip.length, "");
    ReadEnum(r, j, "wrapMode", "", clip.wrapMode,
             {{"Once", WrapMode::Once},
              {"Loop", WrapMode::Loop},
              {"PingPong", WrapMode::PingPong},
              {"ClampForever", WrapMode::ClampForever}});
    float lastTime = 0;
    if (const json* curves = r.List(j, "curves", "")) {
        for (size_t i = 0; i < curves->size(); ++i) {
            std::string p = Reader::Index("", "curves", i);
            const json& c = (*curves)[i];
            if (!r.IsObject(c, p)) continue;
            r.Keys(c, p, {"path", "component", "field", "keys", "interpolation"});
            AnimationCurve curve;
            r.Get(c, "path", curve.path, p);
            r.Get(c, "component", curve.component, p, true);
            r.Get(c, "field", curve.field, p, true);
            // ReadEnum also works with bool as its value type, which maps the two interpolation
            // names straight onto the flag.
            bool step = false;
            ReadEnum(r, c, "interpolation", p, step, {{"linear", false}, {"step", true}});
            curve.step = step;
            const json* keys = r.List(c, "keys", p);
            if (!keys || keys->empty()) r.Issue(Reader::Join(p, "keys"), "needs at least one key");
            // `keys` is null when the list is absent or mistyped; the loop condition covers that,
            // as the issue above does not leave the function.
            for (size_t k = 0; keys && k < keys->size(); ++k) {
                const json& key = (*keys)[k];
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                    !key[1].is_number()) {
                    r.Issue(Reader::Index(p, "keys", k), "expected [seconds, value]");
                    continue;
                }
                float t = key[0].get<float>();
                // Only a step backwards is refused. Two keys at the same time are allowed, while
                // times 0, 2, 1 report the third key.
                if (!curve.keys.empty() && t < curve.keys.back().first)
                    r.Issue(Reader::Index(p, "keys", k), "keys must be in time order");
                curve.keys.emplace_back(t, key[1].get<float>());
                lastTime = std::max(lastTime, t);
            }
            clip.curves.push_back(std::move(curve));
        }
    }
    clip.events = ReadEvents(r, j, "");
    for (auto& e : clip.events)
        lastTime = std::max(lastTime, e.time);
    // The later of the last key and the last event: keys up to 5 s and an event at 6 s give 6.
    // With neither, the length is 0.
    if (!hasLength) clip.length = lastTime;
    // Only a length from the file can fail this, since lastTime starts at 0 and never falls.
    if (clip.length < 0) r.Issue("length", "must not be negative");
    return clip;
}

// Reads in order of dependence: parameters before the conditions that name them, and each layer's
// states before its default state and transitions, which are stored as state indexes. Problems are
// collected as in ParseAnimationClip.
AnimatorControllerData ParseAnimatorController(const json& j, const std::string& file,
                                               std::vector<ContentIssue>& issues) {
    Reader r(file, issues);
    AnimatorControllerData data;
    if (!r.IsObject(j, "")) return data;
    r.Keys(j, "", {"parameters", "layers"});
    if (const json* params = r.List(j, "parameters", "")) {
        for (size_t i = 0; i < params->size(); ++i) {
            std::string p = Reader::Index("", "parameters", i);
            const json& pj = (*params)[i];
            if (!r.IsObject(pj, p)) continue;
            r.Keys(pj, p, {"name", "type", "default"});
            AnimatorParameter param;
            r.Get(pj, "name", param.name, p, true);
            // ReadEnum is silent about an absent key, so the required type is tested separately;
            // the condition's mode below is handled the same way.
            if (!pj.contains("type")) r.Issue(Reader::Join(p, "type"), "missing");
            ReadEnum(r, pj, "type", p, param.type,
                     {{"Float", AnimatorParameterType::Float},
                      {"Int", AnimatorParameterType::Int},
                      {"Bool", AnimatorParameterType::Bool},
                      {"Trigger", AnimatorParameterType::Trigger}});
            // The default may be written as true or false, stored as 1 or 0, or as a plain value
            // that Get checks.
            if (auto it = pj.find("default"); it != pj.end()) {
                if (it->is_boolean())
                    param.defaultValue = it->get<bool>() ? 1 : 0;
                else
                    r.Get(pj, "default", param.defaultValue, p);
            }
            // Compared before the parameter is added, so it cannot match itself.
            for (auto& other : data.parameters)
                if (other.name == param.name) r.Issue(Reader::Join(p, "name"), "duplicate name");
            data.parameters.push_back(std::move(param));
        }
    }
    // Returns a pointer into data.parameters, which is complete by now; adding parameters after
    // this point could invalidate it.
    auto findParam = [&](const std::string& name) -> const AnimatorParameter* {
        for (auto& p : data.parameters)
            if (p.name == name) return &p;
        return nullptr;
    };
    const json* layers = r.List(j, "layers", "");
    if (!layers || layers->empty()) r.Issue("layers", "needs at least one layer");
    for (size_t li = 0; layers && li < layers->size(); ++li) {
        std::string lp = Reader::Index("", "layers", li);
        const json& lj = (*layers)[li];
        if (!r.IsObject(lj, lp)) continue;
        r.Keys(lj, lp, {"name", "weight", "ikPass", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        // Without a weight in the file, the first layer counts fully and later layers start with
        // no influence.
        layer.defaultWeight = li == 0 ? 1.f : 0.f;
        r.Get(lj, "name", layer.name, lp);
        r.Get(lj, "weight", layer.defaultWeight, lp);
        r.Get(lj, "ikPass", layer.ikPass, lp);
        const json* states = r.List(lj, "states", lp);
        if (!states || states->empty()) r.Issue(Reader::Join(lp, "states"), "needs a state");
        for (size_t si = 0; states && si < states->size(); ++si) {
            std::string sp = Reader::Index(lp, "states", si);
            const json& sj = (*states)[si];
            if (!r.IsObject(sj, sp)) continue;
            r.Keys(sj, sp, {"name", "length", "speed", "loop", "clip", "events"});
            AnimatorState state;
            r.Get(sj, "name", state.name, sp, true);
            bool hasLength = r.Get(sj, "length", state.length, sp);
            r.Get(sj, "speed", state.speed, sp);
            r.Get(sj, "loop", state.loop, sp);
            r.Get(sj, "clip", state.clip, sp);
            state.events = ReadEvents(r, sj, sp);
            // A state without a length lasts 1 s if it has no clip. With a clip it gets -1 as a
            // mark, which Controller replaces with the clip's length. A length in the file takes
            // precedence over the clip's.
            if (!hasLength && state.clip.empty()) state.length = 1;
            if (!hasLength && !state.clip.empty()) state.length = -1;  // the clip's, once loaded
            // Tests only lengths from the file, so the -1 mark is not reported.
            if (hasLength && state.length <= 0)
                r.Issue(Reader::Join(sp, "length"), "must be above 0");
            // Names must be unique within a layer because transitions and the default state find
            // their state by name. The test comes before the push, so the state does not find
            // itself.
            if (layer.FindState(state.name) >= 0)
                r.Issue(Reader::Join(sp, "name"), "duplicate state '" + state.name + "'");
            layer.states.push_back(std::move(state));
        }
        std::string defaultState;
        if (r.Get(lj, "defaultState", defaultState, lp)) {
            layer.defaultState = layer.FindState(defaultState);
            if (layer.defaultState < 0) {
                r.Issue(Reader::Join(lp, "defaultState"), "no state '" + defaultState + "'");
                // Keeps the index from staying negative while the rest of the layer is read; the
                // issue above already rejects the controller.
                layer.defaultState = 0;
            }
        }
        if (const json* transitions = r.List(lj, "transitions", lp)) {
            for (size_t ti = 0; ti < transitions->size(); ++ti) {
                std::string tp = Reader::Index(lp, "transitions", ti);
                const json& tj = (*transitions)[ti];
                if (!r.IsObject(tj, tp)) continue;
                r.Keys(tj, tp, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration"});
                AnimatorTransition t;
                std::string from, to;
                r.Get(tj, "from", from, tp, true);
                r.Get(tj, "to", to, tp, true);
                // -1 stands for a transition from any state. An unknown name gives a negative
                // index too, so the next test compares the name and not just the index.
                t.from = from == "Any" ? -1 : layer.FindState(from);
                // When "from" is absent, Get has already reported it as missing; the contains test
                // avoids a second issue for the same mistake. "to" is treated alike.
                if (from != "Any" && t.from < 0 && tj.contains("from"))
                    r.Issue(Reader::Join(tp, "from"), "no state '" + from + "'");
                t.to = layer.FindState(to);
                if (t.to < 0 && tj.contains("to"))
                    r.Issue(Reader::Join(tp, "to"), "no state '" + to + "'");
                r.Get(tj, "hasExitTime", t.hasExitTime, tp);
                r.Get(tj, "exitTime", t.exitTime, tp);
                r.Get(tj, "duration", t.duration, tp);
                if (const json* conds = r.List(tj, "conditions", tp)) {
                    for (size_t ci = 0; ci < conds->size(); ++ci) {
                        std::string cp = Reader::Index(tp, "conditions", ci);
                        const json& cj = (*conds)[ci];
                        if (!r.IsObject(cj, cp)) continue;
                        r.Keys(cj, cp, {"parameter", "mode", "threshold"});
                        AnimatorCondition c;
                        r.Get(cj, "parameter", c.parameter, cp, true);
                        if (!cj.contains("mode")) r.Issue(Reader::Join(cp, "mode"), "missing");
                        ReadEnum(r, cj, "mode", cp, c.mode,
                                 {{"If", ConditionMode::If},
                                  {"IfNot", ConditionMode::IfNot},
                                  {"Greater", ConditionMode::Greater},
                                  {"Less", ConditionMode::Less},
                                  {"Equals", ConditionMode::Equals},
                                  {"NotEqual", ConditionMode::NotEqual}});
                        r.Get(cj, "threshold", c.threshold, cp);
                        // Null for an unknown name, in which case the check of mode against type
                        // below is skipped.
                        const AnimatorParameter* param = findParam(c.parameter);
                        if (!param && !c.parameter.empty())
                            r.Issue(Reader::Join(cp, "parameter"),
                                    "no parameter '" + c.parameter + "'");
                        bool flag = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
                        bool numeric = param && (param->type == AnimatorParameterType::Float ||
                                                 param->type == AnimatorParameterType::Int);
                        // A fault exists when both flags agree. If on a bool gives true and false,
                        // which is fine; If on a float gives true and true, and Greater on a
                        // trigger gives false and false, so both are reported.
                        if (param && flag == numeric)
                            r.Issue(Reader::Join(cp, "mode"),
                                    flag ? "If/IfNot need a bool or trigger parameter"
                                         : "comparisons need a float or int parameter");
                        t.conditions.push_back(std::move(c));
                    }
                }
                // Without either, nothing would determine when the transition is taken.
                if (!t.hasExitTime && t.conditions.empty())
                    r.Issue(tp, "needs a condition or an exit time");
                layer.transitions.push_back(std::move(t));
            }
        }
        data.layers.push_back(std::move(layer));
    }
    return data;
}

// "walk" becomes animations/walk.json under the content folder. The suffix is appended as text, so
// a dot inside the name is kept.
std::filesystem::path AnimationLibrary::ClipPath(std::string_view name) const {
    return engine().config().contentDir / "animations" / (std::string(name) + ".json");
}
// Controllers have their own folder, so a clip and a controller may share a name.
std::filesystem::path AnimationLibrary::ControllerPath(std::string_view name) const {
    return engine().config().contentDir / "animators" / (std::string(name) + ".json");
}

namespace {
// ReadJsonFile, the parse shared with the other engines (every engine reads the same clips).
std::shared_ptr<const nlohmann::json> ReadSharedDocument(const std::filesystem::path& path) {
    std::vector<ContentIssue> issues;
    std::shared_ptr<const nlohmann::json> doc = ReadSharedJsonFile(path, issues);
    // Turns read problems into the exception that Clip and Controller catch, so a file that cannot
    // be read is cached as a failure just like one with bad content. Callers dereference the
    // result without a test and rely on this throw.
    if (!issues.empty()) throw ContentError(std::move(issues));
    return doc;
}
}  // namespace

// Loads on first request and answers from the cache afterwards; a failed clip throws the same
// error each time without reading the file again. The data sits behind a unique_ptr, so the
// reference stays valid when other clips are added, until DefineClip replaces this name.
const AnimationClipData& AnimationLibrary::Clip(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Entry<AnimationClipData> entry;
        std::filesystem::path path = ClipPath(name);
        try {
            std::vector<ContentIssue> issues;
            auto clip = ParseAnimationClip(*ReadSharedDocument(path), path.string(), issues);
            // Thrown into the handler just below, so read and parse failures are stored in one
            // place. Exceptions of other types pass through and leave nothing cached.
            if (!issues.empty()) throw CombinedError(issues);
            clip.name = std::string(name);
            entry.value = std::make_unique<AnimationClipData>(std::move(clip));
        } catch (const ContentError& e) {
            entry.error = std::make_unique<ContentError>(e);
        }
        it = clips_.emplace(std::string(name), std::move(entry)).first;
    }
    // Throws a copy, so the stored error remains for the next request.
    if (it->second.error) throw *it->second.error;
    return *it->second.value;
}

// Caches like Clip, with one more step between parsing and the issue check: the clips named by the
// states are loaded.
const AnimatorControllerData& AnimationLibrary::Controller(std::string_view name) {
    auto it = controllers_.find(name);
    if (it == controllers_.end()) {
        Entry<AnimatorControllerData> entry;
        std::filesystem::path path = ControllerPath(name);
        try {
            std::vector<ContentIssue> issues;
            auto data = ParseAnimatorController(*ReadSharedDocument(path), path.string(), issues);
            // States that take their length from a clip get it now, so a missing clip is this
            // controller's problem too.
            for (size_t li = 0; li < data.layers.size(); ++li)
                for (size_t si = 0; si < data.layers[li].states.size(); ++si) {
                    AnimatorState& s = data.layers[li].states[si];
                    if (s.clip.empty()) continue;
                    // Caught per state, so one broken clip does not hide the others: each adds an
                    // issue that names its state. A state with its own length goes through this as
                    // well, so its clip must also load.
                    try {
                        const AnimationClipData& clip = Clip(s.clip);
                        // Replaces only the -1 mark. A clip of 0.8 s gives 0.8, and a clip of
                        // length 0 gives 1, so the state never ends up with no duration.
                        if (s.length < 0) s.length = clip.length > 0 ? clip.length : 1;
                    } catch (const ContentError& e) {
                        issues.push_back({path.string(), s.name,
                                          "layers[" + std::to_string(li) + "].states[" +
                                              std::to_string(si) + "].clip",
                                          e.what()});
                    }
                }
            if (!issues.empty()) throw CombinedError(issues);
            data.name = std::string(name);
            entry.value = std::make_unique<AnimatorControllerData>(std::move(data));
        } catch (const ContentError& e) {
            entry.error = std::make_unique<ContentError>(e);
        }
        it = controllers_.emplace(std::string(name), std::move(entry)).first;
    }
    if (it->second.error) throw *it->second.error;
    return *it->second.value;
}

// The variant for callers that can go on without the clip: null instead of an exception. A failure
// first met through Clip or Controller is already cached, so it returns null here without a log
// line.
const AnimationClipData* AnimationLibrary::FindClip(std::string_view name) {
    // Asked for every playing state each frame: a known name (or a known failure) answers at once.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.value.get();
    try {
        return &Clip(name);
    } catch (const ContentError& e) {
        engine().log().Error(e.what());  // once: the failure is known from now on
        return nullptr;
    }
}

// Works like FindClip: the first failed load is logged, and later requests return the cached null.
const AnimatorControllerData* AnimationLibrary::FindController(std::string_view name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.value.get();
    try {
        return &Controller(name);
    } catch (const ContentError& e) {
        engine().log().Error(e.what());
        return nullptr;
    }
}

// Adds a clip under its own name or replaces the cached entry, even a failed one. Replacing
// destroys the old data, so references and pointers obtained earlier for that name become invalid.
// Nothing is checked or sorted, so keys must already be in time order.
void AnimationLibrary::DefineClip(AnimationClipData clip) {
    ++generation_;
    // Copied first, because the right side of the assignment below is evaluated before the index
    // and moves the clip's name away.
    std::string name = clip.name;
    clips_[name] =
        Entry<AnimationClipData>{std::make_unique<AnimationClipData>(std::move(clip)), nullptr};
}

// Replaces like DefineClip, with the same effect on references obtained earlier for that name.
void AnimationLibrary::DefineController(AnimatorControllerData controller) {
    ++generation_;
    std::string name = controller.name;
    // Any length of 0 or less becomes 1 s here, so the -1 mark does not fetch the clip's length as
    // it does in Controller; a state made in code must set its length itself.
    for (auto& layer : controller.layers)
        for (auto& s : layer.states)
            if (s.length <= 0) s.length = 1;
    controllers_[name] = Entry<AnimatorControllerData>{
        std::make_unique<AnimatorControllerData>(std::move(controller)), nullptr};
}

}  // namespace platform
