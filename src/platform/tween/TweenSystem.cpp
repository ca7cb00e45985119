#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Assert.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Prefetch.h"
#include "platform/tween/Tween.h"

namespace tl {
namespace {
constexpr std::uint8_t kAlive = 1;
constexpr std::uint8_t kStarted = 2;   // start value read
constexpr std::uint8_t kReal = 4;      // runs on real time
constexpr std::uint8_t kBackward = 8;  // on the return leg of a ping-pong
constexpr std::uint8_t kPath = 16;     // a move along a path
constexpr std::uint8_t kCold = 32;     // has callbacks or a path (slow path)
constexpr std::uint8_t kPlain = 64;    // a linear move without loop, callbacks or path
// Alive, started and plain: the state the step's short path takes.
constexpr std::uint8_t kPlainRunning = kAlive | kStarted | kPlain;
constexpr std::uint32_t kNoCold = std::numeric_limits<std::uint32_t>::max();
constexpr size_t kNone = std::numeric_limits<size_t>::max();
// A run counts as done this close to its duration: frame steps rarely add up to it exactly (sixty
// steps a hair short of 1/60 s fall short of 1 s), which would otherwise cost a whole extra frame.
constexpr float kEndSlack = 1e-5f;
// How many tweens ahead the step asks for a target's cache line.
constexpr size_t kPrefetchAhead = 32;
// How many tweens ahead the step asks for a tween's own line, so that reading the target a
// prefetch needs does not wait for memory: twice the target distance.
constexpr size_t kHotAhead = 2 * kPrefetchAhead;

// 1 / duration, which the short path multiplies by (0 for a tween of no length).
inline float rateOf(float duration) {
    return duration > 0.0f ? 1.0f / duration : 0.0f;
}

// The value at progress v; the ends are exact so that a finished tween lands on its target.
inline glm::vec3 mixExact(const glm::vec3& a, const glm::vec3& b, float v) {
    if (v == 1.0f) return b;
    if (v == 0.0f) return a;
    return a + (b - a) * v;
}
inline float mixExact(float a, float b, float v) {
    if (v == 1.0f) return b;
    if (v == 0.0f) return a;
    return a + (b - a) * v;
}

// The signed turn from `from` to `to` degrees the shorter way, in [-180, 180].
inline float shortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

inline float sanitizeSeconds(float s) {
    return (s > 0.0f && std::isfinite(s)) ? s : 0.0f;
}

inline void setWorldPosition(Transform& tr, const glm::vec3& p) {
    if (tr.parent())
        tr.setPosition(p);
    else
        tr.setLocalPosition(p);
}

int kindSlot(TweenKind k) {
    return static_cast<int>(k);
}  // Move 0, Rotate 1, Scale 2
}  // namespace

const char* tweenKindName(TweenKind k) {
    switch (k) {
        case TweenKind::Move:
            return "move";
        case TweenKind::Rotate:
            return "rotate";
        case TweenKind::Scale:
            return "scale";
        case TweenKind::Value:
            return "value";
    }
    return "?";
}

// The clock a tween runs on: 0 game, 1 real.
inline int TweenSystem::clockIndex(const Hot& t) {
    return (t.flags & kReal) ? 1 : 0;
}

// Seconds into the current run (negative while the delay lasts).
inline float TweenSystem::elapsed(const Hot& t) const {
    return static_cast<float>(clock_[clockIndex(t)] - t.start);
}

// ---------------------------------------------------------------- requests

TweenId TweenSystem::move(SceneObject& obj, const glm::vec3& target, const TweenOptions& o) {
    return request(&obj, TweenKind::Move, glm::vec3(0.0f), target, o, {}, nullptr);
}

TweenId TweenSystem::rotate(SceneObject& obj, const glm::vec3& targetDegrees, const TweenOptions& o) {
    return request(&obj, TweenKind::Rotate, glm::vec3(0.0f), targetDegrees, o, {}, nullptr);
}

TweenId TweenSystem::scale(SceneObject& obj, const glm::vec3& target, const TweenOptions& o) {
    return request(&obj, TweenKind::Scale, glm::vec3(0.0f), target, o, {}, nullptr);
}

TweenId TweenSystem::value(SceneObject* owner, float from, float to, const TweenOptions& o) {
    return request(owner, TweenKind::Value, glm::vec3(from, 0.0f, 0.0f), glm::vec3(to, 0.0f, 0.0f), o, {},
                   nullptr);
}

TweenId TweenSystem::movePath(SceneObject& obj, std::span<const glm::vec3> points, const TweenOptions& o,
                              const PathOptions& p) {
    if (points.empty()) {
        log("tween: " + obj.path() + ": move along a path without points; ignored");
        return {};
    }
    return request(&obj, TweenKind::Move, glm::vec3(0.0f), points.back(), o, points, &p);
}

TweenId TweenSystem::request(SceneObject* obj, TweenKind kind, const glm::vec3& from, const glm::vec3& to,
                             const TweenOptions& o, std::span<const glm::vec3> points,
                             const PathOptions* path) {
    if (obj && obj->isDestroyed()) return {};

    Hot h{};
    h.target = obj ? &obj->transform() : nullptr;
    h.duration = sanitizeSeconds(o.duration);
    h.rate = rateOf(h.duration);
    h.delay = sanitizeSeconds(o.delay);
    h.start = clock_[clockIndex(h)] + h.delay;
    h.cold = kNoCold;
    h.kind = kind;
    h.ease = o.ease;
    h.loop = o.loop;
    h.flags = kAlive;
    if (o.clock == TweenClock::Real) h.flags |= kReal;
    if (path) h.flags |= kPath;
    h.from = from;
    h.to = to;

    const bool namedCallbacks = o.receiver && (!o.onComplete.empty() || !o.onUpdate.empty());
    const bool needsCold = namedCallbacks || o.update || o.complete || path;

    // One move, rotate and scale per object: drop an identical request, else replace.
    if (obj && kind != TweenKind::Value) {
        auto it = byObject_.find(obj);
        if (it != byObject_.end()) {
            TweenId current = it->second.exclusive[kindSlot(kind)];
            size_t at = indexOf(current);
            if (at != kNone) {
                if (sameRequest(tweens_[at], h, o, points, path)) return current;
                kill(tweens_[at]);
            }
        }
    }

    if (needsCold) {
        std::uint32_t c;
        if (!freeCold_.empty()) {
            c = freeCold_.back();
            freeCold_.pop_back();
        } else {
            c = static_cast<std::uint32_t>(cold_.size());
            cold_.emplace_back();
        }
        Cold& cd = cold_[c];
        if (namedCallbacks) {
            cd.receiver = o.receiver;
            cd.onComplete = o.onComplete;
            cd.completeArg = o.completeArg;
            cd.onUpdate = o.onUpdate;
        }
        cd.update = o.update;
        cd.complete = o.complete;
        if (path) {
            cd.points.assign(points.begin(), points.end());
            cd.path = *path;
        }
        h.cold = c;
        h.flags |= kCold;
    } else if (kind == TweenKind::Move && o.ease == Ease::Linear && o.loop == LoopType::None) {
        h.flags |= kPlain;
    }

    std::uint32_t s;
    if (!freeSlots_.empty()) {
        s = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        s = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({0, 1});
    }
    slots_[s].index = static_cast<std::uint32_t>(tweens_.size());
    h.slot = s;
    tweens_.push_back(h);
    Hot& t = tweens_.back();
    const TweenId id = idOf(t);

    if (obj) {
        PerObject& po = byObject_[obj];
        if (kind == TweenKind::Value)
            po.values.push_back(id);
        else
            po.exclusive[kindSlot(kind)] = id;
    }
    if (h.delay == 0.0f) begin(t);  // no delay: the start is read now
    return id;
}

bool TweenSystem::sameRequest(const Hot& run, const Hot& req, const TweenOptions& o,
                              std::span<const glm::vec3> points, const PathOptions* path) const {
    constexpr std::uint8_t kSettings = kReal | kPath;
    if ((run.flags & kSettings) != (req.flags & kSettings)) return false;
    if (run.ease != req.ease || run.loop != req.loop || run.delay != req.delay) return false;
    // Code callbacks cannot be compared; a request that carries one always replaces.
    if (o.update || o.complete) return false;
    const Cold* c = (run.flags & kCold) ? &cold_[run.cold] : nullptr;
    if (c && (c->update || c->complete)) return false;

    if (path) {
        if (!c || c->path.fromCurrent != path->fromCurrent || c->path.speed != path->speed) return false;
        if (path->speed <= 0.0f && run.duration != req.duration) return false;
        if (!std::equal(c->points.begin(), c->points.end(), points.begin(), points.end())) return false;
    } else if (run.to != req.to || run.duration != req.duration) {
        return false;
    }

    const bool reqNamed = o.receiver && (!o.onComplete.empty() || !o.onUpdate.empty());
    const bool runNamed = c && c->receiver.get() && (!c->onComplete.empty() || !c->onUpdate.empty());
    if (reqNamed != runNamed) return false;
    if (!reqNamed) return true;
    return c->receiver.get() == o.receiver.get() && c->onComplete == o.onComplete &&
           c->completeArg == o.completeArg && c->onUpdate == o.onUpdate;
}

void TweenSystem::begin(Hot& t) {
    t.flags |= kStarted;
    if (!t.target) return;  // unowned value tween: nothing to read
    Transform& tr = *t.target;
    switch (t.kind) {
        case TweenKind::Move:
            if (t.flags & kPath) {
                Cold& c = cold_[t.cold];
                std::vector<glm::vec3> pts;
                pts.reserve(c.points.size() + 1);
                if (c.path.fromCurrent) pts.push_back(tr.position());
                pts.insert(pts.end(), c.points.begin(), c.points.end());
                c.curve = CatmullRomPath(pts);
                t.from = c.curve.points().front();
                t.to = c.curve.points().back();
                if (c.path.speed > 0.0f) {
                    t.duration = sanitizeSeconds(c.curve.length() / c.path.speed);
                    t.rate = rateOf(t.duration);
                }
            } else {
                t.from = tr.position();
            }
            break;
        case TweenKind::Rotate:
            t.from = tr.eulerAngles();
            break;
        case TweenKind::Scale:
            t.from = tr.localScale();
            break;
        case TweenKind::Value:
            break;
    }
}

// ---------------------------------------------------------------- control

TweenId TweenSystem::idOf(const Hot& t) const {
    return TweenId{(static_cast<std::uint64_t>(slots_[t.slot].gen) << 32) | t.slot};
}

size_t TweenSystem::indexOf(TweenId id) const {
    if (!id) return kNone;
    const auto s = static_cast<std::uint32_t>(id.value & 0xffffffffu);
    const auto g = static_cast<std::uint32_t>(id.value >> 32);
    if (s >= slots_.size() || slots_[s].gen != g) return kNone;
    const size_t at = slots_[s].index;
    return (at < tweens_.size() && (tweens_[at].flags & kAlive) && tweens_[at].slot == s) ? at : kNone;
}

void TweenSystem::kill(Hot& t) {
    if (!(t.flags & kAlive)) return;
    const TweenId id = idOf(t);
    t.flags &= static_cast<std::uint8_t>(~kAlive);
    ++dead_;
    TL_ASSERT(t.slot < slots_.size() && slots_[t.slot].index < tweens_.size(), "a live tween owns its slot");
    Slot& slot = slots_[t.slot];
    if (++slot.gen == 0) slot.gen = 1;
    freeSlots_.push_back(t.slot);
    if (!t.target) return;
    auto it = byObject_.find(t.obj());
    if (it == byObject_.end()) return;
    PerObject& po = it->second;
    if (t.kind == TweenKind::Value) {
        std::erase(po.values, id);
    } else if (po.exclusive[kindSlot(t.kind)] == id) {
        po.exclusive[kindSlot(t.kind)] = TweenId{};
    }
    if (po.values.empty() && !po.exclusive[0] && !po.exclusive[1] && !po.exclusive[2]) byObject_.erase(it);
}

void TweenSystem::stop(TweenId id) {
    size_t at = indexOf(id);
    if (at != kNone) kill(tweens_[at]);
}

void TweenSystem::stopAll(const SceneObject& obj) {
    auto it = byObject_.find(&obj);
    if (it == byObject_.end()) return;
    const PerObject po = it->second;  // copy: kill edits the map
    for (const TweenId& id : po.exclusive) stop(id);
    for (const TweenId& id : po.values) stop(id);
}

void TweenSystem::stopAll(const SceneObject& obj, TweenKind kind) {
    auto it = byObject_.find(&obj);
    if (it == byObject_.end()) return;
    if (kind == TweenKind::Value) {
        const std::vector<TweenId> values = it->second.values;  // copy: kill edits the map
        for (const TweenId& id : values) stop(id);
    } else {
        stop(it->second.exclusive[kindSlot(kind)]);
    }
}

bool TweenSystem::isRunning(TweenId id) const {
    return indexOf(id) != kNone;
}

bool TweenSystem::isTweening(const SceneObject& obj) const {
    return !obj.isDestroyed() && byObject_.contains(&obj);
}

bool TweenSystem::isTweening(const SceneObject& obj, TweenKind kind) const {
    if (obj.isDestroyed()) return false;
    auto it = byObject_.find(&obj);
    if (it == byObject_.end()) return false;
    if (kind == TweenKind::Value) return !it->second.values.empty();
    return static_cast<bool>(it->second.exclusive[kindSlot(kind)]);
}

TweenId TweenSystem::running(const SceneObject& obj, TweenKind kind) const {
    if (kind == TweenKind::Value) return {};
    auto it = byObject_.find(&obj);
    return it == byObject_.end() ? TweenId{} : it->second.exclusive[kindSlot(kind)];
}

void TweenSystem::objectFreed(SceneObject& obj) {
    // The address may be reused by a later object: nothing of this one may stay behind.
    stopAll(obj);
    byObject_.erase(&obj);
}

// ---------------------------------------------------------------- frame

void TweenSystem::run(Engine& engine) {
    step(engine.time().deltaTime, engine.time().unscaledDeltaTime);
}

void TweenSystem::step(float gameDt, float realDt) {
    if (inPass_) return;  // a callback that runs a frame of its own: not here
    gameDt = sanitizeSeconds(gameDt);
    realDt = sanitizeSeconds(realDt);
    clock_[0] += gameDt;
    clock_[1] += realDt;
    inPass_ = true;
    struct PassEnd {  // clears the flag even if something escapes the pass
        bool& flag;
        ~PassEnd() { flag = false; }
    } passEnd{inPass_};
    // Tweens requested during the pass are appended behind n and first advance next frame. The
    // vector may grow (and move) inside a callback, so no reference is held across one.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The tweens are read in order, their targets are not: ask for a target a few tweens
        // ahead so its line is on its way while these are worked out.
        if (i + kPrefetchAhead < n) prefetchWrite(tweens_[i + kPrefetchAhead].target);
        if (i + kHotAhead < n) prefetchRead(&tweens_[i + kHotAhead]);
        Hot& t = tweens_[i];
        // The common case, a started linear move of a root object without loop or callbacks
        // short of its end, in a handful of instructions; all else takes the general step.
        // The tween's line is only read: its time follows from the clock.
        if ((t.flags & kPlainRunning) == kPlainRunning) {
            Transform& tr = *t.target;
            const float e = elapsed(t);
            if (!tr.ownerDestroyed() && !tr.parent() && e < t.duration - kEndSlack) {
                tr.setLocalPosition(mixExact(t.from, t.to, e * t.rate));
                continue;
            }
        }
        advance(i);
    }
    passEnd.flag = false;
    compact();
}

void TweenSystem::advance(size_t i) {
    Hot& t = tweens_[i];
    if (!(t.flags & kAlive)) return;
    Transform* target = t.target;
    if (target && target->ownerDestroyed()) {
        kill(t);
        return;
    }
    float e = elapsed(t);
    if (e < 0.0f) return;  // still waiting out the delay
    if (!(t.flags & kStarted)) begin(t);

    const float d = t.duration;
    float f;
    bool finished = false;
    if (t.loop == LoopType::None) {
        if (e >= d - kEndSlack) {
            finished = true;
            f = 1.0f;
        } else {
            f = e / d;
        }
    } else if (d > 0.0f) {
        if (e >= d) {
            const float legs = std::floor(e / d);
            e = std::clamp(e - legs * d, 0.0f, std::nextafter(d, 0.0f));
            if (t.loop == LoopType::PingPong && (static_cast<std::int64_t>(legs) & 1)) t.flags ^= kBackward;
            t.start = clock_[clockIndex(t)] - e;  // the current run began e seconds ago
        }
        f = e / d;
        if (t.flags & kBackward) f = 1.0f - f;
    } else {
        f = 1.0f;  // a loop of no length holds its target
    }
    const float v = t.ease == Ease::Linear ? f : ease(t.ease, f);

    if (!(t.flags & kCold) && t.kind == TweenKind::Move) {
        // A move without callbacks (eased, looping, parented or ending this frame).
        setWorldPosition(*target, mixExact(t.from, t.to, v));
        if (finished) kill(t);
        return;
    }
    advanceWithCallbacks(i, v, finished);
}

void TweenSystem::advanceWithCallbacks(size_t index, float v, bool finished) {
    Hot& t = tweens_[index];
    float reported = v;
    if (t.target) {
        Transform& tr = *t.target;
        switch (t.kind) {
            case TweenKind::Move:
                if (t.flags & kPath) {
                    const CatmullRomPath& curve = cold_[t.cold].curve;
                    setWorldPosition(tr, v == 1.0f ? t.to : curve.pointAt(v * curve.length()));
                } else {
                    setWorldPosition(tr, mixExact(t.from, t.to, v));
                }
                break;
            case TweenKind::Rotate: {
                if (v == 1.0f) {
                    tr.setEulerAngles(t.to);
                } else {
                    glm::vec3 a;
                    for (int k = 0; k < 3; ++k) a[k] = t.from[k] + shortestTurn(t.from[k], t.to[k]) * v;
                    tr.setEulerAngles(a);
                }
                break;
            }
            case TweenKind::Scale:
                tr.setLocalScale(mixExact(t.from, t.to, v));
                break;
            case TweenKind::Value:
                break;
        }
    }
    if (t.kind == TweenKind::Value) reported = mixExact(t.from.x, t.to.x, v);
    if (!(t.flags & kCold)) {
        if (finished) kill(t);
        return;
    }

    // Callbacks may request and stop tweens: tweens_ may move, cold_ entries stay put (deque,
    // and entries are only recycled by compact, after the pass).
    const std::uint32_t coldIndex = t.cold;
    Cold& c = cold_[coldIndex];
    if (c.update) guarded("Tween", "update", [&] { c.update(reported); });
    if (!c.onUpdate.empty())
        if (SceneObject* r = c.receiver.get()) sendMessage(*r, c.onUpdate, Arg(reported));
    if (!finished) return;

    Hot& again = tweens_[index];
    if (!(again.flags & kAlive)) return;  // stopped or replaced by its own update callback
    if (again.target && again.target->ownerDestroyed()) {
        kill(again);  // its object went during the update callback: end silently
        return;
    }
    kill(again);
    if (!c.onComplete.empty())
        if (SceneObject* r = c.receiver.get())
            sendMessage(*r, c.onComplete, c.completeArg ? Arg(*c.completeArg) : Arg{});
    if (c.complete) guarded("Tween", "complete", [&] { c.complete(); });
}

void TweenSystem::compact() {
    if (dead_ == 0) return;
    // Dead entries are skipped cheaply; rewrite the array only once they are a sizeable share.
    if (tweens_.size() > 1024 && dead_ * 16 < tweens_.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        Hot& t = tweens_[r];
        if (t.flags & kAlive) {
            if (w != r) tweens_[w] = t;
            slots_[tweens_[w].slot].index = static_cast<std::uint32_t>(w);
            ++w;
        } else if (t.flags & kCold) {
            cold_[t.cold] = Cold{};
            freeCold_.push_back(t.cold);
        }
    }
    TL_ASSERT(tweens_.size() - w == dead_, "the dead count matches the entries dropped");
    tweens_.resize(w);
    dead_ = 0;
}

// ---------------------------------------------------------------- scene-data names

const std::vector<std::pair<std::string, int>>& EnumNames<Ease>::get() {
    static const std::vector<std::pair<std::string, int>> names = [] {
        std::vector<std::pair<std::string, int>> v;
        for (int i = 0; i < kEaseCount; ++i) v.emplace_back(std::string(easeName(static_cast<Ease>(i))), i);
        return v;
    }();
    return names;
}

const std::vector<std::pair<std::string, int>>& EnumNames<LoopType>::get() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"none", static_cast<int>(LoopType::None)},
        {"loop", static_cast<int>(LoopType::Loop)},
        {"pingPong", static_cast<int>(LoopType::PingPong)},
    };
    return names;
}

}  // namespace tl
