#pragma once
// Reflection: one description per class.
//   TL_COMPONENT(T) / TL_STRUCT(T)   declare T's description; define  void T::describe(ClassInfo<T>&)
//   ClassInfo<T>::field/method/base  fields (for the scene reader) and methods (called by name)
//   TypeDesc / typeDesc<F>()         what kind of value a field holds, with list and ref operations
//   Registry                         component and struct types by name; the checks --check runs
//                                    on every built file (SceneCheck, BuiltFile)
//   FieldTraits<F>                   specialise to make a new value type readable from scene data
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/Component.h"

namespace tl {

class SceneObject;
class SceneEvent;
class ClassInfoBase;

/// Kinds of value a described field may hold.
enum class Kind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Enum,
    ObjectRef,     // Ref<SceneObject>: a path in scene data
    ComponentRef,  // Ref<C>: a path; the object's component of type C
    Asset,         // sprite, sound...: an id in scene data, resolved by the type
    Event,         // SceneEvent: a list of bindings
    List,          // std::vector<element>
    Struct,        // a plain struct with its own description
};

/// Description of a field's value type with the operations the reader and copier need.
struct TypeDesc {
    Kind kind;
    std::string name;
    const TypeDesc* elem = nullptr;               // List
    const ClassInfoBase* (*cls)() = nullptr;      // Struct, ComponentRef (may be null: any component)
    size_t (*listSize)(const void*) = nullptr;    // List
    void (*listResize)(void*, size_t) = nullptr;  // List
    void* (*listAt)(void*, size_t) = nullptr;     // List
    bool (*refAssign)(void*, Object*) = nullptr;  // refs: false when the object has no fitting component
    Object* (*refGet)(const void*) = nullptr;     // refs
    const std::vector<std::pair<std::string, int>>* (*enumValues)() = nullptr;  // Enum
    void (*enumSet)(void*, int) = nullptr;                                      // Enum
    int (*enumGet)(const void*) = nullptr;                                      // Enum
    /// Asset: sets the field from an id; false with a reason when the id is unknown.
    bool (*assetSet)(void*, std::string_view id, std::string& error) = nullptr;
};

/// Specialise FieldTraits<F> with `static TypeDesc make()` for new value types.
template <class F, class = void>
struct FieldTraits;

/// Specialise EnumNames<E> with `static const std::vector<std::pair<std::string,int>>& get()`.
template <class E>
struct EnumNames;

template <class F>
const TypeDesc& typeDesc() {
    static const TypeDesc d = FieldTraits<F>::make();
    return d;
}

/// One described field.
struct FieldInfo {
    std::string name;
    const TypeDesc* type;
    std::function<void*(void*)> addr;  // self (as the described type) -> field
};

/// Parameter kinds a method called by name may take.
enum class ParamKind { None, Int, Float, Bool, String, Object, Component };

/// One described method: zero or one argument.
struct MethodInfo {
    std::string name;
    ParamKind param = ParamKind::None;
    std::string paramType;                             // e.g. "int", "SceneObject", "Image"
    std::function<void(void* self, const Arg&)> call;  // throws on an unfit argument
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// What is known of a described class.
class ClassInfoBase {
  public:
    virtual ~ClassInfoBase() = default;
    const std::string& name() const { return name_; }
    bool isComponent() const { return isComponent_; }
    /// True for a component class that overrides update() (itself or through a base): only such
    /// components join the engine's update list.
    bool hasUpdate() const { return hasUpdate_; }
    /// Base class description (from base<B>()), or null.
    const ClassInfoBase* baseClass() const { return base_; }
    /// True when this class is `other` or derives from it.
    bool isA(const ClassInfoBase& other) const;
    /// True when this class is named `n` or derives from a class named `n`.
    bool isA(std::string_view n) const;

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const {
        auto it = methods_.find(n);
        return it == methods_.end() ? nullptr : &it->second;
    }
    const std::unordered_map<std::string, MethodInfo, StringHash, std::equal_to<>>& methods() const {
        return methods_;
    }

    /// New default instance (components only); null for an abstract class.
    virtual std::unique_ptr<Component> create() const { return nullptr; }
    /// Copy of a component of this class; null when the class cannot be copied.
    virtual std::unique_ptr<Component> clone(const Component&) const { return nullptr; }
    /// The component as a pointer to this class, for field and method access.
    virtual void* self(Component& c) const = 0;
    /// True when c is an instance of this class (or a subclass).
    virtual bool isInstance(const Component& c) const = 0;

  protected:
    std::string name_;
    bool isComponent_ = false;
    bool hasUpdate_ = false;
    const ClassInfoBase* base_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::unordered_map<std::string, MethodInfo, StringHash, std::equal_to<>> methods_;
};

namespace detail {
/// The components of an object (Object must be a SceneObject; empty otherwise).
std::span<const std::unique_ptr<Component>> componentsOf(Object* o);
/// The scene object behind an Object: itself, or a component's object; null otherwise.
SceneObject* asSceneObject(Object* o);

template <class C>
C* componentOfType(Object* o) {
    if (!o) return nullptr;
    if (auto* c = dynamic_cast<C*>(o)) return c;
    for (auto& c : componentsOf(o))
        if (auto* t = dynamic_cast<C*>(c.get())) return t;
    return nullptr;
}

[[noreturn]] void throwArgMismatch(const Arg& a, const char* expected);

template <class P>
struct ArgConv;
template <>
struct ArgConv<int> {
    static constexpr ParamKind kind = ParamKind::Int;
    static std::string type() { return "int"; }
    static int get(const Arg& a) {
        if (auto* v = std::get_if<int>(&a)) return *v;
        if (std::holds_alternative<std::monostate>(a)) return 0;
        throwArgMismatch(a, "int");
    }
};
template <>
struct ArgConv<float> {
    static constexpr ParamKind kind = ParamKind::Float;
    static std::string type() { return "float"; }
    static float get(const Arg& a) {
        if (auto* v = std::get_if<float>(&a)) return *v;
        if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
        if (std::holds_alternative<std::monostate>(a)) return 0.0f;
        throwArgMismatch(a, "float");
    }
};
template <>
struct ArgConv<bool> {
    static constexpr ParamKind kind = ParamKind::Bool;
    static std::string type() { return "bool"; }
    static bool get(const Arg& a) {
        if (auto* v = std::get_if<bool>(&a)) return *v;
        if (std::holds_alternative<std::monostate>(a)) return false;
        throwArgMismatch(a, "bool");
    }
};
template <>
struct ArgConv<std::string> {
    static constexpr ParamKind kind = ParamKind::String;
    static std::string type() { return "string"; }
    static std::string get(const Arg& a) {
        if (auto* v = std::get_if<std::string>(&a)) return *v;
        if (std::holds_alternative<std::monostate>(a)) return {};
        throwArgMismatch(a, "string");
    }
};
template <>
struct ArgConv<SceneObject*> {
    static constexpr ParamKind kind = ParamKind::Object;
    static std::string type() { return "SceneObject"; }
    static SceneObject* get(const Arg& a) {
        if (auto* v = std::get_if<Ref<Object>>(&a)) return asSceneObject(v->get());
        if (std::holds_alternative<std::monostate>(a)) return nullptr;
        throwArgMismatch(a, "SceneObject");
    }
};
template <class C>
struct ArgConv<C*> {
    static_assert(std::is_base_of_v<Component, C>, "method parameter must be a component pointer");
    static constexpr ParamKind kind = ParamKind::Component;
    static std::string type() { return typeName<C>(); }
    static C* get(const Arg& a) {
        if (auto* v = std::get_if<Ref<Object>>(&a)) return componentOfType<C>(v->get());
        if (std::holds_alternative<std::monostate>(a)) return nullptr;
        throwArgMismatch(a, "component");
    }
};
template <class P>
using ParamOf = std::conditional_t<std::is_same_v<std::remove_cvref_t<P>, std::string_view>, std::string,
                                   std::remove_cvref_t<P>>;
}  // namespace detail

/// Description of class T, filled by T::describe.
template <class T>
class ClassInfo : public ClassInfoBase {
  public:
    /// Builds the description of T once (T::describe fills it).
    static ClassInfo build(std::string name) {
        ClassInfo c;
        c.name_ = std::move(name);
        c.isComponent_ = std::is_base_of_v<Component, T>;
        // &T::update names the most derived declaration: Component's own means no override.
        if constexpr (std::is_base_of_v<Component, T>)
            c.hasUpdate_ = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        T::describe(c);
        return c;
    }

    /// Describes a field.
    template <class F>
    ClassInfo& field(std::string name, F T::*member) {
        FieldInfo f{name, &typeDesc<F>(),
                    [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }};
        putField(std::move(f));
        return *this;
    }

    /// Describes a method with no argument.
    template <class R, class U>
    ClassInfo& method(std::string name, R (U::*fn)()) {
        static_assert(std::is_base_of_v<U, T>);
        MethodInfo m{name, ParamKind::None, "",
                     [fn](void* self, const Arg&) { (static_cast<T*>(self)->*fn)(); }};
        methods_[name] = std::move(m);
        return *this;
    }
    /// Describes a method with one argument (int, float, bool, string, SceneObject* or a component pointer).
    template <class R, class U, class P>
    ClassInfo& method(std::string name, R (U::*fn)(P)) {
        static_assert(std::is_base_of_v<U, T>);
        using Conv = detail::ArgConv<detail::ParamOf<P>>;
        MethodInfo m{name, Conv::kind, Conv::type(),
                     [fn](void* self, const Arg& a) { (static_cast<T*>(self)->*fn)(Conv::get(a)); }};
        methods_[name] = std::move(m);
        return *this;
    }

    /// Takes every field and method of base class B (described with its own describe).
    template <class B>
    ClassInfo& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        const ClassInfo<B>& b = B::staticClassInfo();
        base_ = &b;
        for (auto& f : b.fields()) {
            FieldInfo copy{f.name, f.type, [a = f.addr](void* self) -> void* {
                               return a(static_cast<B*>(static_cast<T*>(self)));
                           }};
            putField(std::move(copy));
        }
        for (auto& [n, m] : b.methods()) {
            MethodInfo copy{m.name, m.param, m.paramType, [c = m.call](void* self, const Arg& a) {
                                c(static_cast<B*>(static_cast<T*>(self)), a);
                            }};
            methods_[n] = std::move(copy);
        }
        return *this;
    }

    std::unique_ptr<Component> create() const override {
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            return std::make_unique<T>();
        else
            return nullptr;
    }
    std::unique_ptr<Component> clone(const Component& c) const override {
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                      std::is_copy_constructible_v<T>)
            return std::make_unique<T>(static_cast<const T&>(c));
        else
            return nullptr;
    }
    void* self(Component& c) const override {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<void*>(static_cast<T*>(&c));
        else
            return nullptr;
    }
    bool isInstance(const Component& c) const override {
        if constexpr (std::is_base_of_v<Component, T>)
            return dynamic_cast<const T*>(&c) != nullptr;
        else
            return false;
    }

  private:
    void putField(FieldInfo f) {
        for (auto& existing : fields_)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        fields_.push_back(std::move(f));
    }
};

/// Component and struct types by name, for the scene reader. Types are facts of the program,
/// so there is one registry per process; `app/` fills it through each module's register function.
class Transform;

/// A scene or prefab file as a scene check sees it: built, its components made, none awoken.
struct BuiltFile {
    /// The file as errors name it, e.g. "assets/scenes/Feeding.json".
    std::string name;
    /// True for a prefab (one root, placed under a canvas by the scenes that use it).
    bool prefab = false;
    /// The file's root objects, in order.
    std::vector<Transform*> roots;
};

/// A check of a built file; it appends each problem as one line "FILE: OBJECT: FIELD: MESSAGE".
using SceneCheck = std::function<void(const BuiltFile& file, std::vector<std::string>& problems)>;

class Registry {
  public:
    static Registry& global();
    /// Registers T (a class with TL_COMPONENT or TL_STRUCT). Registering twice is harmless.
    template <class T>
    void add() {
        add(T::staticClassInfo());
    }
    void add(const ClassInfoBase& info);
    /// The class registered under a name, or null.
    const ClassInfoBase* find(std::string_view name) const;
    /// Every registered class, by name.
    std::vector<const ClassInfoBase*> all() const;
    /// Adds a check that validating the assets runs on every scene and prefab that builds; a
    /// module adds its own (adding a name again replaces its check).
    void addSceneCheck(const std::string& name, SceneCheck check);
    /// The scene checks, by name.
    std::vector<const SceneCheck*> sceneChecks() const;

  private:
    std::map<std::string, const ClassInfoBase*, std::less<>> types_;
    std::map<std::string, SceneCheck, std::less<>> checks_;
};

/// Calls method `name` on every component of obj that has it; silently does nothing where none
/// has. Returns how many components were called. Exceptions are contained and logged.
int sendMessage(SceneObject& obj, std::string_view name, const Arg& arg = {});
/// Calls method `name` on one component; false when its class has no such method.
bool callMethod(Component& c, std::string_view name, const Arg& arg = {});

// ---- field traits for the built-in value types ----

template <>
struct FieldTraits<bool> {
    static TypeDesc make() { return {Kind::Bool, "bool"}; }
};

/// A bool that can stand in a list field: std::vector<bool> packs its bits and has no element
/// addresses, so scene data lists of flags are std::vector<Flag>. Reads and writes like a bool.
struct Flag {
    bool value = false;
    Flag() = default;
    Flag(bool v) : value(v) {}
    operator bool() const { return value; }
    Flag& operator=(bool v) {
        value = v;
        return *this;
    }
};
static_assert(std::is_standard_layout_v<Flag> && sizeof(Flag) == sizeof(bool));
template <>
struct FieldTraits<Flag> {
    // The reader writes a bool at the element's address: the first and only member.
    static TypeDesc make() { return {Kind::Bool, "bool"}; }
};

template <>
struct FieldTraits<int> {
    static TypeDesc make() { return {Kind::Int, "int"}; }
};
template <>
struct FieldTraits<float> {
    static TypeDesc make() { return {Kind::Float, "float"}; }
};
template <>
struct FieldTraits<std::string> {
    static TypeDesc make() { return {Kind::String, "string"}; }
};
template <>
struct FieldTraits<glm::vec2> {
    static TypeDesc make() { return {Kind::Vec2, "vec2"}; }
};
template <>
struct FieldTraits<glm::vec3> {
    static TypeDesc make() { return {Kind::Vec3, "vec3"}; }
};
template <>
struct FieldTraits<glm::vec4> {
    static TypeDesc make() { return {Kind::Vec4, "color"}; }
};
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static TypeDesc make() {
        TypeDesc d{Kind::Enum, typeName<E>()};
        d.enumValues = []() { return &EnumNames<E>::get(); };
        d.enumSet = [](void* f, int v) { *static_cast<E*>(f) = static_cast<E>(v); };
        d.enumGet = [](const void* f) { return static_cast<int>(*static_cast<const E*>(f)); };
        return d;
    }
};
template <class E>
struct FieldTraits<std::vector<E>> {
    static TypeDesc make() {
        TypeDesc d{Kind::List, "List<" + typeDesc<E>().name + ">"};
        d.elem = &typeDesc<E>();
        d.listSize = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
        d.listResize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
        d.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
        return d;
    }
};
template <>
struct FieldTraits<Ref<SceneObject>> {
    static TypeDesc make();
};
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static TypeDesc make() {
        TypeDesc d{Kind::ComponentRef, typeName<C>()};
        if constexpr (requires { C::staticClassInfo(); })
            d.cls = []() -> const ClassInfoBase* { return &C::staticClassInfo(); };
        d.refAssign = [](void* f, Object* o) {
            C* c = detail::componentOfType<C>(o);
            static_cast<Ref<C>*>(f)->set(c);
            return c != nullptr || o == nullptr;
        };
        d.refGet = [](const void* f) -> Object* { return static_cast<const Ref<C>*>(f)->get(); };
        return d;
    }
};
template <class S>
    struct FieldTraits < S,
    std::enable_if_t < !std::is_base_of_v<Component, S> && requires {
    S::staticClassInfo();
} >> {static TypeDesc make(){TypeDesc d{Kind::Struct, S::staticClassInfo().name()};
d.cls = []() -> const ClassInfoBase* { return &S::staticClassInfo(); };
return d;
}  // namespace tl
}
;

}  // namespace tl

/// Declares the reflection of a component class; define `void T::describe(tl::ClassInfo<T>& c)`.
#define TL_COMPONENT(T)                                                       \
  public:                                                                     \
    static const ::tl::ClassInfo<T>& staticClassInfo() {                      \
        static const ::tl::ClassInfo<T> info = ::tl::ClassInfo<T>::build(#T); \
        return info;                                                          \
    }                                                                         \
    const ::tl::ClassInfoBase& classInfo() const override {                   \
        return staticClassInfo();                                             \
    }                                                                         \
    static void describe(::tl::ClassInfo<T>& c)

/// Declares the reflection of a plain struct read from scene data (lists of records and such).
#define TL_STRUCT(T)                                                          \
  public:                                                                     \
    static const ::tl::ClassInfo<T>& staticClassInfo() {                      \
        static const ::tl::ClassInfo<T> info = ::tl::ClassInfo<T>::build(#T); \
        return info;                                                          \
    }                                                                         \
    static void describe(::tl::ClassInfo<T>& c)
