#pragma once
// Animation state machines: clips that key an object's pose over time, named states that play
// them, triggers and exit-time transitions between states, and events that call methods by name.
//   Vec3Key, FloatKey, SpriteKey, BoolKey  one key of an animated property (time in clip seconds)
//   AnimTrack          the keys of one object: the animator's own, or a descendant's by path
//   AnimEvent          a method called by name on the animator's object at a time in a clip
//   AnimClip           a named clip: length, loop flag, its own keys, descendants' tracks, events
//   AnimState          a named state that plays a clip on a layer at a speed
//   AnimTransition     from a state (or any), on a trigger (or at exit time), to a state
//   AnimationReceiver  interface of drawables that take an object's animated alpha and sprite frame
//                      (platform/core/AnimationReceiver.h, included here)
//   Animator           the component: play, setTrigger, speed, enabled flag, state queries
//   AnimatorSystem     advances every animator once a frame in Phase::Animation
//
// Clips and state machines are scene data: the Animator's fields `clips`, `states`,
// `transitions`, `defaultState`, `speed` and `unscaledTime`.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AnimationReceiver.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FreshOnCopy.h"

namespace tl {

/// A key of a three-component property (position offset, Euler rotation, scale).
struct Vec3Key {
    TL_STRUCT(Vec3Key);
    float time = 0.0f;  // seconds from the clip's start
    glm::vec3 value{0.0f};
};

/// A key of a number (z rotation in degrees, alpha 0..1).
struct FloatKey {
    TL_STRUCT(FloatKey);
    float time = 0.0f;  // seconds from the clip's start
    float value = 0.0f;
};

/// A sprite frame: shown from its time until the next frame key.
struct SpriteKey {
    TL_STRUCT(SpriteKey);
    float time = 0.0f;   // seconds from the clip's start
    std::string sprite;  // sprite id
};

/// An active-flag key: holds from its time until the next key.
struct BoolKey {
    TL_STRUCT(BoolKey);
    float time = 0.0f;  // seconds from the clip's start
    bool value = true;
};

/// The keys of one object. Numbers and vectors are interpolated linearly between keys (held
/// before the first and after the last); sprite frames and active flags step.
struct AnimTrack {
    TL_STRUCT(AnimTrack);
    /// Object animated, as a path of child names from the animator's object; "" is that object.
    std::string path;
    /// Local position offset added to the object's own position (world units).
    std::vector<Vec3Key> position;
    /// Local Euler angles in degrees (all three axes; sets the whole rotation).
    std::vector<Vec3Key> rotation;
    /// Local z rotation in degrees (leaves x and y as they are).
    std::vector<FloatKey> rotationZ;
    /// Local scale.
    std::vector<Vec3Key> scale;
    /// Alpha 0..1 handed to the object's AnimationReceiver components.
    std::vector<FloatKey> alpha;
    /// Sprite frames (ids) handed to the object's AnimationReceiver components.
    std::vector<SpriteKey> sprite;
    /// Active flag of the object.
    std::vector<BoolKey> active;
};

/// A method called by name on the animator's object when playback passes `time`. The argument
/// fits the method's parameter: int → intArg, float → floatArg, string → stringArg,
/// bool → intArg != 0; no parameter → none.
struct AnimEvent {
    TL_STRUCT(AnimEvent);
    float time = 0.0f;  // seconds from the clip's start
    std::string method;
    int intArg = 0;
    float floatArg = 0.0f;
    std::string stringArg;
};

/// A clip: its own keys animate the object at `path` ("" = the animator's object), `tracks`
/// animate further objects, `events` call methods. A length of 0 means the last key or event time.
struct AnimClip : AnimTrack {
    TL_STRUCT(AnimClip);
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};

/// A state of the machine. `clip` names a clip ("" = the clip named like the state).
struct AnimState {
    TL_STRUCT(AnimState);
    std::string name;
    std::string clip;
    float speed = 1.0f;  // multiplier on the animator's speed
    int layer = 0;       // 0 .. 7; later layers override earlier ones on the same property
};

/// A transition. `from` "" or "*" is any state. With a trigger it happens as soon as the trigger
/// is set while `from` plays; without one it happens when `from` reaches `exitTime`
/// (normalized: 1 = the end of its first pass; for a non-looping clip, when it ends).
struct AnimTransition {
    TL_STRUCT(AnimTransition);
    std::string from;
    std::string trigger;
    std::string to;
    float exitTime = 1.0f;
};

/// Plays clips through a state machine. Disabled (enabled flag off) it freezes the pose and the
/// time and resumes where it stopped; when its object is shown again after being hidden it starts
/// over in the default state, unless play() chose a state meanwhile.
class Animator : public Component {
    TL_COMPONENT(Animator);

  public:
    /// Clip definitions.
    std::vector<AnimClip> clips;
    /// States; each layer starts in its first state (layer 0: `defaultState` when set).
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    /// Layer 0's first state ("" = the first state of layer 0).
    std::string defaultState;
    /// Playback speed multiplier; 0 freezes the pose at the current time, negative plays back.
    float speed = 1.0f;
    /// Advances in real time instead of game time (runs while the game is paused).
    bool unscaledTime = false;

    /// Plays `state` from `normalizedTime` (0 = start, 1 = end of the first pass). layer -1 looks
    /// the state up on every layer. An unknown state is logged once and nothing changes.
    void play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    /// Sets a trigger; it stays set until a transition takes it or resetTrigger clears it.
    /// A name no transition uses is logged once and ignored.
    void setTrigger(std::string_view trigger);
    /// Clears a pending trigger.
    void resetTrigger(std::string_view trigger);
    /// Sets `speed`.
    void setSpeed(float s) { speed = s; }

    /// Name of the current state of a layer ("" when none).
    const std::string& currentStateName(int layer = 0) const;
    /// True when the layer's current state is named `state`.
    bool isInState(std::string_view state, int layer = 0) const;
    /// Normalized time of the layer's current state: 0 at the start, 1 at the end of the first
    /// pass, growing past 1 (loops count up; a finished non-looping clip stays above 1).
    float normalizedTime(int layer = 0) const;
    /// True when some layer has a state of that name.
    bool hasState(std::string_view state) const;
    /// Number of layers in use (highest state layer + 1).
    int layerCount() const;

    /// Animated alpha of the object at `path` ("" = own), 1 when no clip has keyed it.
    float animatedAlpha(std::string_view path = "") const;
    /// Animated sprite id of the object at `path`, "" when no clip has keyed it.
    const std::string& animatedSprite(std::string_view path = "") const;

    /// Advances by `dt` seconds (times the speeds), applies the pose and fires the events passed.
    /// The AnimatorSystem calls it every frame while the animator is active and enabled.
    void advance(float dt);
    /// Re-reads the definitions (clips, states, transitions), keeping each layer's state where it
    /// still exists. Adding or removing clips, tracks, states or transitions is noticed by itself
    /// (at the next frame or call); call this after changing them in place (names, keys, clips).
    void rebuild();

    /// Joins the AnimatorSystem.
    void awake() override;
    /// Builds the definitions and enters the default states of layers that have none.
    void onEnable() override;
    /// When the object is hidden, forgets every layer's state (showing it starts over).
    void onDisable() override;

  private:
    struct Target {
        std::string path;
        Ref<SceneObject> obj;
        bool resolved = false;  // looked up once; a destroyed target stays gone
        bool missing = false;   // path named no object (logged)
        glm::vec3 base{0.0f};   // position the offset is added to
        glm::vec3 lastWritten{0.0f};
        bool wrotePosition = false;
        float alpha = 1.0f;
        std::string sprite;
        std::vector<Ref<Component>> receivers;
        size_t componentCount = static_cast<size_t>(-1);  // rebind when the object's list changes
        // Values of this frame, committed once after every layer has sampled.
        bool hasPos = false, hasRot = false, hasRotZ = false, hasScale = false, hasAlpha = false,
             hasSprite = false, hasActive = false;
        glm::vec3 pos{0.0f}, rot{0.0f}, scale{1.0f};
        float rotZ = 0.0f, alphaNow = 1.0f;
        const std::string* spriteNow = nullptr;
        bool activeNow = true;
    };
    struct Binding {
        int track;   // -1: the clip's own keys; otherwise index into clip.tracks
        int target;  // index into targets
    };
    struct Clip {
        float length = 0.0f;
        size_t trackCount = 0;
        std::vector<Binding> bindings;
    };
    struct State {
        int clip = -1;
        int layer = 0;
        float speed = 1.0f;
    };
    struct Transition {
        int from = -1;  // -1: any state
        std::string trigger;
        int to = -1;
        float exitTime = 1.0f;
    };
    struct Layer {
        int state = -1;
        double time = 0.0;    // seconds into the state (unwrapped)
        bool entered = true;  // the next advance includes its start time
        std::uint64_t generation = 0;
    };
    struct PendingEvent {
        int layer;
        double order;     // position in the pass (ascending)
        AnimEvent event;  // a copy: a handler may change the definitions
    };
    struct Runtime {
        bool built = false;
        std::vector<Clip> clips;
        std::vector<State> states;
        std::vector<Transition> transitions;
        size_t transitionCount = 0;      // definitions seen by the last build
        std::vector<std::string> names;  // state names as built
        std::vector<Target> targets;
        std::vector<Layer> layers;
        std::vector<std::string> triggers;  // pending, in the order set
        std::vector<std::string> reported;  // names already logged
        std::vector<PendingEvent> events;
    };

    void build();
    bool definitionsChanged() const;
    void enterDefaults();
    void enter(Layer& l, int state, double time);
    void ensureBuilt() {
        if (!rt_->built)
            build();
        else if (definitionsChanged())
            rebuild();
    }
    double clipLength(int state) const;
    void playByName(const std::string& state) { play(state, -1, 0.0f); }
    int findState(std::string_view name, int layer) const;
    int targetIndex(std::string_view path);
    bool usesTrigger(std::string_view trigger) const;
    void takeTriggers();
    void advanceLayer(int li, double delta);
    void collectEvents(int li, int clip, double t0, double t1, bool closedStart);
    void resolve(Target& t);
    void dispatch(const AnimEvent& e);
    void sampleLayer(const Layer& l);
    void sampleTrack(const AnimTrack& track, Target& t, float time);
    void commit(Target& t);
    void fireEvents();
    void reportOnce(const std::string& key, const std::string& line);
    float clipTime(const Layer& l) const;

    FreshOnCopy<Runtime> rt_;
};

/// Advances every active and enabled Animator once a frame (Phase::Animation).
class AnimatorSystem : public System {
  public:
    /// The frame phase it runs in; engine.system<AnimatorSystem>() places it there.
    static constexpr Phase kPhase = Phase::Animation;
    /// Adds an animator (its awake does this).
    void add(Animator& a) { animators_.emplace_back(&a); }
    /// Number of animators tracked (live ones; pruned each frame).
    size_t size() const { return animators_.size(); }
    /// Advances every active, enabled animator by the frame's time.
    void run(Engine& engine) override;

  private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace tl
