/*
 * Local position, rotation and scale are what is stored; world values are computed on demand by
 * walking up the parents, and world setters convert into the parent's space before storing. The
 * tree is kept as a parent pointer and sibling index here, plus child lists on the owning objects,
 * or the scene's root list for a transform without a parent. List edits renumber what they shift,
 * so an index equals its place and removal needs no search. setParent joins all of this: it saves
 * the world pose, moves the list entry, updates scene and flags, then restores the pose.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace tl {
namespace {
float wrapDegrees(float d) {
    // fmod keeps the sign: 450 gives 90, while -90 stays -90 and becomes 270 on the next line. The
    // result lies from 0 up to but not including 360.
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Rounding can give exactly 360 for tiny negative angles.
    if (r >= 360.0f) r -= 360.0f;
    // Snap values that are 360 apart from 0 by float noise.
    if (std::abs(r - 360.0f) < 1e-4f || std::abs(r) < 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

glm::quat Transform::fromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // z first, then x, then y (applied to a vector right to left).
    return qy * qx * qz;
}

// The angles describe the same rotation but need not be the ones it was made from, because x comes
// back within 90 degrees of zero: (120, 0, 0) returns as (60, 180, 180).
glm::vec3 Transform::toEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its elements.
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float m12 = m[2][1];  // row 1, col 2
    // In Ry * Rx * Rz this element is exactly -sin(x), untouched by y and z.
    float sx = -m12;
    // Rounding can push the value just past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The limit is reached at about 89.2 degrees. Below it, both arguments of each atan2 share the
    // factor cos(x), which is positive and cancels; close to 90 it vanishes and the angles would
    // be noise.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // At this point y and z turn about the same axis, so one of them can be fixed at zero.
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRot_);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    localRot_ = fromEuler(d);
    moved_ = true;
}

glm::mat4 Transform::localToWorld() const {
    // Applied right to left: scale, then rotation, then translation, and the parent's matrix last.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPos_) * glm::mat4_cast(localRot_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPos_;
    // The transform's own rotation and scale do not affect its position. Under a parent at (10, 0,
    // 0) with scale 2, local (1, 0, 0) gives world (12, 0, 0).
    return glm::vec3(parent_->localToWorld() * glm::vec4(localPos_, 1.0f));
}

void Transform::setPosition(const glm::vec3& world) {
    moved_ = true;
    if (!parent_) {
        localPos_ = world;
        return;
    }
    // Reverses position(), and needs a parent matrix that can be inverted, so no ancestor may have
    // a zero scale on an axis.
    localPos_ = glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRot_ : localRot_;
}

void Transform::setRotation(const glm::quat& world) {
    // World is parent * local, so the parent's inverse goes on the left; quaternion order matters.
    localRot_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    moved_ = true;
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(fromEuler(d));
}

glm::vec3 Transform::lossyScale() const {
    // A product per axis that ignores rotation, so it is approximate when a rotated child sits
    // under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1.0f));
}

const std::vector<Transform*>& Transform::children() const {
    return owner_->children_;
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

// Gives write access to the list; edits must keep each siblingIndex_ equal to its place, as
// insertInto and removeFrom do.
std::vector<Transform*>& Transform::kids() const {
    return owner_->children_;
}

void Transform::reset(SceneObject& owner) {
    parent_ = nullptr;
    localPos_ = glm::vec3(0.0f);
    // The quaternion constructor takes w first, so this is the identity rotation.
    localRot_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    localScale_ = glm::vec3(1.0f);
    destroyed_ = false;
    activeInHierarchy_ = true;
    moved_ = true;
    siblingIndex_ = 0;
    owner_ = &owner;
}

Transform* Transform::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return kids()[static_cast<size_t>(i)];
}

Transform* Transform::find(std::string_view name) const {
    // Searches direct children only and returns the first match; a name with slashes is not
    // treated as a path.
    for (Transform* c : kids())
        if (c->object().name() == name) return c;
    return nullptr;
}

std::vector<Transform*>& Transform::siblings() {
    if (parent_) return parent_->kids();
    // A transform without a parent must already belong to a scene here.
    return owner_->scene_->roots_;
}

void Transform::renumber(std::vector<Transform*>& list, size_t from) {
    // Entries before from have not shifted and keep their index.
    for (size_t i = from; i < list.size(); ++i) list[i]->siblingIndex_ = static_cast<std::uint32_t>(i);
}

void Transform::insertInto(std::vector<Transform*>& list, size_t at) {
    at = std::min(at, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    renumber(list, at);
    owner_->engine().hierarchyChanged();
}

void Transform::removeFrom(std::vector<Transform*>& list) {
    const size_t at = siblingIndex_;
    // Also keeps the index from being used on a list it does not describe.
    if (at >= list.size() || list[at] != this) return;  // not in this list
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    renumber(list, at);
    owner_->engine().hierarchyChanged();
}

void Transform::setSiblingIndex(int i) {
    auto& s = siblings();
    const size_t from = siblingIndex_;
    if (from >= s.size() || s[from] != this) return;
    // The check above proves the list is not empty, so the clamp range is valid. In a list of
    // three, 5 becomes 2 and -1 becomes 0.
    const size_t to = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(s.size()) - 1));
    if (to == from) return;
    // Shift the ones in between by one place; only they and this one change index.
    if (to < from)
        std::rotate(s.begin() + static_cast<std::ptrdiff_t>(to),
                    s.begin() + static_cast<std::ptrdiff_t>(from),
                    s.begin() + static_cast<std::ptrdiff_t>(from + 1));
    else
        std::rotate(s.begin() + static_cast<std::ptrdiff_t>(from),
                    s.begin() + static_cast<std::ptrdiff_t>(from + 1),
                    s.begin() + static_cast<std::ptrdiff_t>(to + 1));
    // Moving D to place 1 in A B C D gives A D B C, and places 1 to 3 are rewritten.
    for (size_t k = std::min(from, to); k <= std::max(from, to); ++k)
        s[k]->siblingIndex_ = static_cast<std::uint32_t>(k);
    owner_->engine().hierarchyChanged();
}

bool Transform::isChildOf(const Transform& t) const {
    // Starts at this transform, so it counts as a child of itself; setParent relies on that to
    // refuse itself as parent.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &t) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return true;
    // Accepting a descendant would close a loop, and the walks up the parents would never end.
    if (parent && parent->isChildOf(*this)) return false;
    // Read before parent_ changes, because these values depend on the old chain of parents.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();

    // siblings() chooses the list by parent_, so this has to come before the new parent is set.
    removeFrom(siblings());
    parent_ = parent;
    moved_ = true;
    if (parent) {
        insertInto(parent->kids(), parent->kids().size());
        // A child lives in its parent's scene.
        if (owner_->scene_ != parent->owner_->scene_) {
            Scene* s = parent->owner_->scene_;
            // The whole subtree changes scene, since each object keeps its own scene pointer.
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->owner_->scene_ = s;
                for (auto* c : t->kids()) stack.push_back(c);
            }
        }
    } else {
        // A detached object stays in its current scene, as the last root.
        insertInto(owner_->scene_->roots_, owner_->scene_->roots_.size());
    }
    owner_->updateActiveInHierarchy();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent scale is
        // zero takes the world value and avoids the division.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Comes last, so that anything run on activation finds the parent, scene and pose final.
    owner_->engine().refreshActivation(*owner_);
    return true;
}

}  // namespace tl
