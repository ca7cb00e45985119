#pragma once
// Transform: position, rotation and scale of a scene object, local to its parent, and the ordered
// list of its children. Rotation is a quaternion; Euler angles are in degrees, applied z, then x,
// then y (so a 2D turn is a pure z angle), and read back in the range [0, 360).
//
// Layout: a transform is one cache line, kept in its engine's pool of transforms (apart from its
// object), and holds everything a hot loop reads of an object: the parent, the local position,
// rotation and scale, the owner's destroyed and active-in-hierarchy flags and the owner. A tween
// or a draw pass so touches one line per object, and the transforms of many objects lie close
// together. The list of children lives with the object. Each transform knows its index among its
// siblings (kept when siblings are added, removed or reordered), so siblingIndex() is a read,
// not a search. A moved flag (in the same line) tells the world-sprite pass which placements to
// compute again.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace tl {

class SceneObject;

class alignas(64) Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform belongs to.
    SceneObject& object() const { return *owner_; }

    // Local values, relative to the parent.
    glm::vec3 localPosition() const { return localPos_; }
    void setLocalPosition(const glm::vec3& p) {
        localPos_ = p;
        moved_ = true;
    }
    glm::quat localRotation() const { return localRot_; }
    void setLocalRotation(const glm::quat& q) {
        localRot_ = q;
        moved_ = true;
    }
    /// Local Euler angles in degrees, each in [0, 360).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        moved_ = true;
    }

    // World values.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    /// World Euler angles in degrees, each in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring any skew a rotated parent would add.
    glm::vec3 lossyScale() const;
    /// Local-to-world matrix.
    glm::mat4 localToWorld() const;
    /// Converts a point from this transform's local space to world space.
    glm::vec3 transformPoint(const glm::vec3& local) const;
    /// Converts a world point into this transform's local space.
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

    // Hierarchy.
    /// The parent, or null for a root.
    Transform* parent() const { return parent_; }
    /// Re-parents (null makes a root of the same scene). keepWorld keeps the world position,
    /// rotation and scale; otherwise the local values stay. Cycles are refused (returns false).
    bool setParent(Transform* parent, bool keepWorld = true);
    /// Children in order.
    const std::vector<Transform*>& children() const;
    int childCount() const;
    /// Child i, or null when out of range.
    Transform* child(int i) const;
    /// Direct child by name, or null.
    Transform* find(std::string_view name) const;
    /// True once the owning object is destroyed (SceneObject::isDestroyed, read from this line).
    bool ownerDestroyed() const { return destroyed_; }
    /// The owning object's active-in-hierarchy flag (SceneObject::activeInHierarchy), from this line.
    bool ownerActiveInHierarchy() const { return activeInHierarchy_; }
    /// True when the local position, rotation or scale or the parent changed since clearMoved()
    /// (every change sets it; a new transform starts moved). It has one reader: the world-sprite
    /// pass, which keeps each sprite's placement until its transform or an ancestor moved, and
    /// clears the flags it read once every sprite under them is placed again.
    bool moved() const { return moved_; }
    /// Clears moved() (see there).
    void clearMoved() const { moved_ = false; }
    /// Index among the parent's children (or among the scene's roots).
    int siblingIndex() const { return static_cast<int>(siblingIndex_); }
    /// Moves this transform to index i among its siblings (clamped).
    void setSiblingIndex(int i);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    /// True when t is this transform or one of its ancestors.
    bool isChildOf(const Transform& t) const;
    /// The top-most ancestor (itself for a root).
    Transform& root();

    /// Converts Euler degrees (z, then x, then y) to a quaternion.
    static glm::quat fromEuler(const glm::vec3& degrees);
    /// Converts a quaternion to Euler degrees in [0, 360).
    static glm::vec3 toEuler(const glm::quat& q);

  private:
    friend class SceneObject;
    friend class Engine;
    /// The list of children (kept by the owner).
    std::vector<Transform*>& kids() const;
    /// Makes a pooled transform new again for `owner`.
    void reset(SceneObject& owner);
    std::vector<Transform*>& siblings();
    /// Puts this transform into `list` (its new siblings) at index `at`, renumbering those after it.
    void insertInto(std::vector<Transform*>& list, size_t at);
    /// Takes this transform out of its siblings' list, renumbering those after it.
    void removeFrom(std::vector<Transform*>& list);
    /// Sets the sibling index of list[from] onwards.
    static void renumber(std::vector<Transform*>& list, size_t from);

    // One cache line (see the layout note at the top).
    Transform* parent_ = nullptr;
    glm::vec3 localPos_{0.0f};
    glm::quat localRot_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    bool destroyed_ = false;         // the owner's destroyed flag (SceneObject::isDestroyed)
    bool activeInHierarchy_ = true;  // the owner and every ancestor active, none destroyed
    mutable bool moved_ = true;      // local values or parent changed since clearMoved()
    std::uint32_t siblingIndex_ = 0;
    SceneObject* owner_;
};
static_assert(sizeof(Transform) == 64, "a transform is one cache line");

}  // namespace tl
