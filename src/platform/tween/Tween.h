#pragma once
// The tween facility: animates an object's world position, world Euler angles or local scale, or a
// plain float, over a duration, along an easing curve, once or in a loop, with callbacks.
//   requests     moveTo, rotateTo, scaleTo, valueTo, moveAlongPath   (free functions, object's engine)
//   settings     TweenOptions (duration, delay, curve, loop, clock, callbacks), PathOptions (speed)
//   control      stopTweens(obj [, kind]), isTweening(obj [, kind]), TweenSystem::stop(id)
//   system       TweenSystem: stores the tweens and advances them once per frame in Phase::Tween
//   curves       Ease, ease(curve, t), easeName, easeFromName                        (Easing.h)
//   paths        CatmullRomPath: smooth curve through points, by arc length          (CatmullRomPath.h)
//
// Rules every tween follows:
// - Start values (position, angles, scale) are read once, when the tween starts: at the request,
//   or when its delay ends. Targets are values, fixed at the request.
// - One tween of each kind (move, rotate, scale) runs per object. A new request of a kind that is
//   running replaces it (the old one stops where it stands, without its completion callback), except
//   when every setting equals the running one's: then the request is dropped and the running tween
//   goes on undisturbed. Value tweens neither replace nor are replaced. A move along a path is a move.
// - A tween that reaches its end applies the end value exactly, then calls its completion callback.
//   Looping tweens (loop, ping-pong) never complete; they run until stopped or replaced.
// - Callbacks by method name go through sendMessage to the receiver's components: a name that no
//   component offers is ignored without a word; a receiver that is gone or inactive gets nothing.
// - A tween whose object is destroyed ends at the next pass, without callbacks.
// - Tweens run whether or not their object is active (a hidden object still arrives).
// - Requests made and tweens stopped during the pass (by a callback) are safe: a stopped tween does
//   not advance again; a new one first advances in the next frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Easing.h"

namespace tl {

/// What a tween animates: world position, world Euler angles, local scale, or a free float.
enum class TweenKind : std::uint8_t { Move, Rotate, Scale, Value };
/// What a tween does at its end: stop (and complete), jump back and rerun, or run back and forth.
enum class LoopType : std::uint8_t { None, Loop, PingPong };
/// The clock a tween runs on: game time (slowed and stopped by the time scale) or real time.
enum class TweenClock : std::uint8_t { Game, Real };

/// Names of the kinds, for messages ("move", "rotate", "scale", "value").
const char* tweenKindName(TweenKind k);

/// Identifies one tween; empty when a request was refused.
struct TweenId {
    std::uint64_t value = 0;  ///< 0: none
    /// True for an id that named a tween (it may have ended since).
    explicit operator bool() const { return value != 0; }
    /// Same tween.
    bool operator==(const TweenId&) const = default;
};

/// The settings of a tween request. The fields may be set directly or with the chainable setters:
/// `moveTo(obj, target, TweenOptions(0.5f).withEase(Ease::Spring).withCompletion(owner, "Done", 2))`.
struct TweenOptions {
    float duration = 1.0f;                ///< Seconds of one run (one leg of a ping-pong); <= 0 ends at once.
    float delay = 0.0f;                   ///< Seconds before the tween starts (and reads its start).
    Ease ease = Ease::Linear;             ///< Easing curve.
    LoopType loop = LoopType::None;       ///< Loop type.
    TweenClock clock = TweenClock::Game;  ///< Game time (default) or real time.
    Ref<SceneObject> receiver;            ///< Object whose components get the callbacks by name.
    std::string onComplete;               ///< Method called on receiver at the end; empty: none.
    std::optional<int> completeArg;       ///< The int passed to onComplete; none: no argument.
    std::string onUpdate;                 ///< Method called on receiver each frame with a float (see update).
    std::function<void(float)> update;    ///< Called each frame after the value is applied: the value for
                                          ///< value tweens, the eased progress (0 to 1) for the other kinds.
    std::function<void()> complete;       ///< Called at the end, after onComplete's sendMessage.

    /// One second, linear, no loop, game time, no callbacks.
    TweenOptions() = default;
    /// The defaults with a duration in seconds.
    explicit TweenOptions(float seconds) : duration(seconds) {}

    /// Sets the delay in seconds.
    TweenOptions& withDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    /// Sets the easing curve.
    TweenOptions& withEase(Ease e) {
        ease = e;
        return *this;
    }
    /// Sets the loop type.
    TweenOptions& withLoop(LoopType l) {
        loop = l;
        return *this;
    }
    /// Sets the clock (TweenClock::Real: not slowed by the time scale).
    TweenOptions& withClock(TweenClock c) {
        clock = c;
        return *this;
    }
    /// Calls `method` (no argument) on rx's components at the end.
    TweenOptions& withCompletion(const Ref<SceneObject>& rx, std::string method) {
        receiver = rx;
        onComplete = std::move(method);
        completeArg.reset();
        return *this;
    }
    /// Calls `method` with `arg` on rx's components at the end.
    TweenOptions& withCompletion(const Ref<SceneObject>& rx, std::string method, int arg) {
        receiver = rx;
        onComplete = std::move(method);
        completeArg = arg;
        return *this;
    }
    /// Calls `method` with the float (see update) on rx's components each frame.
    TweenOptions& withUpdate(const Ref<SceneObject>& rx, std::string method) {
        receiver = rx;
        onUpdate = std::move(method);
        return *this;
    }
    /// Calls f each frame with the float (see update).
    TweenOptions& withUpdateFn(std::function<void(float)> f) {
        update = std::move(f);
        return *this;
    }
    /// Calls f at the end.
    TweenOptions& withCompletionFn(std::function<void()> f) {
        complete = std::move(f);
        return *this;
    }
};

/// Extra settings of a move along a path.
struct PathOptions {
    float speed = 0.0f;       ///< World units per second; > 0 makes the duration path length / speed.
    bool fromCurrent = true;  ///< The path starts where the object stands (false: at the first point).

    /// Duration from TweenOptions, starting where the object stands.
    PathOptions() = default;
    /// At `unitsPerSecond` (<= 0: duration from TweenOptions); fromCurrentPosition false jumps to
    /// the first point.
    explicit PathOptions(float unitsPerSecond, bool fromCurrentPosition = true)
        : speed(unitsPerSecond), fromCurrent(fromCurrentPosition) {}
};

/// Stores every tween in flat arrays and advances them once per frame (Phase::Tween).
class TweenSystem : public System {
  public:
    /// Runs in the tween slot of the frame.
    static constexpr Phase kPhase = Phase::Tween;
    /// No tweens; engines make theirs through of() / tweens().
    TweenSystem() = default;
    /// Drops every tween without callbacks.
    ~TweenSystem() override = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The engine's tween system, placed in Phase::Tween on first use.
    static TweenSystem& of(Engine& engine) { return engine.system<TweenSystem>(Phase::Tween); }

    // ---- requests (see the rules at the top) ----
    /// Moves obj's world position from where it stands to `target`.
    TweenId move(SceneObject& obj, const glm::vec3& target, const TweenOptions& o);
    /// Turns obj's world Euler angles (degrees) to `target`, each axis the shorter way round.
    TweenId rotate(SceneObject& obj, const glm::vec3& targetDegrees, const TweenOptions& o);
    /// Scales obj's local scale to `target`.
    TweenId scale(SceneObject& obj, const glm::vec3& target, const TweenOptions& o);
    /// Runs a float from `from` to `to`; `owner` (may be null) ends it when destroyed and is what
    /// stopAll(owner) reaches.
    TweenId value(SceneObject* owner, float from, float to, const TweenOptions& o);
    /// Moves obj along the Catmull-Rom curve through `points` (world positions). With p.speed > 0
    /// the duration is the path length / speed, fixed when the tween starts. No points: refused,
    /// with a log line.
    TweenId movePath(SceneObject& obj, std::span<const glm::vec3> points, const TweenOptions& o,
                     const PathOptions& p = {});

    // ---- control ----
    /// Stops one tween where it stands (no completion callback). Unknown or ended ids are ignored.
    void stop(TweenId id);
    /// Stops every tween of obj (all kinds, value tweens it owns included) where it stands.
    void stopAll(const SceneObject& obj);
    /// Stops obj's tweens of one kind.
    void stopAll(const SceneObject& obj, TweenKind kind);
    /// True while the tween runs (its delay included).
    bool isRunning(TweenId id) const;
    /// True while any tween of obj runs (a destroyed obj has none).
    bool isTweening(const SceneObject& obj) const;
    /// True while a tween of this kind runs on obj.
    bool isTweening(const SceneObject& obj, TweenKind kind) const;
    /// The running move, rotate or scale tween of obj (empty for none, or for kind Value).
    TweenId running(const SceneObject& obj, TweenKind kind) const;
    /// Number of running tweens.
    size_t count() const { return tweens_.size() - dead_; }

    // ---- frame ----
    /// Advances every tween: game-clock tweens by gameDt, real-clock ones by realDt (seconds).
    void step(float gameDt, float realDt);
    /// System hook: step by the frame's game and real time.
    void run(Engine& engine) override;
    /// System hook: the object is being freed; its tweens end without callbacks.
    void objectFreed(SceneObject& obj) override;

  private:
    // Per-tween state read every frame, one cache line a tween: the target's transform (whose
    // first line holds the owner's destroyed flag, the parent and the local position, so a
    // plain move touches one line of the target too), the times, the start and the end.
    // A running tween's time is the clock's reading less its start, so stepping a plain move
    // only reads this line. Callbacks and paths sit in Cold.
    struct alignas(64) Hot {
        Transform* target;  // null for an unowned value tween; its object ends its tweens when freed
        double start;       // its clock's reading when the current run began (ahead during a delay)
        float duration;     // seconds of one run
        glm::vec3 from;     // start value (read when the tween starts)
        glm::vec3 to;       // target (x only for value tweens)
        TweenKind kind;
        Ease ease;
        LoopType loop;
        std::uint8_t flags;  // kAlive, kStarted, kReal, kBackward, kPath, kCold, kPlain
        float delay;         // the requested delay, kept to compare requests
        std::uint32_t slot;  // index into slots_, which maps ids to positions
        std::uint32_t cold;  // index into cold_, or kNoCold
        float rate;          // 1 / duration (0 for no duration): the short path multiplies
        /// The object the tween belongs to (null for an unowned value tween).
        SceneObject* obj() const { return target ? &target->object() : nullptr; }
    };
    static_assert(sizeof(Hot) == 64, "a tween's hot state is one cache line");
    // Callbacks and path data of the tweens that have any.
    struct Cold {
        Ref<SceneObject> receiver;
        std::string onComplete;
        std::optional<int> completeArg;
        std::string onUpdate;
        std::function<void(float)> update;
        std::function<void()> complete;
        std::vector<glm::vec3> points;  // as requested
        PathOptions path;
        CatmullRomPath curve;  // built when the tween starts
    };
    struct Slot {
        std::uint32_t index;  // position in tweens_
        std::uint32_t gen;    // bumped when the slot is freed, so old ids stop matching
    };
    // The tweens of one object: the running move, rotate and scale, and its value tweens.
    struct PerObject {
        TweenId exclusive[3];
        std::vector<TweenId> values;
    };

    TweenId request(SceneObject* obj, TweenKind kind, const glm::vec3& from, const glm::vec3& to,
                    const TweenOptions& o, std::span<const glm::vec3> points, const PathOptions* path);
    bool sameRequest(const Hot& running, const Hot& req, const TweenOptions& o,
                     std::span<const glm::vec3> points, const PathOptions* path) const;
    void begin(Hot& t);
    void advance(size_t index);
    static int clockIndex(const Hot& t);
    float elapsed(const Hot& t) const;
    void advanceWithCallbacks(size_t index, float v, bool finished);
    void kill(Hot& t);
    void compact();
    size_t indexOf(TweenId id) const;
    TweenId idOf(const Hot& t) const;

    std::vector<Hot> tweens_;
    std::deque<Cold> cold_;  // a deque: entries stay put while callbacks add more
    std::vector<std::uint32_t> freeCold_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<const SceneObject*, PerObject> byObject_;
    // Seconds of game and of real time stepped so far. Doubles: sums of float frame steps (of a
    // millisecond or more) stay exact for days of play, so a tween's time is one subtraction and
    // one rounding, and stepping writes nothing to the tweens.
    double clock_[2] = {0.0, 0.0};
    size_t dead_ = 0;
    bool inPass_ = false;
};

/// The engine's tween system (placed in Phase::Tween on first use).
inline TweenSystem& tweens(Engine& engine) {
    return TweenSystem::of(engine);
}

/// Moves obj's world position to `target` (a value read now), on obj's engine.
inline TweenId moveTo(SceneObject& obj, const glm::vec3& target, const TweenOptions& o = {}) {
    return tweens(obj.engine()).move(obj, target, o);
}
/// Turns obj's world Euler angles to `targetDegrees`, each axis the shorter way.
inline TweenId rotateTo(SceneObject& obj, const glm::vec3& targetDegrees, const TweenOptions& o = {}) {
    return tweens(obj.engine()).rotate(obj, targetDegrees, o);
}
/// Scales obj's local scale to `target`.
inline TweenId scaleTo(SceneObject& obj, const glm::vec3& target, const TweenOptions& o = {}) {
    return tweens(obj.engine()).scale(obj, target, o);
}
/// Runs a float from `from` to `to` owned by obj; the value reaches o.update / o.onUpdate each frame.
inline TweenId valueTo(SceneObject& owner, float from, float to, const TweenOptions& o) {
    return tweens(owner.engine()).value(&owner, from, to, o);
}
/// Moves obj along the smooth curve through `points` (see TweenSystem::movePath).
inline TweenId moveAlongPath(SceneObject& obj, std::span<const glm::vec3> points, const TweenOptions& o = {},
                             const PathOptions& p = {}) {
    return tweens(obj.engine()).movePath(obj, points, o, p);
}
/// Stops every tween of obj where it stands.
inline void stopTweens(SceneObject& obj) {
    tweens(obj.engine()).stopAll(obj);
}
/// Stops obj's tweens of one kind.
inline void stopTweens(SceneObject& obj, TweenKind kind) {
    tweens(obj.engine()).stopAll(obj, kind);
}
/// True while any tween of obj runs.
inline bool isTweening(const SceneObject& obj) {
    const TweenSystem* s = obj.engine().findSystem<TweenSystem>();
    return s && s->isTweening(obj);
}
/// True while a tween of this kind runs on obj.
inline bool isTweening(const SceneObject& obj, TweenKind kind) {
    const TweenSystem* s = obj.engine().findSystem<TweenSystem>();
    return s && s->isTweening(obj, kind);
}

/// Scene-data names of the curves (easeName) and loop types ("none", "loop", "pingPong").
template <>
struct EnumNames<Ease> {
    static const std::vector<std::pair<std::string, int>>& get();
};
template <>
struct EnumNames<LoopType> {
    static const std::vector<std::pair<std::string, int>>& get();
};

}  // namespace tl
