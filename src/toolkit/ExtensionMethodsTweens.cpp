// The animated operations of ExtensionMethods: thin requests to the tween facility that fix the
// curve, the loop type and the callback form.
#include <unordered_map>

#include "platform/ui/Ui.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/detail/Require.h"

using tl::Ease;
using tl::LoopType;
using tl::SceneObject;
using tl::TweenId;
using tl::TweenKind;
using tl::TweenOptions;
using toolkit::detail::need;
using toolkit::detail::needComponent;

namespace {

// Turns each animated call into one tween request: it checks the references, builds the options
// (curve, loop type, completion callback), puts the object in its starting pose and asks the tween
// system to run it to the target. The overloads differ mainly in options and target, and meet in a
// few shared helpers. Moves, turns and pop-ups go through placedRequest, which must see the
// running tween before it changes the pose. Plain scales start from the current scale instead.
// Fades keep their own record per image in an engine system, because they are not tied to the
// object's tweens.
TweenOptions linear(float time) {
    return TweenOptions(time);
}

// The builder calls change the options in place. Taking and returning them by value lets a caller
// pass a temporary such as linear(time) and get back an independent object.
TweenOptions withCallback(TweenOptions o, const ExtensionMethods::ObjRef& rx, const std::string& method) {
    return o.withCompletion(rx, method);
}

// Same as above, but the named method also receives arg when the tween completes.
TweenOptions withCallback(TweenOptions o, const ExtensionMethods::ObjRef& rx, const std::string& method,
                          int arg) {
    return o.withCompletion(rx, method, arg);
}

// Places obj at its start (place), then requests the tween. When the facility drops the request
// as identical to the running tween of that kind, the local pose is put back, so the running
// tween goes on exactly as before (a repeated hint-hand request must not make the hand jump).
template <class Place, class Request>
void placedRequest(SceneObject& obj, TweenKind kind, Place place, Request request) {
    tl::Transform& t = obj.transform();
    // The pose is saved in local terms, so it can be put back exactly without going through the
    // parent's transform, even when place sets a world position or rotation.
    const glm::vec3 position = t.localPosition();
    const glm::quat rotation = t.localRotation();
    const glm::vec3 scale = t.localScale();
    tl::TweenSystem& ts = tl::tweens(obj.engine());
    // This must be read before the request, because a request that is accepted may itself change
    // which tween of this kind is running.
    const TweenId running = ts.running(obj, kind);
    // The request carries no start value, only a target, so the object has to stand at its start
    // before the request is made.
    place(t);
    const TweenId id = request(ts);
    // Getting the same id back means the request was dropped. If tween 7 was running and the
    // request returns 7, the saved pose returns; if it returns 8, the new start stays. The first
    // test keeps two empty ids from counting as a match when nothing was running.
    if (running && id == running) {
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
        t.setLocalScale(scale);
    }
}

// Puts obj at `start` (world) and moves it to `target`.
void moveFrom(SceneObject& obj, const glm::vec3& start, const glm::vec3& target, const TweenOptions& o) {
    // Both lambdas capture by reference, which is fine here because placedRequest calls them
    // before it returns and keeps neither.
    placedRequest(
        obj, TweenKind::Move, [&](tl::Transform& t) { t.setPosition(start); },
        [&](tl::TweenSystem& ts) { return ts.move(obj, target, o); });
}

// Gives obj the world rotation `start` and turns it to the Euler angles `target` (degrees).
void rotateFrom(SceneObject& obj, const glm::quat& start, const glm::vec3& target, const TweenOptions& o) {
    placedRequest(
        obj, TweenKind::Rotate, [&](tl::Transform& t) { t.setRotation(start); },
        [&](tl::TweenSystem& ts) { return ts.rotate(obj, target, o); });
}

// Gives obj the uniform local scale `start` and scales it to `target`.
void scaleFrom(SceneObject& obj, float start, float target, const TweenOptions& o) {
    // Only the start and target are uniform: StartScale 0.5 becomes (0.5, 0.5, 0.5), replacing any
    // uneven scale the object had.
    placedRequest(
        obj, TweenKind::Scale, [&](tl::Transform& t) { t.setLocalScale(glm::vec3(start)); },
        [&](tl::TweenSystem& ts) { return ts.scale(obj, glm::vec3(target), o); });
}

// The running fade of each UI image, so that a new FadeTo on an image replaces its old fade
// instead of fighting it. Entries leave when their fade ends or is replaced.
class ImageFades : public tl::System {
  public:
    std::unordered_map<const tl::Image*, TweenId> running;
};

// Shows the object and fades its image from startVal to endVal. Unlike the moves, a repeated
// request is not dropped: the old fade is stopped and the alpha begins again at startVal.
void fadeOne(SceneObject& obj, float startVal, float endVal, float time) {
    tl::Image& image = needComponent<tl::Image>(obj, "ExtensionMethods.FadeTo");
    obj.setActive(true);
    image.setAlpha(startVal);
    tl::Engine& engine = obj.engine();
    ImageFades& fades = engine.system<ImageFades>();
    tl::TweenSystem& ts = tl::tweens(engine);
    // The old fade has to stop before the new one starts, or two update functions would write
    // different alphas to the same image. Its map entry is overwritten below once the new id is
    // known.
    if (auto it = fades.running.find(&image); it != fades.running.end()) ts.stop(it->second);
    tl::Ref<tl::Image> target(image);
    // The raw pointer serves only as a map key and is not dereferenced in the callbacks, so it may
    // outlive the image.
    const tl::Image* key = &image;
    // The completion function needs the id of its own tween, which exists only after ts.value
    // returns. The shared slot is captured now and filled in afterwards.
    auto done = std::make_shared<TweenId>();
    TweenOptions o(time);
    o.withClock(tl::TweenClock::Real)
        .withUpdateFn([target](float v) {
            if (tl::Image* im = target.get()) im->setAlpha(v);
        })
        .withCompletionFn([&fades, key, done] {
            auto it = fades.running.find(key);
            // The id is compared so that a fade erases only its own entry. If fade 3 was replaced
            // by fade 4 on the same image, a completion of 3 finds 4 stored and leaves it alone.
            if (it != fades.running.end() && it->second == *done) fades.running.erase(it);
        });
    // Unowned: the fade is not one of obj's tweens (HideHand leaves it running); it reads its
    // image through a weak reference, so a destroyed image simply stops receiving values.
    *done = ts.value(nullptr, startVal, endVal, o);
    // An empty id is not recorded, so the map holds only ids that can be stopped later.
    if (*done) fades.running[key] = *done;
}

// Operation names passed to the reference checks. Overloads of one operation share a name, so a
// failed check names the operation and the argument, not the overload.
constexpr const char* kMoveTo = "ExtensionMethods.moveTo";
constexpr const char* kMoveToEffect = "ExtensionMethods.moveToEffect";
constexpr const char* kRotateTo = "ExtensionMethods.RotateTo";
constexpr const char* kScaleTo = "ExtensionMethods.scaleTo";
constexpr const char* kPopUp = "ExtensionMethods.popUp";

// A move that shows obj, places it at startPosObj and targets endPosObj.
void showAndMove(const char* op, const ExtensionMethods::ObjRef& obj,
                 const ExtensionMethods::ObjRef& startPosObj, const ExtensionMethods::ObjRef& endPosObj,
                 const TweenOptions& o) {
    // All three references are resolved, and both positions copied, before the object is changed.
    // The target is therefore a fixed point: moving endPosObj later does not redirect the tween.
    SceneObject& self = need(obj, op, "obj");
    const glm::vec3 start = need(startPosObj, op, "startPosObj").transform().position();
    const glm::vec3 target = need(endPosObj, op, "endPosObj").transform().position();
    // Showing the object is not undone when the request is dropped as a repeat; placedRequest puts
    // back only the pose.
    self.setActive(true);
    moveFrom(self, start, target, o);
}

// A move that places obj at startPosObj (no show) and targets a position.
void moveToPosition(const char* op, const ExtensionMethods::ObjRef& obj,
                    const ExtensionMethods::ObjRef& startPosObj, const glm::vec3& target,
                    const TweenOptions& o) {
    // An inactive object stays inactive here, in contrast to showAndMove. Passing the object
    // itself as startPosObj makes it start from where it already stands.
    SceneObject& self = need(obj, op, "obj");
    const glm::vec3 start = need(startPosObj, op, "startPosObj").transform().position();
    moveFrom(self, start, target, o);
}

void rotateBetween(const char* op, const ExtensionMethods::ObjRef& obj,
                   const ExtensionMethods::ObjRef& startRotation, const ExtensionMethods::ObjRef& endRotation,
                   const TweenOptions& o) {
    SceneObject& self = need(obj, op, "obj");
    const glm::quat start = need(startRotation, op, "startRotation").transform().rotation();
    // The start is kept as a quaternion but the target as Euler angles, since that is the form the
    // rotate request takes.
    const glm::vec3 target = need(endRotation, op, "endRotation").transform().eulerAngles();
    rotateFrom(self, start, target, o);
}

void scaleToTarget(const ExtensionMethods::ObjRef& obj, const glm::vec3& target, const TweenOptions& o) {
    SceneObject& self = need(obj, kScaleTo, "obj");
    // Nothing is placed beforehand, so the tween grows or shrinks from the current scale and there
    // is no pose to restore. The object's active state is left alone too.
    tl::scaleTo(self, target, o);
}

void popUpFrom(const ExtensionMethods::ObjRef& obj, float StartScale, float endScale, const TweenOptions& o) {
    SceneObject& self = need(obj, kPopUp, "obj");
    self.setActive(true);
    // With StartScale 0 and endScale 1, the object is shown, its local scale becomes (0, 0, 0),
    // and the tween takes it to (1, 1, 1).
    scaleFrom(self, StartScale, endScale, o);
}

TweenOptions turn(float time) {
    return TweenOptions(time).withEase(Ease::OutExpo);
}

TweenOptions spring(float time) {
    return TweenOptions(time).withEase(Ease::Spring);
}

}  // namespace

// ---- moves ----

void ExtensionMethods::moveTo(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                              float time) {
    showAndMove(kMoveTo, obj, startPosObj, endPosObj, linear(time));
}

void ExtensionMethods::moveTo(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                              float time, const ObjRef& ScriptRef, const std::string& onComplete) {
    showAndMove(kMoveTo, obj, startPosObj, endPosObj, withCallback(linear(time), ScriptRef, onComplete));
}

void ExtensionMethods::moveTo(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                              float time, const ObjRef& ScriptRef, const std::string& onComplete,
                              int paramInt) {
    showAndMove(kMoveTo, obj, startPosObj, endPosObj,
                withCallback(linear(time), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::moveTo(const ObjRef& obj, const ObjRef& startPosObj, const glm::vec3& Position,
                              float time) {
    moveToPosition(kMoveTo, obj, startPosObj, Position, linear(time));
}

void ExtensionMethods::moveTo(const ObjRef& obj, const ObjRef& startPosObj, float addX, float addY,
                              float time) {
    const glm::vec3 start = need(startPosObj, kMoveTo, "startPosObj").transform().position();
    // The offset is measured from startPosObj, not from obj, and the target's z is always 0. A
    // start of (1, 2, 5) with addX 3 and addY -1 gives the target (4, 1, 0).
    moveToPosition(kMoveTo, obj, startPosObj, glm::vec3(start.x + addX, start.y + addY, 0.0f), linear(time));
}

void ExtensionMethods::moveTo(const ObjRef& obj, const ObjRef& startPosObj, const glm::vec3& Position,
                              float time, const ObjRef& ScriptRef, const std::string& onComplete) {
    moveToPosition(kMoveTo, obj, startPosObj, Position, withCallback(linear(time), ScriptRef, onComplete));
}

void ExtensionMethods::moveToEffect(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                                    Ease easeType, float time) {
    showAndMove(kMoveToEffect, obj, startPosObj, endPosObj, TweenOptions(time).withEase(easeType));
}

void ExtensionMethods::moveToEffect(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                                    Ease easeType, float time, const ObjRef& ScriptRef,
                                    const std::string& onComplete) {
    showAndMove(kMoveToEffect, obj, startPosObj, endPosObj,
                withCallback(TweenOptions(time).withEase(easeType), ScriptRef, onComplete));
}

void ExtensionMethods::moveToEffect(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                                    Ease easeType, float time, const ObjRef& ScriptRef,
                                    const std::string& onComplete, int paramInt) {
    showAndMove(kMoveToEffect, obj, startPosObj, endPosObj,
                withCallback(TweenOptions(time).withEase(easeType), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::moveToLoop(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                                  float time) {
    // Differs from moveTo only in the loop type; since no completion callback is set, the caller
    // ends it by stopping the object's tweens, as HideHand does.
    showAndMove("ExtensionMethods.moveToLoop", obj, startPosObj, endPosObj,
                linear(time).withLoop(LoopType::PingPong));
}

void ExtensionMethods::arrowhandAnim(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                                     float time) {
    showAndMove("ExtensionMethods.arrowhandAnim", obj, startPosObj, endPosObj,
                linear(time).withLoop(LoopType::Loop));
}

void ExtensionMethods::resetObjPos(const ObjRef& obj, const glm::vec3& Position, bool /*HideAfterAnim*/) {
    // The object serves as its own start, so it glides from its present position to Position in
    // 0.3 seconds.
    moveToPosition("ExtensionMethods.resetObjPos", obj, obj, Position, linear(0.3f));
}

// ---- turns, scales, pop-ups ----

void ExtensionMethods::RotateToZ(const ObjRef& obj, const ObjRef& startRotation, float endRotation,
                                 float time) {
    constexpr const char* op = "ExtensionMethods.RotateToZ";
    SceneObject& self = need(obj, op, "obj");
    const tl::Transform& from = need(startRotation, op, "startRotation").transform();
    const glm::vec3 startAngles = from.eulerAngles();
    // Only z is replaced; x and y come from the start rotation. Start angles (10, 20, 30) with
    // endRotation 90 give the target (10, 20, 90).
    rotateFrom(self, from.rotation(), glm::vec3(startAngles.x, startAngles.y, endRotation), turn(time));
}

void ExtensionMethods::RotateTo(const ObjRef& obj, const ObjRef& startRotation, const ObjRef& endRotation,
                                float time) {
    rotateBetween(kRotateTo, obj, startRotation, endRotation, turn(time));
}

void ExtensionMethods::RotateTo(const ObjRef& obj, const ObjRef& startRotation, const ObjRef& endRotation,
                                float time, const ObjRef& ScriptRef, const std::string& onComplete) {
    rotateBetween(kRotateTo, obj, startRotation, endRotation,
                  withCallback(turn(time), ScriptRef, onComplete));
}

void ExtensionMethods::RotateTo(const ObjRef& obj, const ObjRef& startRotation, const ObjRef& endRotation,
                                float time, const ObjRef& ScriptRef, const std::string& onComplete,
                                int paramInt) {
    rotateBetween(kRotateTo, obj, startRotation, endRotation,
                  withCallback(turn(time), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::scaleTo(const ObjRef& obj, float x, float y, float z, float time) {
    scaleToTarget(obj, {x, y, z}, linear(time));
}

void ExtensionMethods::scaleTo(const ObjRef& obj, float x, float y, float z, float time,
                               const ObjRef& ScriptRef, const std::string& onComplete) {
    scaleToTarget(obj, {x, y, z}, withCallback(linear(time), ScriptRef, onComplete));
}

void ExtensionMethods::scaleTo(const ObjRef& obj, float x, float y, float z, float time,
                               const ObjRef& ScriptRef, const std::string& onComplete, int paramInt) {
    scaleToTarget(obj, {x, y, z}, withCallback(linear(time), ScriptRef, onComplete, paramInt));
}

void ExtensionMethods::scaleToLoop(const ObjRef& obj, float x, float y, float z, float time) {
    scaleToTarget(obj, {x, y, z}, linear(time).withLoop(LoopType::PingPong));
}

void ExtensionMethods::popUp(const ObjRef& obj, float StartScale, float endScale, float time) {
    popUpFrom(obj, StartScale, endScale, spring(time));
}

void ExtensionMethods::popUp(const ObjRef& obj, float StartScale, float endScale, float time,
                             const ObjRef& ScriptRef, const std::string& onComplete) {
    popUpFrom(obj, StartScale, endScale, withCallback(spring(time), ScriptRef, onComplete));
}

void ExtensionMethods::popUp(const ObjRef& obj, float StartScale, float endScale, float time,
                             const ObjRef& ScriptRef, const std::string& onComplete, int paramInt) {
    popUpFrom(obj, StartScale, endScale, withCallback(spring(time), ScriptRef, onComplete, paramInt));
}

// ---- fades, values, stopping ----

void ExtensionMethods::FadeTo(const ObjRef& obj, float startVal, float endVal, float time) {
    fadeOne(need(obj, "ExtensionMethods.FadeTo", "obj"), startVal, endVal, time);
}

void ExtensionMethods::FadeTo(ObjArray obj, float startVal, float endVal, float time) {
    // Each image gets its own fade and map entry, and an empty array does nothing. If the same
    // image appears twice, the second pass replaces the fade begun by the first.
    for (const ObjRef& o : obj) FadeTo(o, startVal, endVal, time);
}

void ExtensionMethods::ValueUpdate(const ObjRef& obj, float fromValue, float toValue, float time,
                                   const ObjRef& ScriptRef, const std::string& onUpdate,
                                   const std::string& onComplete) {
    SceneObject& self = need(obj, "ExtensionMethods.ValueUpdate", "obj");
    // Both method names are looked up on the same ScriptRef. The numbers go to onUpdate; this code
    // applies them to nothing on obj itself.
    tl::valueTo(self, fromValue, toValue,
                linear(time).withUpdate(ScriptRef, onUpdate).withCompletion(ScriptRef, onComplete));
}

void ExtensionMethods::ValueUpdate(const ObjRef& obj, float fromValue, float toValue, float time,
                                   const ObjRef& ScriptRef, const std::string& onUpdate) {
    SceneObject& self = need(obj, "ExtensionMethods.ValueUpdate", "obj");
    tl::valueTo(self, fromValue, toValue, linear(time).withUpdate(ScriptRef, onUpdate));
}

void ExtensionMethods::HideHand(const ObjRef& obj) {
    SceneObject& self = need(obj, "ExtensionMethods.HideHand", "obj");
    // Tweens are stopped before hiding, so a looping move does not carry on with the hidden hand.
    // A later moveTo can then show it and begin from its start position.
    tl::stopTweens(self);
    self.setActive(false);
}
