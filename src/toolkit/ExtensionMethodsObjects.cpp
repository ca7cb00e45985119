// The immediate operations of ExtensionMethods: positions, pointer, UI groups, images, animators,
// children, random orders and flags.
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"
#include "toolkit/detail/Require.h"

using tl::SceneObject;
using toolkit::detail::Missing;
using toolkit::detail::need;
using toolkit::detail::needComponent;

namespace {

// Carries out the operations that take effect at once on scene objects: placing, scaling, hit
// tests, UI groups, images, animators, child lists, random orders and stored flags. Nearly all
// follow one path: the object argument is resolved, the component is fetched, then one value is
// read or written, and a missing piece raises an exception carrying the operation's name. Array
// forms loop over the single form. Several operations resolve everything they need before changing
// anything, an order worth keeping so that a failure leaves the objects as they were.
SceneObject& self(const ExtensionMethods::ObjRef& obj, const char* op) {
    return need(obj, op, "obj");
}

// Passes its own argument label, so the message tells a missing target from a missing obj.
SceneObject& target(const ExtensionMethods::ObjRef& obj, const char* op) {
    return need(obj, op, "targetObj");
}

// The object's UI group, made (alpha 1, interactable, blocking the pointer) when it has none.
tl::UiGroup& groupOf(SceneObject& obj) {
    if (tl::UiGroup* g = obj.getComponent<tl::UiGroup>()) return *g;
    return obj.addComponent<tl::UiGroup>();
}

// Draws k uniformly from [0, n) with the engine's generator (seedable, so runs repeat).
int draw(int n) {
    // n must be at least 1; the callers pass the size of a list that still holds an entry.
    return tl::engine().random().range(0, n);
}

// Fills slots with the children of `group` in order; a short array takes what fits, with a line.
void childrenInto(ExtensionMethods::ObjSlots slots, SceneObject& group) {
    const int children = group.transform().childCount();
    // With 5 children and 3 slots, slots 0 to 2 are filled and a line is logged; with 2 children
    // and 4 slots, slots 2 and 3 keep what they held.
    const int n = std::min(children, static_cast<int>(slots.size()));
    for (int i = 0; i < n; ++i) slots[static_cast<size_t>(i)] = &group.transform().child(i)->object();
    if (children > n)
        tl::log("ExtensionMethods.getObjectsFromGroup: \"" + group.path() + "\" has " +
                std::to_string(children) + " children but the array has " + std::to_string(slots.size()) +
                " entries; the rest are left out");
}

}  // namespace

// ---- positions, rotations, scales ----

glm::vec3 ExtensionMethods::GetPosition(const ObjRef& obj) {
    return self(obj, "ExtensionMethods.GetPosition").transform().position();
}

void ExtensionMethods::SetPosition(const ObjRef& obj, const glm::vec3& Pos) {
    self(obj, "ExtensionMethods.SetPosition").transform().setPosition(Pos);
}

void ExtensionMethods::SetPosition(const ObjRef& obj, float posX, float posY, float posZ) {
    SetPosition(obj, glm::vec3(posX, posY, posZ));
}

void ExtensionMethods::SetPosition(const ObjRef& obj, const ObjRef& targetObj) {
    constexpr const char* op = "ExtensionMethods.SetPosition";
    // obj is resolved before targetObj, so when both are missing the message names obj. The
    // position is written after both have been found.
    self(obj, op).transform().setPosition(target(targetObj, op).transform().position());
}

glm::vec3 ExtensionMethods::GetLocalPosition(const ObjRef& obj) {
    return self(obj, "ExtensionMethods.GetLocalPosition").transform().localPosition();
}

void ExtensionMethods::SetLocalPosition(const ObjRef& obj, const glm::vec3& Pos) {
    self(obj, "ExtensionMethods.SetLocalPosition").transform().setLocalPosition(Pos);
}

void ExtensionMethods::SetLocalPosition(const ObjRef& obj, float posX, float posY, float posZ) {
    SetLocalPosition(obj, glm::vec3(posX, posY, posZ));
}

void ExtensionMethods::SetLocalPosition(const ObjRef& obj, const ObjRef& targetObj) {
    constexpr const char* op = "ExtensionMethods.SetLocalPosition";
    // Local values are relative to each object's own parent, so the two objects coincide in the
    // world just when their parents' transforms agree.
    self(obj, op).transform().setLocalPosition(target(targetObj, op).transform().localPosition());
}

void ExtensionMethods::ObjectOffset(const ObjRef& obj, float x, float y) {
    tl::Transform& t = self(obj, "ExtensionMethods.ObjectOffset").transform();
    // The offset is added in world space, and z stays as it was.
    t.setPosition(t.position() + glm::vec3(x, y, 0.0f));
}

void ExtensionMethods::SetPositionAndVisible(const ObjRef& obj, const ObjRef& targetObj, bool visible) {
    constexpr const char* op = "ExtensionMethods.SetPositionAndVisible";
    SceneObject& o = self(obj, op);
    // Both objects are resolved before the first write, so a missing target leaves obj unmoved and
    // its visibility unchanged.
    SceneObject& t = target(targetObj, op);
    o.transform().setPosition(t.transform().position());
    o.setActive(visible);
    // This acts on the target, not on obj, and does so whatever `visible` is; a target without a
    // UI group gains one.
    EnableDrag(t, true);
}

glm::vec3 ExtensionMethods::GetScale(const ObjRef& obj) {
    return self(obj, "ExtensionMethods.GetScale").transform().localScale();
}

glm::vec3 ExtensionMethods::GetScale(ObjArray obj) {
    // Starts at zero, so an empty array gives (0, 0, 0). Scales (1, 1, 1) and (2, 2, 2) give (3,
    // 3, 3), a sum and not a mean.
    glm::vec3 sum(0.0f);
    for (const ObjRef& o : obj) sum += GetScale(o);
    return sum;
}

void ExtensionMethods::SetScale(const ObjRef& obj, float scaleValue) {
    SetScale(obj, scaleValue, scaleValue, scaleValue);
}

void ExtensionMethods::SetScale(const ObjRef& obj, float scaleValueX, float scaleValueY, float scaleValueZ) {
    self(obj, "ExtensionMethods.SetScale").transform().setLocalScale({scaleValueX, scaleValueY, scaleValueZ});
}

void ExtensionMethods::SetScale(const ObjRef& obj, const ObjRef& targetObj) {
    constexpr const char* op = "ExtensionMethods.SetScale";
    // Copies the local scale alone; differing parent scales still make the two objects differ in
    // world size.
    self(obj, op).transform().setLocalScale(target(targetObj, op).transform().localScale());
}

void ExtensionMethods::SetRotation(const ObjRef& obj, float rotValueX, float rotValueY, float rotValueZ) {
    self(obj, "ExtensionMethods.SetRotation").transform().setEulerAngles({rotValueX, rotValueY, rotValueZ});
}

void ExtensionMethods::SetRotation(const ObjRef& obj, const ObjRef& targetObj) {
    constexpr const char* op = "ExtensionMethods.SetRotation";
    self(obj, op).transform().setRotation(target(targetObj, op).transform().rotation());
}

void ExtensionMethods::SetPivot(const ObjRef& obj, const ObjRef& targetObj) {
    constexpr const char* op = "ExtensionMethods.SetPivot";
    tl::RectTransform& to = needComponent<tl::RectTransform>(self(obj, op), op);
    to.setPivot(needComponent<tl::RectTransform>(target(targetObj, op), op).pivot);
}

void ExtensionMethods::HAdHideAndSetPos(const ObjRef& obj, const glm::vec2& pos) {
    constexpr const char* op = "ExtensionMethods.HAdHideAndSetPos";
    SceneObject& o = self(obj, op);
    // The rectangle is fetched first, so an object without one raises the exception and stays
    // visible.
    needComponent<tl::RectTransform>(o, op).setAnchoredPosition(pos);
    o.setActive(false);
}

void ExtensionMethods::HAdHideAndSetDefaultPos(const ObjRef& obj) {
    HAdHideAndSetPos(obj, glm::vec2(-370.0f, -180.0f));
}

// ---- pointer and distance ----

void ExtensionMethods::getMousePosition(const ObjRef& obj) {
    constexpr const char* op = "ExtensionMethods.getMousePosition";
    SceneObject& o = self(obj, op);
    tl::Camera* camera = tl::Camera::main(o.engine());
    // Raised before the object is moved, so without a camera it keeps its position.
    if (!camera) throw Missing(std::string(op) + ": no scene object \"Main Camera\" with a Camera");
    const glm::vec2 screen = tl::EventSystem::of(o.engine()).pointerScreen();
    // The whole position is replaced, z included, by the point 100 units deep under the pointer;
    // an earlier z is not kept.
    o.transform().setPosition(camera->screenToWorld(screen.x, screen.y, 100.0f));
}

float ExtensionMethods::getDistance(const ObjRef& obj, const ObjRef& targetObj) {
    constexpr const char* op = "ExtensionMethods.getDistance";
    const glm::vec3 a = self(obj, op).transform().position();
    const glm::vec3 b = target(targetObj, op).transform().position();
    // Points (0, 0, 5) and (3, 4, -2) are 5 apart, because the z difference is dropped.
    return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
}

bool ExtensionMethods::CheckHit(const ObjRef& obj, const ObjRef& targetObj, float maxX, float maxY) {
    constexpr const char* op = "ExtensionMethods.CheckHit";
    const glm::vec3 a = self(obj, op).transform().position();
    const glm::vec3 b = target(targetObj, op).transform().position();
    // This is a box test around the target, with maxX and maxY as half sizes. With maxX 50, a gap
    // of 49.9 hits and a gap of exactly 50 misses; a limit of 0 can never hit.
    return std::abs(a.x - b.x) < maxX && std::abs(a.y - b.y) < maxY;
}

// ---- UI groups, alpha, dragging ----

void ExtensionMethods::EnableDrag(const ObjRef& obj, bool mode) {
    // Alpha is left alone, so an object faded or hidden through its group can still be switched to
    // take the pointer.
    tl::UiGroup& g = groupOf(self(obj, "ExtensionMethods.EnableDrag"));
    g.setInteractable(mode);
    g.setBlocksPointer(mode);
}

void ExtensionMethods::EnableDrag(ObjArray obj, bool mode) {
    // An element that raises an exception ends the loop: earlier elements are already changed and
    // later ones are not reached. The other array forms that call a checking operation behave the
    // same way.
    for (const ObjRef& o : obj) EnableDrag(o, mode);
}

void ExtensionMethods::VisibleObj(const ObjRef& obj, bool mode) {
    tl::UiGroup& g = groupOf(self(obj, "ExtensionMethods.VisibleObj"));
    // Showing sets full alpha, so a partial value such as 0.5 set through setAlpha is lost. Hiding
    // must also clear the two flags below, or the unseen object would go on taking the pointer.
    g.setAlpha(mode ? 1.0f : 0.0f);
    g.setInteractable(mode);
    g.setBlocksPointer(mode);
}

void ExtensionMethods::VisibleObj(ObjArray obj, bool mode) {
    for (const ObjRef& o : obj) VisibleObj(o, mode);
}

float ExtensionMethods::getAlpha(const ObjRef& obj) {
    constexpr const char* op = "ExtensionMethods.getAlpha";
    // Unlike EnableDrag and VisibleObj, this does not add a group; an object without one raises an
    // exception. setAlpha has the same precondition.
    return needComponent<tl::UiGroup>(self(obj, op), op).alpha();
}

float ExtensionMethods::getAlpha(ObjArray obj) {
    // Three fully visible elements give 3 and an empty array gives 0, so compare the result with
    // the number of elements and not with 1.
    float sum = 0.0f;
    for (const ObjRef& o : obj) sum += getAlpha(o);
    return sum;
}

void ExtensionMethods::setAlpha(const ObjRef& obj, float alpha) {
    constexpr const char* op = "ExtensionMethods.setAlpha";
    needComponent<tl::UiGroup>(self(obj, op), op).setAlpha(alpha);
}

void ExtensionMethods::setAlpha(ObjArray obj, float alpha) {
    for (const ObjRef& o : obj) setAlpha(o, alpha);
}

void ExtensionMethods::SetRenderAlpha(const ObjRef& obj, float value) {
    constexpr const char* op = "ExtensionMethods.SetRenderAlpha";
    needComponent<tl::Image>(self(obj, op), op).setAlpha(value);
}

void ExtensionMethods::Active(const ObjRef& obj, bool mode) {
    // Reads the reference directly instead of through self(), which would raise an exception for a
    // missing object.
    if (SceneObject* o = obj.get()) o->setActive(mode);
}

void ExtensionMethods::Active(ObjArray obj, bool mode) {
    for (const ObjRef& o : obj) Active(o, mode);
}

// ---- sprites and images ----

tl::SceneObject& ExtensionMethods::SetSprite(const ObjRef& obj, const tl::Sprite& spr, float ratio,
                                             bool visible) {
    constexpr const char* op = "ExtensionMethods.SetSprite";
    SceneObject& o = self(obj, op);
    tl::Image& image = needComponent<tl::Image>(o, op);
    // Image and rectangle are both fetched before the sprite is assigned, so an object lacking
    // either one keeps its old picture and size.
    tl::RectTransform& rect = needComponent<tl::RectTransform>(o, op);
    image.sprite = spr;
    // A sprite of world size 1.28 by 0.64 with ratio 100 gets a rectangle of 128 by 64.
    rect.setSize(spr.worldSize() * ratio);
    o.setActive(visible);
    return o;
}

ExtensionMethods::ObjArray ExtensionMethods::SetSprite(ObjArray obj, const tl::Sprite& spr, float ratio,
                                                       bool visible) {
    for (const ObjRef& o : obj) SetSprite(o, spr, ratio, visible);
    // The span refers to the caller's own array, so the result is valid no longer than that array.
    return obj;
}

tl::SceneObject& ExtensionMethods::ChangSprite(const ObjRef& obj, const tl::Sprite& spr) {
    SceneObject& o = self(obj, "ExtensionMethods.ChangSprite");
    // Passing the object's own active flag back keeps its visibility. A missing object is reported
    // under ChangSprite, a missing component under SetSprite.
    return SetSprite(o, spr, 100.0f, o.activeSelf());
}

tl::Sprite ExtensionMethods::GetSprite(const ObjRef& obj) {
    constexpr const char* op = "ExtensionMethods.GetSprite";
    return needComponent<tl::Image>(self(obj, op), op).sprite;
}

void ExtensionMethods::SetColor(const ObjRef& obj, const glm::vec4& targetColor) {
    constexpr const char* op = "ExtensionMethods.SetColor";
    needComponent<tl::Image>(self(obj, op), op).color = targetColor;
}

void ExtensionMethods::FillValue(const ObjRef& obj, float fillValue) {
    constexpr const char* op = "ExtensionMethods.FillValue";
    // SetFill makes the same call; the two differ in the operation name given in the exception.
    needComponent<tl::Image>(self(obj, op), op).setFillAmount(fillValue);
}

void ExtensionMethods::SetFill(const ObjRef& obj, float fillValue) {
    constexpr const char* op = "ExtensionMethods.SetFill";
    needComponent<tl::Image>(self(obj, op), op).setFillAmount(fillValue);
}

float ExtensionMethods::GetFill(const ObjRef& obj) {
    constexpr const char* op = "ExtensionMethods.GetFill";
    return needComponent<tl::Image>(self(obj, op), op).fillAmount;
}

// ---- animation state machines ----

void ExtensionMethods::Play(const ObjRef& obj, const std::string& StateName, bool Visible) {
    constexpr const char* op = "ExtensionMethods.Play";
    SceneObject& o = self(obj, op);
    // Fetched before the object is shown or hidden, so a missing animator leaves visibility
    // unchanged.
    tl::Animator& animator = needComponent<tl::Animator>(o, op);
    o.setActive(Visible);
    // Undoes an earlier EnableAnimation(obj, false), which would otherwise keep the new state
    // frozen. This and the play request happen even when Visible is false.
    animator.setEnabled(true);
    animator.play(StateName, 0, 0.0f);
}

void ExtensionMethods::EnableAnimation(const ObjRef& obj, bool mode) {
    constexpr const char* op = "ExtensionMethods.EnableAnimation";
    needComponent<tl::Animator>(self(obj, op), op).setEnabled(mode);
}

void ExtensionMethods::EnableAnimation(ObjArray obj, bool mode) {
    for (const ObjRef& o : obj) EnableAnimation(o, mode);
}

// ---- children ----

int ExtensionMethods::Length(const ObjRef& obj) {
    return self(obj, "ExtensionMethods.Length").transform().childCount();
}

void ExtensionMethods::getObjectsFromGroup(ObjSlots obj, const ObjRef& objGroup) {
    // The two overloads do the same work with their arguments swapped; a missing group is named
    // objGroup here and obj in the other.
    childrenInto(obj, need(objGroup, "ExtensionMethods.getObjectsFromGroup", "objGroup"));
}

void ExtensionMethods::getObjectsFromGroup(const ObjRef& obj, ObjSlots objArr) {
    childrenInto(objArr, self(obj, "ExtensionMethods.getObjectsFromGroup"));
}

// ---- random orders, arithmetic, flags, effects ----

std::span<int> ExtensionMethods::GenerateRandArray(std::span<int> ary, int maxN) {
    const int length = static_cast<int>(ary.size());
    if (maxN == 0) maxN = length;
    // Catches a negative maxN, and also 0 for an empty array, where the line above has put in the
    // length 0.
    if (maxN <= 0) return ary;
    if (maxN > length) {
        tl::log("ExtensionMethods.GenerateRandArray: maxN " + std::to_string(maxN) + " is more than the " +
                std::to_string(length) + " entries of the array; using " + std::to_string(length));
        // The clamp keeps the writes below inside the array.
        maxN = length;
    }
    // Holds the numbers not yet placed. Each turn draws one and removes it, so none can repeat:
    // from {0, 1, 2, 3} a draw of index 2 places 2 and leaves {0, 1, 3}, where index 2 next places
    // 3. Entries of ary from maxN on are not touched.
    std::vector<int> left(static_cast<size_t>(maxN));
    for (int i = 0; i < maxN; ++i) left[static_cast<size_t>(i)] = i;
    for (int i = 0; i < maxN; ++i) {
        const int k = draw(static_cast<int>(left.size()));
        ary[static_cast<size_t>(i)] = left[static_cast<size_t>(k)];
        left.erase(left.begin() + k);
    }
    return ary;
}

std::span<int> ExtensionMethods::ShuffleArray(std::span<int> ary) {
    // The draws must come from a copy, since the slots are overwritten as the loop goes. Equal
    // values survive as often as they occurred: {5, 5, 9} still holds two fives afterwards.
    std::vector<int> left(ary.begin(), ary.end());
    for (int& slot : ary) {
        const int k = draw(static_cast<int>(left.size()));
        slot = left[static_cast<size_t>(k)];
        left.erase(left.begin() + k);
    }
    return ary;
}

float ExtensionMethods::SetRange(const ObjRef& /*obj*/, float Value, float orgStartLimit, float orgEndLimit) {
    // With limits 10 and 20, a Value of 15 gives 0.5 and 25 gives 1.5, as nothing is clamped. The
    // limits must differ, because their distance is the divisor.
    return (Value - orgStartLimit) / (orgEndLimit - orgStartLimit);
}

float ExtensionMethods::SetRange(const ObjRef& /*obj*/, float Value, float orgStartLimit, float orgEndLimit,
                                 float newStartLimit, float newEndLimit) {
    // Value 5 from 0..10 onto 100..200 gives 5 * 100 / 10 + 100 = 150. The new range may run
    // downwards: 2 from 0..10 onto 1..0 gives 0.8. The original limits must differ here too.
    return (Value - orgStartLimit) * (newEndLimit - newStartLimit) / (orgEndLimit - orgStartLimit) +
           newStartLimit;
}

bool ExtensionMethods::NameCheck(const ObjRef& obj) {
    int ignored = 0;
    // The parsed number is thrown away and just the success of the parse counts, so a name such as
    // "12" passes and "12-3" does not.
    return parseDecimalInt(self(obj, "ExtensionMethods.NameCheck").name(), ignored);
}

void ExtensionMethods::PlayRewardParticle(const ObjRef& obj) {
    constexpr const char* op = "ExtensionMethods.PlayRewardParticle";
    SceneObject& o = self(obj, op);
    SceneObject* effect = o.engine().find("Reward Particle");
    if (!effect) throw Missing(std::string(op) + ": no scene object \"Reward Particle\"");
    // Checked before the effect is moved. One scene object serves the calls, so a new call takes
    // the effect away from its previous place.
    tl::ParticleSystem& particles = needComponent<tl::ParticleSystem>(*effect, op);
    // Placed before play() so that the effect starts at the object's position.
    effect->transform().setPosition(o.transform().position());
    particles.play();
}

std::string ExtensionMethods::storedLevels(const std::string& key, std::size_t flags) {
    std::string stored = tl::prefs().getString(key, "");
    if (stored.size() > flags)
        tl::log("ExtensionMethods.CheckLevels: the text stored under \"" + key + "\" has " +
                std::to_string(stored.size()) + " characters but the array has " + std::to_string(flags) +
                " flags; the rest are left out");
    // The text is returned uncut even when it is too long; CheckLevels itself stops at the last
    // flag. With 12 characters and 10 flags, the line is logged and the first 10 characters are
    // used.
    return stored;
}
