/*
 * Plays keyframed clips on an object and its descendants through a layered state machine. build
 * turns the authored clips, states and transitions into runtime data in rt_, which the other
 * methods share; clips and states keep the same index in both forms. AnimatorSystem::run calls
 * advance on active animators: it takes triggers, moves layer time while collecting events,
 * samples the layers into targets, writes the targets to the scene objects and fires the events
 * last. play and setTrigger only enter a state or queue a trigger; the pose follows at the next
 * advance.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/SceneData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace tl {

void Vec3Key::describe(ClassInfo<Vec3Key>& c) {
    c.field("time", &Vec3Key::time).field("value", &Vec3Key::value);
}
void FloatKey::describe(ClassInfo<FloatKey>& c) {
    c.field("time", &FloatKey::time).field("value", &FloatKey::value);
}
void SpriteKey::describe(ClassInfo<SpriteKey>& c) {
    c.field("time", &SpriteKey::time).field("sprite", &SpriteKey::sprite);
}
void BoolKey::describe(ClassInfo<BoolKey>& c) {
    c.field("time", &BoolKey::time).field("value", &BoolKey::value);
}

void AnimTrack::describe(ClassInfo<AnimTrack>& c) {
    c.field("path", &AnimTrack::path)
        .field("position", &AnimTrack::position)
        .field("rotation", &AnimTrack::rotation)
        .field("rotationZ", &AnimTrack::rotationZ)
        .field("scale", &AnimTrack::scale)
        .field("alpha", &AnimTrack::alpha)
        .field("sprite", &AnimTrack::sprite)
        .field("active", &AnimTrack::active);
}

void AnimEvent::describe(ClassInfo<AnimEvent>& c) {
    c.field("time", &AnimEvent::time)
        .field("method", &AnimEvent::method)
        .field("intArg", &AnimEvent::intArg)
        .field("floatArg", &AnimEvent::floatArg)
        .field("stringArg", &AnimEvent::stringArg);
}

void AnimClip::describe(ClassInfo<AnimClip>& c) {
    // A clip is itself a track: the base fields let it carry keys for one path directly, next to
    // its list of further tracks.
    c.base<AnimTrack>()
        .field("name", &AnimClip::name)
        .field("length", &AnimClip::length)
        .field("loop", &AnimClip::loop)
        .field("tracks", &AnimClip::tracks)
        .field("events", &AnimClip::events);
}

void AnimState::describe(ClassInfo<AnimState>& c) {
    c.field("name", &AnimState::name)
        .field("clip", &AnimState::clip)
        .field("speed", &AnimState::speed)
        .field("layer", &AnimState::layer);
}

void AnimTransition::describe(ClassInfo<AnimTransition>& c) {
    c.field("from", &AnimTransition::from)
        .field("trigger", &AnimTransition::trigger)
        .field("to", &AnimTransition::to)
        .field("exitTime", &AnimTransition::exitTime);
}

void Animator::describe(ClassInfo<Animator>& c) {
    c.field("clips", &Animator::clips)
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime);
    // "play" maps to playByName, not to play, which takes a layer and a start time as well.
    // dispatch looks methods up by such registered names.
    c.method("play", &Animator::playByName)
        .method("setTrigger", &Animator::setTrigger)
        .method("resetTrigger", &Animator::resetTrigger)
        .method("setSpeed", &Animator::setSpeed);
}

namespace {

// Layers run from 0 to 7. The "expect state" scenario command tests the same range with a literal
// 7, so the two must change together.
constexpr int kMaxLayers = 8;
// Transitions taken within one advance of one layer (zero-length states chained in a cycle stop here).
constexpr int kMaxTransitionsPerAdvance = 8;
// Occurrences of one event fired in one advance (a huge step over a tiny looping clip).
constexpr int kMaxOccurrences = 64;

// Gives the queries that return a reference something that outlives the call when there is no name
// or sprite to return.
const std::string& emptyString() {
    static const std::string s;
    return s;
}

template <class K>
void sortKeys(std::vector<K>& keys) {
    // Stable, so keys sharing a time keep their authored order and make a jump: with values 5 and
    // then 9 both at time 1, sampling between other keys heads for 5 before time 1 and gives 9
    // from time 1 on.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

void sortTrack(AnimTrack& t) {
    sortKeys(t.position);
    sortKeys(t.rotation);
    sortKeys(t.rotationZ);
    sortKeys(t.scale);
    sortKeys(t.alpha);
    sortKeys(t.sprite);
    sortKeys(t.active);
}

bool hasKeys(const AnimTrack& t) {
    return !t.position.empty() || !t.rotation.empty() || !t.rotationZ.empty() || !t.scale.empty() ||
           !t.alpha.empty() || !t.sprite.empty() || !t.active.empty();
}

// Reads only the last key, so the keys must be sorted first.
template <class K>
float lastTime(const std::vector<K>& keys, float so_far) {
    return keys.empty() ? so_far : std::max(so_far, keys.back().time);
}

float trackEnd(const AnimTrack& t) {
    float e = 0.0f;
    e = lastTime(t.position, e);
    e = lastTime(t.rotation, e);
    e = lastTime(t.rotationZ, e);
    e = lastTime(t.scale, e);
    e = lastTime(t.alpha, e);
    e = lastTime(t.sprite, e);
    e = lastTime(t.active, e);
    return e;
}

// Linear between keys; held before the first and after the last. Keys are sorted.
template <class K>
auto sampleLinear(const std::vector<K>& keys, float t) -> decltype(keys.front().value) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two returns above leave t strictly between the first and last key, so both neighbours
    // exist; keys must not be empty. For keys 10 at time 0 and 20 at time 2, t = 0.5 gives u =
    // 0.25 and the value 12.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    const K& b = *it;
    const K& a = *(it - 1);
    float span = b.time - a.time;
    float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * u;
}

// The last key at or before t (the first key before it).
template <class K>
const K& sampleStep(const std::vector<K>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return it == keys.begin() ? keys.front() : *(it - 1);
}

}  // namespace

// Logs a problem once per animator and key, as the callers may run every frame. The prefix in a
// key keeps kinds of problem apart, and build does not clear the list, so a rebuild does not
// repeat old messages.
void Animator::reportOnce(const std::string& key, const std::string& line) {
    auto& r = rt_->reported;
    if (std::find(r.begin(), r.end(), key) != r.end()) return;
    r.push_back(key);
    log(line);
}

// ---------------------------------------------------------------- building

void Animator::rebuild() {
    // Keep what each layer plays where the state still exists.
    struct Playing {
        // Saved by name, since a state's index may differ after build.
        std::string name;
        double time;
    };
    std::vector<Playing> playing;
    for (auto& l : rt_->layers)
        playing.push_back({l.state >= 0 && static_cast<size_t>(l.state) < rt_->names.size()
                               ? rt_->names[static_cast<size_t>(l.state)]
                               : std::string(),
                           l.time});
    build();
    for (size_t li = 0; li < playing.size() && li < rt_->layers.size(); ++li) {
        if (playing[li].name.empty()) continue;
        // Searched on the same layer only: a state that has moved to another layer is not resumed.
        // Its time carries over in clip time, not as a fraction of the length.
        int s = findState(playing[li].name, static_cast<int>(li));
        if (s >= 0) enter(rt_->layers[li], s, playing[li].time);
    }
    // Fills the layers that had nothing to resume; those entered above are left alone.
    enterDefaults();
}

// Compares counts only: clips, states, transitions and the tracks in each clip. An edit that keeps
// these counts, such as a new key time or name, is not reported as a change.
bool Animator::definitionsChanged() const {
    const Runtime& rt = rt_.v;
    if (clips.size() != rt.clips.size() || states.size() != rt.states.size() ||
        transitions.size() != rt.transitionCount)
        return true;
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].tracks.size() != rt.clips[i].trackCount) return true;
    return false;
}

// Order matters here: clips are sorted and measured first, states then look up their clips, and
// transitions come last because findState reads the runtime states. Queued triggers and
// uncollected events are dropped, and the layers start without a state, so the caller has to enter
// one.
void Animator::build() {
    Runtime& rt = rt_.v;
    rt.built = true;
    rt.clips.clear();
    rt.states.clear();
    rt.transitions.clear();
    rt.triggers.clear();
    rt.events.clear();
    // Targets stay across rebuilds: the base a position offset rides on must not pick up the offset.
    if (rt.targets.empty()) rt.targets.push_back(Target{});  // the animator's own object
    // The authored count is kept apart because invalid transitions are dropped below; comparing
    // with the runtime list would then report a change every time.
    rt.transitionCount = transitions.size();
    rt.names.clear();
    // A copy of the names as built, so that a layer's state index still gives the right name after
    // the authored states have been edited.
    for (auto& s : states) rt.names.push_back(s.name);

    for (size_t i = 0; i < clips.size(); ++i) {
        AnimClip& def = clips[i];
        // Sorts the authored keys in place. Taking the end from the last key and the binary
        // searches while sampling both depend on it.
        sortTrack(def);
        for (auto& t : def.tracks) sortTrack(t);
        std::stable_sort(def.events.begin(), def.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        Clip c;
        c.trackCount = def.tracks.size();
        float end = trackEnd(def);
        for (auto& t : def.tracks) end = std::max(end, trackEnd(t));
        if (!def.events.empty()) end = std::max(end, def.events.back().time);
        if (def.length < 0.0f || !std::isfinite(def.length))
            reportOnce("length:" + def.name,
                       tl::who(*this) + ": clip \"" + def.name + "\": length must not be negative");
        // A positive finite length wins; otherwise the clip ends at its last key or event. With
        // length 0, a last key at 1.5 and a last event at 2.0, the length is 2.0.
        c.length = (def.length > 0.0f && std::isfinite(def.length)) ? def.length : end;
        // Track -1 stands for the keys held by the clip itself; other values index its tracks.
        // Tracks without keys get no binding, so their paths are never looked up for them.
        if (hasKeys(def)) c.bindings.push_back({-1, targetIndex(def.path)});
        for (size_t k = 0; k < def.tracks.size(); ++k)
            if (hasKeys(def.tracks[k]))
                c.bindings.push_back({static_cast<int>(k), targetIndex(def.tracks[k].path)});
        for (size_t j = 0; j < i; ++j)
            if (clips[j].name == def.name) {
                // Only reported. The duplicate still gets its runtime entry, which keeps the
                // indexes of both clip lists equal, and the state lookup below stops at the first
                // match.
                reportOnce("dupclip:" + def.name,
                           tl::who(*this) + ": two clips named \"" + def.name + "\"; the first is used");
                break;
            }
        rt.clips.push_back(std::move(c));
    }

    // There is at least one layer, even without states. States on layers 0 and 3 give four layers,
    // of which 1 and 2 stay without a state.
    int layerCount = 1;
    for (auto& s : states) {
        State st;
        st.speed = std::isfinite(s.speed) ? s.speed : 1.0f;
        st.layer = s.layer;
        if (st.layer < 0 || st.layer >= kMaxLayers) {
            reportOnce("layer:" + s.name, tl::who(*this) + ": state \"" + s.name + "\": layer " +
                                              std::to_string(s.layer) + " is outside 0.." +
                                              std::to_string(kMaxLayers - 1) + "; layer 0 used");
            st.layer = 0;
        }
        // A state that names no clip uses the clip that has the state's own name.
        const std::string& clipName = s.clip.empty() ? s.name : s.clip;
        for (size_t i = 0; i < clips.size(); ++i)
            if (clips[i].name == clipName) {
                st.clip = static_cast<int>(i);
                break;
            }
        // The state is kept all the same: it can be entered and left, has length 0 and writes no
        // pose.
        if (st.clip < 0)
            reportOnce("clip:" + s.name, tl::who(*this) + ": state \"" + s.name + "\": no clip \"" +
                                             clipName + "\"; the state shows nothing");
        layerCount = std::max(layerCount, st.layer + 1);
        rt.states.push_back(st);
    }
    rt.layers.assign(static_cast<size_t>(layerCount), Layer{});

    for (auto& t : transitions) {
        Transition tr;
        tr.trigger = t.trigger;
        tr.exitTime = std::isfinite(t.exitTime) ? t.exitTime : 1.0f;
        bool any = t.from.empty() || t.from == "*";
        if (!any) {
            // Layer -1 searches every layer, so among states of equal name the first in the list
            // is the source.
            tr.from = findState(t.from, -1);
            if (tr.from < 0) {
                reportOnce("from:" + t.from,
                           tl::who(*this) + ": transition from unknown state \"" + t.from + "\"");
                continue;
            }
        }
        // A transition cannot cross layers: the target is looked up on the source's layer. From
        // any state there is no source, so the target's own layer decides where the transition
        // applies.
        tr.to = findState(t.to, tr.from >= 0 ? rt.states[static_cast<size_t>(tr.from)].layer : -1);
        if (tr.to < 0) {
            reportOnce("to:" + t.to, tl::who(*this) + ": transition to unknown state \"" + t.to + "\"");
            continue;
        }
        // Without a trigger a transition is taken at an exit time, which advanceLayer measures on
        // the source state's clip; "any state" has no such clip.
        if (any && tr.trigger.empty()) {
            reportOnce("anyexit:" + t.to, tl::who(*this) + ": transition from any state to \"" + t.to +
                                              "\" needs a trigger; ignored");
            continue;
        }
        rt.transitions.push_back(std::move(tr));
    }
}

// Returns the index of the target for this path and adds it if new. Bindings share one target per
// path, so several tracks can write to the same object. Indexes stay valid because targets are
// only appended.
int Animator::targetIndex(std::string_view path) {
    auto& targets = rt_->targets;
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].path == path) return static_cast<int>(i);
    Target t;
    t.path = std::string(path);
    targets.push_back(std::move(t));
    return static_cast<int>(targets.size() - 1);
}

// Finds the target's object the first time commit needs it, one path segment at a time: "a/b"
// looks for a, then for b under it. The flag is set before the search, so a missing path is
// searched and reported once.
void Animator::resolve(Target& t) {
    if (t.resolved) return;
    t.resolved = true;
    if (t.path.empty()) {
        t.obj.set(&object());
        return;
    }
    Transform* tr = &transform();
    std::string_view rest = t.path;
    while (tr && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        tr = tr->find(step);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (!tr) {
        t.missing = true;
        reportOnce("path:" + t.path,
                   tl::who(*this) + ": no object at path \"" + t.path + "\"; its keys are ignored");
        return;
    }
    t.obj.set(&tr->object());
}

// Returns the first state with this name on the layer, or on any layer when layer is negative; -1
// if there is none. Both sizes bound the loop, so the index is valid in the authored and the
// runtime list even if states were added since build.
int Animator::findState(std::string_view name, int layer) const {
    for (size_t i = 0; i < states.size() && i < rt_->states.size(); ++i)
        if (states[i].name == name && (layer < 0 || rt_->states[i].layer == layer))
            return static_cast<int>(i);
    return -1;
}

// Gives 0 when there is no state or the state has no clip; callers treat that as a clip that is
// already at its end.
double Animator::clipLength(int state) const {
    if (state < 0) return 0.0;
    int c = rt_->states[static_cast<size_t>(state)].clip;
    return c < 0 ? 0.0 : rt_->clips[static_cast<size_t>(c)].length;
}

// Looks at the transitions that survived build, so a trigger named only by dropped ones counts as
// unknown.
bool Animator::usesTrigger(std::string_view trigger) const {
    for (auto& t : rt_->transitions)
        if (!t.trigger.empty() && t.trigger == trigger) return true;
    return false;
}

// ---------------------------------------------------------------- control

void Animator::awake() {
    engine().system<AnimatorSystem>().add(*this);
}

void Animator::onEnable() {
    // The layers must exist before enterDefaults can fill them.
    ensureBuilt();
    enterDefaults();
}

void Animator::onDisable() {
    // Hidden objects start over in their default states when shown again; a disabled animator
    // (object still shown) keeps its state and pose.
    if (!object().activeInHierarchy())
        for (auto& l : rt_->layers) l.state = -1;
}

void Animator::enterDefaults() {
    auto& layers = rt_->layers;
    for (size_t li = 0; li < layers.size(); ++li) {
        // A layer that already has a state keeps it, so this can run at each advance without
        // restarting anything.
        if (layers[li].state >= 0) continue;
        int s = -1;
        // defaultState applies to layer 0 only. Other layers, and layer 0 when that name is empty
        // or unknown, take their first state in list order.
        if (li == 0 && !defaultState.empty()) {
            s = findState(defaultState, 0);
            if (s < 0)
                reportOnce("state:" + defaultState,
                           tl::who(*this) + ": no state \"" + defaultState + "\" (defaultState)");
        }
        if (s < 0)
            for (size_t i = 0; i < rt_->states.size(); ++i)
                if (rt_->states[i].layer == static_cast<int>(li)) {
                    s = static_cast<int>(i);
                    break;
                }
        if (s >= 0) enter(layers[li], s, 0.0);
    }
}

void Animator::enter(Layer& l, int state, double time) {
    l.state = state;
    l.time = time;
    // Marks the start time as not yet passed, so an event or exit lying exactly on it still counts
    // in the next advance.
    l.entered = true;
    // Lets fireEvents notice that the layer was entered anew, even when it is the same state
    // again.
    ++l.generation;
}

// Enters the state even if it is already playing, which restarts it. A negative layer accepts the
// state on any layer, and the layer actually used is the one the state belongs to. An unknown name
// leaves the current state running.
void Animator::play(std::string_view state, int layer, float normalizedTime) {
    ensureBuilt();
    int s = findState(state, layer);
    if (s < 0) {
        std::string line = tl::who(*this) + ": no state \"" + std::string(state) + "\"";
        if (layer >= 0) line += " on layer " + std::to_string(layer);
        reportOnce("state:" + std::string(state), line);
        return;
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    Layer& l = rt_->layers[static_cast<size_t>(rt_->states[static_cast<size_t>(s)].layer)];
    // Start 0.5 on a clip of 2 seconds gives time 1.0. Events before that point are skipped.
    enter(l, s, static_cast<double>(normalizedTime) * clipLength(s));
}

void Animator::setTrigger(std::string_view trigger) {
    ensureBuilt();
    if (!usesTrigger(trigger)) {
        reportOnce("trigger:" + std::string(trigger),
                   tl::who(*this) + ": no trigger \"" + std::string(trigger) + "\"");
        return;
    }
    auto& pending = rt_->triggers;
    // A trigger is queued at most once, so setting it twice before it is taken causes one
    // transition. It stays queued until a transition takes it, resetTrigger removes it or build
    // clears it.
    if (std::find(pending.begin(), pending.end(), trigger) == pending.end()) pending.emplace_back(trigger);
}

void Animator::resetTrigger(std::string_view trigger) {
    std::erase(rt_->triggers, std::string(trigger));
}

// ---------------------------------------------------------------- queries

const std::string& Animator::currentStateName(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= rt_->layers.size()) return emptyString();
    int s = rt_->layers[static_cast<size_t>(layer)].state;
    if (s < 0 || static_cast<size_t>(s) >= rt_->names.size()) return emptyString();
    return rt_->names[static_cast<size_t>(s)];
}

bool Animator::isInState(std::string_view state, int layer) const {
    int s = (layer >= 0 && static_cast<size_t>(layer) < rt_->layers.size())
                ? rt_->layers[static_cast<size_t>(layer)].state
                : -1;
    return s >= 0 && static_cast<size_t>(s) < rt_->names.size() &&
           rt_->names[static_cast<size_t>(s)] == state;
}

// Not limited to 1: time runs on past the end, so 2.5 on a looping clip is the middle of its third
// pass. A state of length 0 reports 1, as finished.
float Animator::normalizedTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= rt_->layers.size()) return 0.0f;
    const Layer& l = rt_->layers[static_cast<size_t>(layer)];
    if (l.state < 0) return 0.0f;
    double len = clipLength(l.state);
    return len > 0.0 ? static_cast<float>(l.time / len) : 1.0f;
}

// Reads the authored states, so it works before build has run.
bool Animator::hasState(std::string_view state) const {
    return std::any_of(states.begin(), states.end(), [&](const AnimState& s) { return s.name == state; });
}

int Animator::layerCount() const {
    return static_cast<int>(rt_->layers.size());
}

// Gives the alpha last written by commit, which stays when a later clip has no alpha keys. A path
// that no clip has bound gives 1.
float Animator::animatedAlpha(std::string_view path) const {
    for (auto& t : rt_->targets)
        if (t.path == path) return t.alpha;
    return 1.0f;
}

const std::string& Animator::animatedSprite(std::string_view path) const {
    for (auto& t : rt_->targets)
        if (t.path == path) return t.sprite;
    return emptyString();
}

// ---------------------------------------------------------------- playback

void Animator::takeTriggers() {
    Runtime& rt = rt_.v;
    for (size_t i = 0; i < rt.triggers.size();) {
        bool taken = false;
        for (size_t li = 0; li < rt.layers.size() && !taken; ++li) {
            Layer& l = rt.layers[li];
            if (l.state < 0) continue;
            for (auto& tr : rt.transitions) {
                if (tr.trigger != rt.triggers[i]) continue;
                bool fits = tr.from >= 0
                                ? tr.from == l.state
                                : rt.states[static_cast<size_t>(tr.to)].layer == static_cast<int>(li);
                if (!fits) continue;
                enter(l, tr.to, 0.0);
                taken = true;
                break;
            }
        }
        if (taken)
            rt.triggers.erase(rt.triggers.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Moves one layer by d, following timed exits on the way. Each pass of the loop plays one state up
// to its exit or to the end of the step; if the limit on passes is reached, the rest of the step
// is dropped.
void Animator::advanceLayer(int li, double d) {
    Runtime& rt = rt_.v;
    for (int guard = 0; guard < kMaxTransitionsPerAdvance; ++guard) {
        Layer& l = rt.layers[static_cast<size_t>(li)];
        if (l.state < 0) return;
        const State& s = rt.states[static_cast<size_t>(l.state)];
        double len = clipLength(l.state);
        bool loop = s.clip >= 0 && clips[static_cast<size_t>(s.clip)].loop;
        double delta = d * s.speed;
        double t0 = l.time;
        if (!loop && delta < 0.0 && t0 > len) t0 = len;  // playing back from past the end
        // There is no upper limit: time grows past the length, also for clips that do not loop.
        // clipTime brings it back into the clip for sampling.
        double t1 = t0 + delta;
        if (!loop && t1 < 0.0) t1 = 0.0;
        // No movement leaves entered set, so an event at the start of a state waits through a
        // pause instead of being lost.
        if (t1 == t0) return;

        if (t1 > t0) {
            const Transition* exit = nullptr;
            for (auto& tr : rt.transitions)
                if (tr.trigger.empty() && tr.from == l.state) {
                    exit = &tr;
                    break;
                }
            if (exit) {
                // Measured on the running, unwrapped time, so exit time 2 on a looping clip means
                // after two passes.
                double at = static_cast<double>(exit->exitTime) * len;
                // The exit is taken when the step crosses it. One lying exactly at t0 counts only
                // on entry, which lets a state of length 0 pass straight on.
                if ((at > t0 && at <= t1) || (l.entered && at == t0)) {
                    collectEvents(li, s.clip, t0, at, l.entered);
                    double used = (at - t0) / (t1 - t0);
                    enter(l, exit->to, 0.0);
                    // Hands the unused share of the step to the next state, before any state
                    // speed. With d = 0.5, speed 2, t0 = 0.5 and the exit at 1.0, t1 is 1.5 and
                    // used is 0.5, so the next state gets 0.25 times its own speed.
                    d *= 1.0 - used;
                    continue;
                }
            }
        }
        collectEvents(li, s.clip, t0, t1, l.entered);
        l.time = t1;
        l.entered = false;
        return;
    }
}

// Queues the events whose times the step from t0 to t1 passes. The start is left out because the
// previous step already covered it, except on entry, where closedStart includes it.
void Animator::collectEvents(int li, int clip, double t0, double t1, bool closedStart) {
    if (clip < 0) return;
    const AnimClip& def = clips[static_cast<size_t>(clip)];
    if (def.events.empty()) return;
    double len = rt_->clips[static_cast<size_t>(clip)].length;
    bool forward = t1 >= t0;
    // Backward times are negated, so the one ascending sort in fireEvents puts the event reached
    // first in front.
    auto push = [&](const AnimEvent& e, double at) { rt_->events.push_back({li, forward ? at : -at, e}); };
    for (const AnimEvent& e : def.events) {
        // An event beyond a shorter authored length fires at the end of the clip instead of never.
        double et = std::clamp(static_cast<double>(e.time), 0.0, len);
        if (!def.loop || len <= 0.0) {
            // One occurrence: forward (t0, t1] (closed at an entry), backward [t1, t0).
            bool hit = forward ? ((et > t0 || (closedStart && et == t0)) && et <= t1) : (et >= t1 && et < t0);
            if (hit) push(e, et);
            continue;
        }
        // Looping: occurrences et + k * len for every pass k >= 0.
        if (forward) {
            // Finds the first pass whose occurrence is not before t0. With length 2, an event at
            // 0.5 and a step from 1 to 5, k is 1, and the event fires at 2.5 and 4.5.
            double k = std::ceil((t0 - et) / len);
            if (k < 0.0) k = 0.0;
            double at = et + k * len;
            if (at == t0 && !closedStart) at += len;
            for (int n = 0; at <= t1 && n < kMaxOccurrences; ++n, at += len) push(e, at);
        } else {
            // The mirror case: stepping from 5 back to 1, k is 2 and the same event fires at 4.5,
            // then at 2.5.
            double k = std::floor((t0 - et) / len);
            double at = et + k * len;
            if (at >= t0) at -= len;
            for (int n = 0; at >= t1 && n < kMaxOccurrences; ++n, at -= len) push(e, at);
        }
    }
}

float Animator::clipTime(const Layer& l) const {
    double len = clipLength(l.state);
    if (len <= 0.0) return 0.0f;
    int c = rt_->states[static_cast<size_t>(l.state)].clip;
    if (clips[static_cast<size_t>(c)].loop) {
        double t = std::fmod(l.time, len);
        // fmod keeps the sign of its input: with length 2, time 5 gives 1, while -0.5 stays -0.5
        // and becomes 1.5 here.
        if (t < 0.0) t += len;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(l.time, 0.0, len));
}

// Stores the sampled values in the target and flags which properties have keys; nothing reaches
// the scene yet. A later call for the same target overwrites just the properties it has keys for,
// so layers combine property by property.
void Animator::sampleTrack(const AnimTrack& track, Target& t, float time) {
    if (!track.position.empty()) {
        t.hasPos = true;
        t.pos = sampleLinear(track.position, time);
    }
    if (!track.rotation.empty()) {
        t.hasRot = true;
        t.rot = sampleLinear(track.rotation, time);
    }
    if (!track.rotationZ.empty()) {
        t.hasRotZ = true;
        t.rotZ = sampleLinear(track.rotationZ, time);
    }
    if (!track.scale.empty()) {
        t.hasScale = true;
        t.scale = sampleLinear(track.scale, time);
    }
    if (!track.alpha.empty()) {
        t.hasAlpha = true;
        t.alphaNow = std::clamp(sampleLinear(track.alpha, time), 0.0f, 1.0f);
    }
    if (!track.sprite.empty()) {
        t.hasSprite = true;
        // Points into the clip's key to avoid copying the string; commit copies it later in the
        // same advance.
        t.spriteNow = &sampleStep(track.sprite, time).sprite;
    }
    if (!track.active.empty()) {
        t.hasActive = true;
        t.activeNow = sampleStep(track.active, time).value;
    }
}

void Animator::sampleLayer(const Layer& l) {
    // A layer without a state or clip writes nothing, so the values of lower layers stay in force.
    if (l.state < 0) return;
    int c = rt_->states[static_cast<size_t>(l.state)].clip;
    if (c < 0) return;
    const AnimClip& def = clips[static_cast<size_t>(c)];
    float time = clipTime(l);
    for (const Binding& b : rt_->clips[static_cast<size_t>(c)].bindings) {
        if (b.track >= 0 && static_cast<size_t>(b.track) >= def.tracks.size()) continue;
        const AnimTrack& track =
            b.track < 0 ? static_cast<const AnimTrack&>(def) : def.tracks[static_cast<size_t>(b.track)];
        sampleTrack(track, rt_->targets[static_cast<size_t>(b.target)], time);
    }
}

// Writes the values gathered in this advance to the scene object. Properties without keys are not
// touched and keep what they had.
void Animator::commit(Target& t) {
    bool any = t.hasPos || t.hasRot || t.hasRotZ || t.hasScale || t.hasAlpha || t.hasSprite || t.hasActive;
    if (!any) return;
    resolve(t);
    SceneObject* o = t.obj.get();
    if (!o || o->isDestroyed()) return;
    Transform& tr = o->transform();
    if (t.hasPos) {
        // The offset rides on the object's own position: when other code (a tween, a drag) moved the
        // object since the last write, that position becomes the new base.
        glm::vec3 cur = tr.localPosition();
        // With the object at x = 100 and an offset of 10 the result is 110; at the next offset of
        // 20 it is 120, not 130, because the base is still 100. If a tween has put the object at
        // 200 in between, the result is 220.
        if (!t.wrotePosition || cur != t.lastWritten) t.base = cur;
        glm::vec3 p = t.base + t.pos;
        tr.setLocalPosition(p);
        t.lastWritten = p;
        t.wrotePosition = true;
    }
    if (t.hasRot) tr.setLocalEulerAngles(t.rot);
    if (t.hasRotZ) {
        glm::quat q = tr.localRotation();
        // A rotation about z alone is set directly, without going through Euler angles; otherwise
        // x and y are read back and kept.
        if (std::abs(q.x) < 1e-6f && std::abs(q.y) < 1e-6f) {
            tr.setLocalRotation(glm::angleAxis(glm::radians(t.rotZ), glm::vec3(0.0f, 0.0f, 1.0f)));
        } else {
            glm::vec3 e = tr.localEulerAngles();
            e.z = t.rotZ;
            tr.setLocalEulerAngles(e);
        }
    }
    if (t.hasScale) tr.setLocalScale(t.scale);
    if (t.hasAlpha || t.hasSprite) {
        // Searching the components with dynamic_cast is done again only when their number differs
        // from the last search.
        if (t.componentCount != o->components().size()) {
            t.receivers.clear();
            for (auto& c : o->components())
                if (!c->isDestroyedComponent() && dynamic_cast<AnimationReceiver*>(c.get()))
                    t.receivers.emplace_back(c.get());
            t.componentCount = o->components().size();
        }
        if (t.hasAlpha) t.alpha = t.alphaNow;
        if (t.hasSprite && t.spriteNow) t.sprite = *t.spriteNow;
        for (auto& r : t.receivers) {
            auto* rec = dynamic_cast<AnimationReceiver*>(r.get());
            if (!rec) continue;
            if (t.hasAlpha) rec->setAnimatedAlpha(t.alpha);
            if (t.hasSprite) rec->setAnimatedSprite(t.sprite);
        }
    }
    // Comes after the other writes, so an object being shown already has its new pose.
    if (t.hasActive && o->activeSelf() != t.activeNow) o->setActive(t.activeNow);
}

// Calls the event's method on every live component of the animator's object that has it, passing
// the one authored argument that matches the method's parameter type. A bool is taken from intArg,
// where anything but 0 is true.
void Animator::dispatch(const AnimEvent& e) {
    SceneObject& o = object();
    bool found = false;
    auto& comps = o.components();
    // Index loop: a handler may add components.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->isDestroyedComponent()) continue;
        const MethodInfo* m = c->classInfo().method(e.method);
        if (!m) continue;
        found = true;
        Arg arg;
        switch (m->param) {
            case ParamKind::Int:
                arg = e.intArg;
                break;
            case ParamKind::Float:
                arg = e.floatArg;
                break;
            case ParamKind::Bool:
                arg = e.intArg != 0;
                break;
            case ParamKind::String:
                arg = e.stringArg;
                break;
            default:
                break;
        }
        callMethod(*c, e.method, arg);
        // Once a handler has hidden the object, its remaining components are not called.
        if (!o.activeInHierarchy()) break;
    }
    if (!found)
        reportOnce("method:" + e.method,
                   tl::who(*this) + ": no method \"" + e.method + "\" for an animation event");
}

void Animator::fireEvents() {
    if (rt_->events.empty()) return;
    // Taken out of the shared list first, as a handler can call back into this animator and build
    // clears that list.
    auto events = std::move(rt_->events);
    rt_->events.clear();
    // Lower layers fire first, and within a layer the events follow clip time. Being stable, the
    // sort keeps equal times in the order they were collected.
    std::stable_sort(events.begin(), events.end(), [](const PendingEvent& a, const PendingEvent& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    // A handler that changes a layer's state (play, a trigger taken later) ends that layer's pass.
    std::vector<std::uint64_t> gen;
    for (auto& l : rt_->layers) gen.push_back(l.generation);
    for (auto& ev : events) {
        // Tested before each event, since the previous handler may have hidden the object or
        // destroyed this component.
        if (!object().activeInHierarchy() || isDestroyedComponent()) return;
        size_t li = static_cast<size_t>(ev.layer);
        if (li >= rt_->layers.size() || li >= gen.size() || rt_->layers[li].generation != gen[li]) continue;
        dispatch(ev.event);
    }
}

// One frame of playback. Triggers are taken before time moves, so a newly entered state already
// plays for this step; sampling runs even when the step is 0, so the pose of a state entered while
// paused is still shown.
void Animator::advance(float dt) {
    ensureBuilt();
    enterDefaults();
    takeTriggers();
    Runtime& rt = rt_.v;
    // A speed that is not finite counts as 0 and holds the animation still.
    double d = static_cast<double>(dt) * static_cast<double>(std::isfinite(speed) ? speed : 0.0f);
    for (size_t li = 0; li < rt.layers.size(); ++li) advanceLayer(static_cast<int>(li), d);
    for (auto& t : rt.targets)
        t.hasPos = t.hasRot = t.hasRotZ = t.hasScale = t.hasAlpha = t.hasSprite = t.hasActive = false;
    // Lowest layer first, so where two layers key the same property of a target, the higher one
    // wins.
    for (auto& l : rt.layers) sampleLayer(l);
    // Descendants first: the own object last, in case a clip hides it.
    for (size_t i = rt.targets.size(); i-- > 0;) commit(rt.targets[i]);
    // Comes last, so handlers see the new pose, and one that calls play or causes a rebuild cannot
    // disturb the loops above.
    fireEvents();
}

void AnimatorSystem::run(Engine& engine) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    const Time& time = engine.time();
    // The count is fixed and the list is read by index: an animator added by an event handler may
    // move the list's storage, and it gets its first advance in the next run.
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        float dt = a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
        guarded("Animator", "advance", [&] { a->advance(dt); });
    }
}

}  // namespace tl
