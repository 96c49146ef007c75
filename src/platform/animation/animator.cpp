/*
 * Runs an animator controller on one object: a state machine per layer whose states play clips,
 * steered by named parameters that game code writes. Getters and setters make sure the controller
 * is loaded first, so they work before the first step; Play and CrossFade edit a layer's run
 * record, which the next Step picks up. Step advances clocks and picks transitions, then samples
 * clips, then calls IK receivers, and delivers events last. Loading a controller or adding a
 * parameter marks the condition tables stale, and Step rebuilds them before it tests a transition.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_library.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/clip_sampler.h"
#include "platform/core/inline_list.h"
#include "platform/engine/engine.h"

namespace platform {

void Animator::Fields(FieldVisitor& v) {
    v("controller", controller);
    v("speed", speed);
    v("applyRootMotion", applyRootMotion);
    v("updateMode", updateMode);
}

// Enabling again adds no second entry, as Track ignores an animator it already holds. A disabled
// one stays in the module's list and is passed over there.
void Animator::OnEnable() {
    engine().Module<AnimationSystem>().Track(*this);
}

// Resets the run of the layers, so a reload starts their state machines over. Without a valid,
// loadable controller data_ is null and the layer lists stay empty, but params_ keeps its values.
void Animator::LoadController() const {
    loadedName_ = controller.assetName;
    data_ = controller.valid()
                ? engine().Module<AnimationLibrary>().FindController(controller.assetName)
                : nullptr;
    layers_.clear();
    stateBase_.clear();
    clips_.clear();
    conditionsStale_ = true;
    if (data_) {
        for (auto& layer : data_->layers) {
            LayerRun run;
            run.weight = layer.defaultWeight;
            layers_.push_back(run);
            // Clip slots of all layers lie in one flat list, so the base must be taken before the
            // resize. Layers with 3 and 2 states get bases 0 and 3, and state 1 of layer 1 uses
            // slot 4.
            stateBase_.push_back(clips_.size());
            clips_.resize(clips_.size() + layer.states.size());
        }
        // Values written before the controller loaded win over its defaults.
        for (auto& p : data_->parameters) {
            // A value left by a previously loaded controller also survives under the same name;
            // the new controller then supplies the type but not its default.
            auto it = paramIndex_.find(p.name);
            if (it == paramIndex_.end())
                AddParam(p.name, Param{p.type, p.defaultValue});
            else
                params_[it->second].type = p.type;
        }
    }
}

// The index is the list's size before the push, so the two steps must keep this order. Conditions
// that named this parameter while it was missing were resolved to -1, hence the stale mark.
void Animator::AddParam(std::string name, Param param) const {
    paramIndex_.emplace(std::move(name), static_cast<int>(params_.size()));
    params_.push_back(param);
    conditionsStale_ = true;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
    EnsureController();
    auto it = paramIndex_.find(name);
    return it == paramIndex_.end() ? nullptr : &params_[it->second];
}

// Shared by the typed setters. `type` matters only when the parameter is new; an existing one
// keeps its type, so SetTrigger on a Bool parameter sets a value that no transition resets.
void Animator::Set(std::string_view name, AnimatorParameterType type, double value) {
    EnsureController();
    auto it = paramIndex_.find(name);
    if (it == paramIndex_.end()) {
        // Without a loaded controller there is no list to check the name against, so the value is
        // stored quietly.
        if (data_)
            engine().Module<AnimationSystem>().WarnOnce(
                gameObject().instanceId(), "param:" + std::string(name),
                "animator on '" + gameObject().name() + "': controller '" + data_->name +
                    "' has no parameter '" + std::string(name) + "'");
        // An unknown name is stored even after the warning, so it can be read back and
        // HasParameter is true for it from then on.
        AddParam(std::string(name), Param{type, value});
        return;
    }
    params_[it->second].value = value;
}

// A missing parameter reads as 0, which the typed getters turn into 0 or false.
double Animator::Get(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? p->value : 0.0;
}

void Animator::SetFloat(std::string_view name, float value) {
    Set(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
    return static_cast<float>(Get(name));
}
void Animator::SetInteger(std::string_view name, int value) {
    Set(name, AnimatorParameterType::Int, value);
}
int Animator::GetInteger(std::string_view name) const {
    // Rounds rather than truncates, halves away from zero: a stored 2.5 reads as 3.
    return static_cast<int>(std::lround(Get(name)));
}
void Animator::SetBool(std::string_view name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1 : 0);
}
bool Animator::GetBool(std::string_view name) const {
    return Get(name) != 0;
}
void Animator::SetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 1);
}
void Animator::ResetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 0);
}
bool Animator::HasParameter(std::string_view name) const {
    return FindParam(name) != nullptr;
}

int Animator::GetLayerIndex(std::string_view name) const {
    if (!EnsureController()) return -1;
    for (size_t i = 0; i < data_->layers.size(); ++i)
        if (data_->layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    EnsureController();
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureController();
    if (layer < 0 || layer >= layerCount()) {
        engine().log().Warningf("animator on '{}': no layer {}", gameObject().name(), layer);
        return;
    }
    layers_[layer].weight = Clamp01(weight);
}

// A negative state, such as `next` when no fade runs, gives a default-constructed info. The caller
// must have checked `layer`.
AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    AnimatorStateInfo info;
    if (!data_ || state < 0) return info;
    const AnimatorState& s = data_->layers[layer].states[state];
    info.name = s.name;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped, so it counts loops: 3 seconds into a 2-second state gives 1.5. A state of zero
    // length reports 0 instead of dividing by it.
    info.normalizedTime = s.length > 0 ? static_cast<float>(time / s.length) : 0.f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!EnsureController() || layer < 0 || layer >= layerCount()) return {};
    const LayerRun& run = layers_[layer];
    // A layer that has not stepped yet reports its default state without entering it.
    int state = run.state < 0 ? data_->layers[layer].defaultState : run.state;
    return Info(layer, state, run.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!EnsureController() || layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    if (!EnsureController() || layer < 0 || layer >= layerCount()) return false;
    return layers_[layer].next >= 0;
}

// A negative `layer` searches from layer 0 up and takes the first that has the state; otherwise
// only the given layer is tried. A result of 0 or more also means data_ is loaded, which the
// callers rely on when they index it.
int Animator::ResolveLayer(std::string_view state, int layer) const {
    if (!EnsureController()) return -1;
    if (layer >= 0) {
        if (layer < layerCount() && data_->layers[layer].FindState(state) >= 0) return layer;
        return -1;
    }
    for (int i = 0; i < layerCount(); ++i)
        if (data_->layers[i].FindState(state) >= 0) return i;
    return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int li = ResolveLayer(state, layer);
    if (li < 0) {
        engine().log().Warningf("animator on '{}': no state '{}' to play", gameObject().name(),
                                state);
        return;
    }
    LayerRun& run = layers_[li];
    run.state = data_->layers[li].FindState(state);
    // Converts the fraction to seconds: 0.5 of a 2-second state starts at 1. The fresh flag makes
    // the next step keep this time instead of adding to it.
    run.time = normalizedTime * data_->layers[li].states[run.state].length;
    run.fresh = true;
    // Drops a fade in progress, which would otherwise replace the state played here when it
    // completed.
    run.next = -1;
}

void Animator::CrossFade(std::string_view state, float seconds, int layer) {
    int li = ResolveLayer(state, layer);
    if (li < 0) {
        engine().log().Warningf("animator on '{}': no state '{}' to fade to", gameObject().name(),
                                state);
        return;
    }
    if (seconds <= 0) return Play(state, li);
    LayerRun& run = layers_[li];
    // A fade needs a source, so a layer that has not stepped yet fades from its default state. If
    // a fade is already running, its source stays and only the destination is replaced.
    if (run.state < 0) run.state = data_->layers[li].defaultState;
    run.next = data_->layers[li].FindState(state);
    run.nextTime = 0;
    run.nextFresh = true;
    run.fadeElapsed = 0;
    run.fadeDuration = seconds;
}

// Parameters must be cleared before the reload, because LoadController keeps the values it finds
// and would not apply the controller's defaults over them.
void Animator::Rebind() {
    params_.clear();
    paramIndex_.clear();
    conditionsStale_ = true;
    loadedName_.clear();
    data_ = nullptr;
    ik_ = IkState{};
    EnsureController();
}

// Flattens parameter lookups so that Step needs no name search. Transition t of layer l sits at
// transitionBase_[layerBase_[l] + t], which is where its run of entries in conditionParams_
// begins. With 3 transitions in layer 0, transition 2 of layer 1 is entry 5.
void Animator::ResolveConditions() {
    layerBase_.clear();
    transitionBase_.clear();
    conditionParams_.clear();
    conditionsStale_ = false;
    if (!data_) return;
    for (auto& layer : data_->layers) {
        layerBase_.push_back(transitionBase_.size());
        for (auto& t : layer.transitions) {
            transitionBase_.push_back(conditionParams_.size());
            for (auto& c : t.conditions) {
                auto it = paramIndex_.find(c.parameter);
                conditionParams_.push_back(it == paramIndex_.end() ? -1 : it->second);
            }
        }
    }
}

// `params` runs parallel to t.conditions, with -1 for a missing parameter, which compares as 0.
// The conditions must all hold; a transition with none and no exit time holds at once.
bool Animator::ConditionsHold(const AnimatorTransition& t, const int* params, const LayerRun& run,
                              const AnimatorState& state) const {
    // The state clock is not wrapped, so exit time 0.75 on a 2-second state is met from 1.5
    // seconds on, in later loops too.
    if (t.hasExitTime && run.time < t.exitTime * state.length) return false;
    for (size_t i = 0; i < t.conditions.size(); ++i) {
        const AnimatorCondition& c = t.conditions[i];
        // Parameters are floats to game code; compare at that precision so 0.1f equals 0.1.
        float v = static_cast<float>(params[i] < 0 ? 0.0 : params_[params[i]].value);
        float threshold = static_cast<float>(c.threshold);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > threshold;
                break;
            case ConditionMode::Less:
                ok = v < threshold;
                break;
            case ConditionMode::Equals:
                ok = v == threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs for the chosen transition alone, so triggers tested by a rejected one stay set. Layers are
// handled in order, so a trigger used by a lower layer already reads 0 for the layers above it in
// the same step.
void Animator::ConsumeTriggers(const AnimatorTransition& t, const int* params) {
    for (size_t i = 0; i < t.conditions.size(); ++i)
        if (params[i] >= 0 && params_[params[i]].type == AnimatorParameterType::Trigger)
            params_[params[i]].value = 0;
}

const AnimationClipData* Animator::StateClip(AnimationLibrary& library,
                                             const AnimatorControllerData* stepData, int layer,
                                             int s, const std::string& name) {
    // A handler that swapped the controller during the step: the old state's clip, uncached.
    if (data_ != stepData) return library.FindClip(name);
    // Asked lazily, as the library loads a clip on first use and reports a broken one then.
    ClipSlot& slot = clips_[stateBase_[layer] + s];
    // The flag is separate from the pointer so that a clip that failed to load is remembered as
    // null and not requested again each frame.
    if (!slot.asked) {
        slot.clip = library.FindClip(name);
        slot.asked = true;
    }
    return slot.clip;
}

namespace {

// Uses the clip's length, not the state's. At 5 seconds a 2-second clip is sampled at 1 when
// looping and at 2 when not. Negative times become 0, since fmod would keep the sign, and an empty
// clip returns early to avoid a zero divisor.
float StateClipTime(const AnimationClipData& clip, const AnimatorState& state, double time) {
    if (clip.length <= 0) return 0;
    if (state.loop) return static_cast<float>(std::fmod(std::max(0.0, time), clip.length));
    return static_cast<float>(std::clamp(time, 0.0, double(clip.length)));
}

}  // namespace

void Animator::Step(float seconds) {
    if (!EnsureController()) return;
    const double dt = double(seconds) * speed;
    std::vector<const AnimationEvent*> events;
    if (!library_) {
        library_ = &engine().Module<AnimationLibrary>();
        system_ = &engine().Module<AnimationSystem>();
    }
    AnimationLibrary& library = *library_;
    AnimationSystem& system = *system_;
    if (library.generation() != clipsGeneration_) {
        // A clip or controller was defined in code: every clip is asked again.
        clipsGeneration_ = library.generation();
        for (ClipSlot& slot : clips_)
            slot = ClipSlot{};
    }
    if (conditionsStale_) ResolveConditions();
    const AnimatorControllerData* stepData = data_;

    // Advances one state's clock and gathers the events it passes.
    auto advance = [&](int li, int si, double& time, bool& fresh) {
        const AnimatorState& s = data_->layers[li].states[si];
        // A fresh state stays at its start time for this step, and its window opens at -1 so that
        // events at time 0 fall inside it.
        double from = fresh ? -1.0 : time;
        if (!fresh) time += dt * s.speed;
        fresh = false;
        CollectEvents(s.events, from, time, s.length, s.loop, events);
        if (!s.clip.empty())
            if (const AnimationClipData* clip = StateClip(library, stepData, li, si, s.clip))
                CollectEvents(clip->events, from, time, clip->length, s.loop, events);
    };

    for (int li = 0; li < layerCount(); ++li) {
        const AnimatorLayer& layer = data_->layers[li];
        LayerRun& run = layers_[li];
        if (layer.states.empty()) continue;
        if (run.state < 0) {
            run.state = layer.defaultState;
            run.time = 0;
            run.fresh = true;
        }
        advance(li, run.state, run.time, run.fresh);
        if (run.next >= 0) {
            advance(li, run.next, run.nextTime, run.nextFresh);
            // The fade runs on the animator's speed but not the states' own, and fabs lets it
            // finish in reverse playback. A 0.5-second fade at speed 2 takes 0.25 seconds of frame
            // time.
            run.fadeElapsed += static_cast<float>(std::fabs(dt));
            if (run.fadeElapsed >= run.fadeDuration) {
                run.state = run.next;
                // The destination's clock carries over, so it continues instead of restarting.
                run.time = run.nextTime;
                run.next = -1;
            }
            // No transition is tested while a fade runs, including the step that ends it.
            continue;
        }
        // Any-state transitions first, then the current state's own; the first that holds wins.
        const AnimatorState& current = layer.states[run.state];
        const size_t base = layerBase_[li];
        auto params = [&](size_t ti) {
            return conditionParams_.data() + transitionBase_[base + ti];
        };
        const AnimatorTransition* chosen = nullptr;
        size_t chosenIndex = 0;
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            const AnimatorTransition& t = layer.transitions[ti];
            // Excluding the current state keeps an any-state transition from restarting its own
            // target each step while its conditions hold.
            if (t.from < 0 && t.to != run.state && ConditionsHold(t, params(ti), run, current)) {
                chosen = &t;
                chosenIndex = ti;
                break;
            }
        }
        if (!chosen)
            for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
                const AnimatorTransition& t = layer.transitions[ti];
                if (t.from == run.state && ConditionsHold(t, params(ti), run, current)) {
                    chosen = &t;
                    chosenIndex = ti;
                    break;
                }
            }
        if (!chosen) continue;
        ConsumeTriggers(*chosen, params(chosenIndex));
        if (chosen->duration <= 0) {
            run.state = chosen->to;
            run.time = 0;
            run.fresh = true;
        } else {
            run.next = chosen->to;
            run.nextTime = 0;
            run.nextFresh = true;
            run.fadeElapsed = 0;
            run.fadeDuration = chosen->duration;
        }
    }

    // Curves: layers in order, each over the one below; a fade shows its destination.
    for (int li = 0; li < layerCount(); ++li) {
        const AnimatorLayer& layer = data_->layers[li];
        const LayerRun& run = layers_[li];
        // Weight is an on/off switch for layers above the first: 0.3 samples the same as 1. A
        // layer at 0 still advances, changes state and yields events.
        if (li > 0 && run.weight <= 0) continue;
        // The destination comes last so that its values land over the source's.
        for (int s : {run.state, run.next}) {
            if (s < 0 || layer.states[s].clip.empty()) continue;
            if (const AnimationClipData* clip =
                    StateClip(library, stepData, li, s, layer.states[s].clip))
                SampleClip(
                    gameObject(), *clip,
                    StateClipTime(*clip, layer.states[s], s == run.state ? run.time : run.nextTime),
                    system);
        }
    }

    // The IK pass, then the events, each on a snapshot of the object's components.
    for (int li = 0; li < layerCount(); ++li) {
        if (!data_->layers[li].ikPass) continue;
        // Only the receivers: whether a component is one never changes. An object has few, so
        // the snapshot stays off the heap.
        InlineList<Ref<Component>, 4> snapshot;
        for (auto& c : gameObject().components())
            if (c->alive() && ComponentCast<AnimatorIKReceiver>(c.get()))
                snapshot.push_back(RefTo(*c));
        // Refs and the enabled flag are checked just before each call, as an earlier receiver may
        // have removed or disabled a later one.
        for (size_t i = 0; i < snapshot.size(); ++i)
            if (Component* c = snapshot[i].get(); c && c->enabled())
                if (auto* receiver = ComponentCast<AnimatorIKReceiver>(c))
                    receiver->OnAnimatorIK(li);
    }
    // Copies: a handler may redefine the controller or clip the events came from.
    std::vector<AnimationEvent> due;
    for (const AnimationEvent* e : events)
        due.push_back(*e);
    for (const AnimationEvent& e : due) {
        // A handler may destroy this animator; the remaining events are then dropped.
        if (!alive()) break;
        DeliverAnimationEvent(gameObject(), e);
    }
}

}  // namespace platform
