#pragma once
// ExtensionMethods: the one vocabulary of animations and object utilities every activity uses.
//   moves          moveTo, moveToEffect, moveToLoop, arrowhandAnim, resetObjPos        (linear / chosen
//   curve) turns, scales  RotateToZ, RotateTo (ease-out exponential), scaleTo, scaleToLoop, popUp (spring)
//   fades, values  FadeTo (drawn alpha of the UI image, real time), ValueUpdate, HideHand
//   positions      GetPosition, SetPosition, GetLocalPosition, SetLocalPosition, ObjectOffset,
//                  SetPositionAndVisible, GetScale, SetScale, SetRotation, SetPivot,
//                  HAdHideAndSetPos, HAdHideAndSetDefaultPos
//   pointer        getMousePosition, getDistance (x and y only), CheckHit
//   UI groups      EnableDrag, VisibleObj, getAlpha, setAlpha, SetRenderAlpha, Active
//   images         SetSprite, ChangSprite, GetSprite, SetColor, FillValue, SetFill, GetFill
//   animators      Play, EnableAnimation
//   children       Length, getObjectsFromGroup
//   numbers        GenerateRandArray, ShuffleArray, SetRange, BoolControl, CheckLevels, NameCheck
//   effects        PlayRewardParticle
//
// Object arguments are `ObjRef` (a SceneObject&, a SceneObject* or a Ref converts to it). The
// operations check nothing: a missing object or a missing component they need is an exception
// naming the operation and the object, which the engine's fault containment turns into one log
// line. Only `Active` skips missing objects. Array overloads apply the single operation to each
// element in index order.
//
// Animated operations go through the engine's tween facility (platform/tween/Tween.h): moves and
// scales are linear, pop-ups use the spring curve, turns the ease-out exponential curve; all
// run in game time. A request identical to the tween of its kind already running on the object
// is dropped by the facility; an operation that first places the object at its start (or gives
// it its start rotation or scale) then puts it back, so the running tween carries on
// undisturbed. Completion callbacks go by method name to the components of ScriptRef; a name no
// component offers is ignored.
#include <algorithm>
#include <cstddef>
#include <glm/glm.hpp>
#include <iterator>
#include <span>
#include <string>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

class ExtensionMethods {
  public:
    /// A scene object argument; SceneObject&, SceneObject* and Ref<SceneObject> convert to it.
    using ObjRef = tl::Ref<tl::SceneObject>;
    /// An array of scene objects (a std::vector<ObjRef> converts to it).
    using ObjArray = std::span<const ObjRef>;
    /// An array of scene-object slots that an operation fills.
    using ObjSlots = std::span<ObjRef>;

    ExtensionMethods() = delete;

    // ---- moves (target read once, at the call; `time` in seconds of game time) ----

    /// Shows obj, puts it at startPosObj, moves it linearly to endPosObj's world position.
    static void moveTo(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj, float time);
    /// As above; at the end calls onComplete (no argument) on ScriptRef's components.
    static void moveTo(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj, float time,
                       const ObjRef& ScriptRef, const std::string& onComplete);
    /// As above; at the end calls onComplete(paramInt) on ScriptRef's components.
    static void moveTo(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj, float time,
                       const ObjRef& ScriptRef, const std::string& onComplete, int paramInt);
    /// Puts obj at startPosObj (no show) and moves it linearly to the world position Position.
    static void moveTo(const ObjRef& obj, const ObjRef& startPosObj, const glm::vec3& Position, float time);
    /// Puts obj at startPosObj (no show) and moves it to (start x + addX, start y + addY, 0).
    static void moveTo(const ObjRef& obj, const ObjRef& startPosObj, float addX, float addY, float time);
    /// Puts obj at startPosObj (no show), moves it to Position, then calls onComplete on ScriptRef.
    static void moveTo(const ObjRef& obj, const ObjRef& startPosObj, const glm::vec3& Position, float time,
                       const ObjRef& ScriptRef, const std::string& onComplete);
    /// Shows obj, puts it at startPosObj, moves it to endPosObj along easeType.
    static void moveToEffect(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                             tl::Ease easeType, float time);
    /// As above; at the end calls onComplete (no argument) on ScriptRef's components.
    static void moveToEffect(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                             tl::Ease easeType, float time, const ObjRef& ScriptRef,
                             const std::string& onComplete);
    /// As above; at the end calls onComplete(paramInt) on ScriptRef's components.
    static void moveToEffect(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                             tl::Ease easeType, float time, const ObjRef& ScriptRef,
                             const std::string& onComplete, int paramInt);
    /// Shows obj, puts it at startPosObj, moves it back and forth to endPosObj (ping-pong, each leg `time`).
    static void moveToLoop(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj, float time);
    /// The hint hand: shows obj at startPosObj, slides it to endPosObj in `time`, jumps back, again
    /// and again until HideHand.
    static void arrowhandAnim(const ObjRef& obj, const ObjRef& startPosObj, const ObjRef& endPosObj,
                              float time);
    /// Moves obj from where it stands to Position in 0.3 s, linear; HideAfterAnim has no effect.
    static void resetObjPos(const ObjRef& obj, const glm::vec3& Position, bool HideAfterAnim);

    // ---- turns, scales, pop-ups ----

    /// Gives obj startRotation's world rotation, then turns it to (start x, start y, endRotation) degrees.
    static void RotateToZ(const ObjRef& obj, const ObjRef& startRotation, float endRotation, float time);
    /// Gives obj startRotation's world rotation, then turns it to endRotation's world Euler angles.
    static void RotateTo(const ObjRef& obj, const ObjRef& startRotation, const ObjRef& endRotation,
                         float time);
    /// As above; at the end calls onComplete (no argument) on ScriptRef's components.
    static void RotateTo(const ObjRef& obj, const ObjRef& startRotation, const ObjRef& endRotation,
                         float time, const ObjRef& ScriptRef, const std::string& onComplete);
    /// As above; at the end calls onComplete(paramInt) on ScriptRef's components.
    static void RotateTo(const ObjRef& obj, const ObjRef& startRotation, const ObjRef& endRotation,
                         float time, const ObjRef& ScriptRef, const std::string& onComplete, int paramInt);
    /// Scales obj's local scale from its current value to (x, y, z), linear (no show).
    static void scaleTo(const ObjRef& obj, float x, float y, float z, float time);
    /// As above; at the end calls onComplete (no argument) on ScriptRef's components.
    static void scaleTo(const ObjRef& obj, float x, float y, float z, float time, const ObjRef& ScriptRef,
                        const std::string& onComplete);
    /// As above; at the end calls onComplete(paramInt) on ScriptRef's components.
    static void scaleTo(const ObjRef& obj, float x, float y, float z, float time, const ObjRef& ScriptRef,
                        const std::string& onComplete, int paramInt);
    /// Scales obj back and forth between its current local scale and (x, y, z) (ping-pong).
    static void scaleToLoop(const ObjRef& obj, float x, float y, float z, float time);
    /// Shows obj at uniform local scale StartScale and springs it to endScale (overshoots, ends exactly).
    static void popUp(const ObjRef& obj, float StartScale, float endScale, float time);
    /// As above; at the end calls onComplete (no argument) on ScriptRef's components.
    static void popUp(const ObjRef& obj, float StartScale, float endScale, float time,
                      const ObjRef& ScriptRef, const std::string& onComplete);
    /// As above; at the end calls onComplete(paramInt) on ScriptRef's components.
    static void popUp(const ObjRef& obj, float StartScale, float endScale, float time,
                      const ObjRef& ScriptRef, const std::string& onComplete, int paramInt);

    // ---- fades, values, stopping ----

    /// Shows obj, sets its UI image's drawn alpha (0..1) to startVal, then fades it to endVal over
    /// `time` seconds of real time (not slowed by the time scale). Not a tween: it leaves the
    /// colour alone, survives HideHand, and a new FadeTo on the same image replaces the old fade.
    static void FadeTo(const ObjRef& obj, float startVal, float endVal, float time);
    /// FadeTo on each element in turn.
    static void FadeTo(ObjArray obj, float startVal, float endVal, float time);
    /// Value tween owned by obj from fromValue to toValue in `time` s, linear: each frame
    /// onUpdate(value) on ScriptRef, at the end onComplete() on ScriptRef.
    static void ValueUpdate(const ObjRef& obj, float fromValue, float toValue, float time,
                            const ObjRef& ScriptRef, const std::string& onUpdate,
                            const std::string& onComplete);
    /// As above without the completion callback.
    static void ValueUpdate(const ObjRef& obj, float fromValue, float toValue, float time,
                            const ObjRef& ScriptRef, const std::string& onUpdate);
    /// Stops every tween on obj (all kinds, its value tweens too) where it stands, and hides obj.
    static void HideHand(const ObjRef& obj);

    // ---- positions, rotations, scales (immediate) ----

    /// obj's world position.
    static glm::vec3 GetPosition(const ObjRef& obj);
    /// Sets obj's world position.
    static void SetPosition(const ObjRef& obj, const glm::vec3& Pos);
    /// Sets obj's world position to (posX, posY, posZ).
    static void SetPosition(const ObjRef& obj, float posX, float posY, float posZ);
    /// Puts obj at targetObj's world position.
    static void SetPosition(const ObjRef& obj, const ObjRef& targetObj);
    /// obj's local position.
    static glm::vec3 GetLocalPosition(const ObjRef& obj);
    /// Sets obj's local position.
    static void SetLocalPosition(const ObjRef& obj, const glm::vec3& Pos);
    /// Sets obj's local position to (posX, posY, posZ).
    static void SetLocalPosition(const ObjRef& obj, float posX, float posY, float posZ);
    /// Copies targetObj's local position to obj.
    static void SetLocalPosition(const ObjRef& obj, const ObjRef& targetObj);
    /// Adds (x, y, 0) to obj's world position.
    static void ObjectOffset(const ObjRef& obj, float x, float y);
    /// Puts obj at targetObj, shows or hides obj by `visible`, then EnableDrag(targetObj, true).
    static void SetPositionAndVisible(const ObjRef& obj, const ObjRef& targetObj, bool visible);
    /// obj's local scale.
    static glm::vec3 GetScale(const ObjRef& obj);
    /// Component-wise sum of the elements' local scales.
    static glm::vec3 GetScale(ObjArray obj);
    /// Uniform local scale.
    static void SetScale(const ObjRef& obj, float scaleValue);
    /// Local scale per axis.
    static void SetScale(const ObjRef& obj, float scaleValueX, float scaleValueY, float scaleValueZ);
    /// Copies targetObj's local scale.
    static void SetScale(const ObjRef& obj, const ObjRef& targetObj);
    /// Sets obj's world rotation from Euler angles in degrees.
    static void SetRotation(const ObjRef& obj, float rotValueX, float rotValueY, float rotValueZ);
    /// Copies targetObj's world rotation.
    static void SetRotation(const ObjRef& obj, const ObjRef& targetObj);
    /// Copies the pivot of targetObj's UI rectangle to obj's.
    static void SetPivot(const ObjRef& obj, const ObjRef& targetObj);
    /// Sets the anchored position of obj's UI rectangle (canvas pixels) and hides obj.
    static void HAdHideAndSetPos(const ObjRef& obj, const glm::vec2& pos);
    /// Sets the anchored position of obj's UI rectangle to (-370, -180) and hides obj.
    static void HAdHideAndSetDefaultPos(const ObjRef& obj);

    // ---- pointer and distance ----

    /// Moves obj to the pointer: the screen point through the camera of "Main Camera" at depth 100.
    static void getMousePosition(const ObjRef& obj);
    /// Distance of the two world positions in the plane (x and y; z is ignored), world units.
    static float getDistance(const ObjRef& obj, const ObjRef& targetObj);
    /// True when |dx| < maxX and |dy| < maxY (world positions, strictly).
    static bool CheckHit(const ObjRef& obj, const ObjRef& targetObj, float maxX, float maxY);

    // ---- UI groups, alpha, dragging ----

    /// Adds a UI group if obj has none; sets its interactable and blocks-pointer flags to mode.
    static void EnableDrag(const ObjRef& obj, bool mode);
    /// EnableDrag on each element.
    static void EnableDrag(ObjArray obj, bool mode);
    /// Adds a UI group if obj has none; alpha 1 or 0 and both flags by mode; obj stays active.
    static void VisibleObj(const ObjRef& obj, bool mode);
    /// VisibleObj on each element.
    static void VisibleObj(ObjArray obj, bool mode);
    /// Alpha (0..1) of obj's own UI group.
    static float getAlpha(const ObjRef& obj);
    /// Sum (not mean) of the elements' group alphas.
    static float getAlpha(ObjArray obj);
    /// Sets the alpha of obj's UI group (clamped to 0..1).
    static void setAlpha(const ObjRef& obj, float alpha);
    /// setAlpha on each element.
    static void setAlpha(ObjArray obj, float alpha);
    /// Sets the drawn alpha (0..1) of obj's UI image: not its colour, not its group.
    static void SetRenderAlpha(const ObjRef& obj, float value);
    /// Shows or hides obj; a missing obj is skipped.
    static void Active(const ObjRef& obj, bool mode);
    /// Shows or hides each element; missing elements are skipped.
    static void Active(ObjArray obj, bool mode);

    // ---- sprites and images ----

    /// Sets obj's image sprite, sizes its UI rectangle to the sprite's world size × ratio (canvas
    /// pixels), shows or hides obj by `visible`; returns obj.
    static tl::SceneObject& SetSprite(const ObjRef& obj, const tl::Sprite& spr, float ratio, bool visible);
    /// SetSprite on each element; returns the array.
    static ObjArray SetSprite(ObjArray obj, const tl::Sprite& spr, float ratio, bool visible);
    /// SetSprite with ratio 100, visibility unchanged; returns obj.
    static tl::SceneObject& ChangSprite(const ObjRef& obj, const tl::Sprite& spr);
    /// The sprite of obj's UI image.
    static tl::Sprite GetSprite(const ObjRef& obj);
    /// Sets the colour (RGBA, 0..1) of obj's UI image.
    static void SetColor(const ObjRef& obj, const glm::vec4& targetColor);
    /// Sets the fill amount (0..1) of obj's UI image.
    static void FillValue(const ObjRef& obj, float fillValue);
    /// Sets the fill amount (0..1) of obj's UI image.
    static void SetFill(const ObjRef& obj, float fillValue);
    /// The fill amount (0..1) of obj's UI image.
    static float GetFill(const ObjRef& obj);

    // ---- animation state machines ----

    /// Shows or hides obj by Visible, enables its animator and plays StateName from the start on layer 0.
    static void Play(const ObjRef& obj, const std::string& StateName, bool Visible);
    /// Enables (true) or freezes (false) obj's animator.
    static void EnableAnimation(const ObjRef& obj, bool mode);
    /// EnableAnimation on each element.
    static void EnableAnimation(ObjArray obj, bool mode);

    // ---- children ----

    /// Number of obj's direct children.
    static int Length(const ObjRef& obj);
    /// obj[i] = the i-th direct child of objGroup; entries past the children keep their values.
    /// An array shorter than the children takes what fits, with one log line.
    static void getObjectsFromGroup(ObjSlots obj, const ObjRef& objGroup);
    /// objArr[i] = the i-th direct child of obj (same rules).
    static void getObjectsFromGroup(const ObjRef& obj, ObjSlots objArr);

    // ---- random orders, arithmetic, flags, effects ----

    /// Fills ary[0 .. maxN-1] with a random order of 0 .. maxN-1 (maxN 0: the array's length;
    /// below 0: unchanged; above the length: clamped to it, with a log line); returns ary.
    static std::span<int> GenerateRandArray(std::span<int> ary, int maxN);
    /// Puts ary's values into a random order in place (every order equally likely); returns ary.
    static std::span<int> ShuffleArray(std::span<int> ary);
    /// (Value - orgStartLimit) / (orgEndLimit - orgStartLimit); obj is unused.
    static float SetRange(const ObjRef& obj, float Value, float orgStartLimit, float orgEndLimit);
    /// Value mapped from [orgStartLimit, orgEndLimit] onto [newStartLimit, newEndLimit], unclamped.
    static float SetRange(const ObjRef& obj, float Value, float orgStartLimit, float orgEndLimit,
                          float newStartLimit, float newEndLimit);
    /// Sets every flag of obj (any container of bools) to mode.
    template <class Flags>
    static void BoolControl(Flags& obj, bool mode) {
        for (auto&& f : obj) f = mode;
    }
    /// Reads the text stored under levelName ("" when absent) and sets obj[i] = (character i != '0');
    /// flags past the text keep their values; a text longer than obj sets what fits, with one
    /// log line. Returns obj.
    template <class Flags>
    static Flags& CheckLevels(Flags& obj, const std::string& levelName) {
        const std::string stored = storedLevels(levelName, std::size(obj));
        const std::size_t n = std::min(stored.size(), static_cast<std::size_t>(std::size(obj)));
        auto it = std::begin(obj);
        for (std::size_t i = 0; i < n; ++i, ++it) *it = stored[i] != '0';
        return obj;
    }
    /// True when obj's name is a decimal 32-bit integer (optional sign, surrounding blanks allowed).
    static bool NameCheck(const ObjRef& obj);
    /// Puts the scene object "Reward Particle" at obj's world position and plays its particle effect.
    static void PlayRewardParticle(const ObjRef& obj);

  private:
    // The text stored under key in the preference store, logging once when it is longer than
    // the flags array it is read into.
    static std::string storedLevels(const std::string& key, std::size_t flags);
};
