#pragma once
// Factories that choose a service implementation by identifier.
//   ArgList, Ctor<A...>, ClassEntry<T>   a creatable class: simple name, abstract flag, constructors
//   TypeRegistry<T>                      identifier -> class, in registration order
//   IFactory<T>                          Types, Get
//   FactoryBase<T>                       the registry and Get (create by identifier)
//   DefaultFactoryBase<T>                registration rule and GetService (the selection rule)
// Identifiers are lower-cased simple class names. Each service interface has an explicit list of
// its implementing classes, in declaration order, which its factory registers. Errors are
// standard exceptions with fixed messages and are never caught here:
//   std::invalid_argument("description")   Get without an identifier
//   std::out_of_range("id : " + id)        identifier not registered (lower-cased)
//   std::logic_error("type")               registered class that cannot be created
//   std::invalid_argument("duplicate key : " + id)   two classes with the same identifier
//   std::invalid_argument("no constructor of <Class> takes the given arguments")
#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/common/ServiceRef.h"
#include "framework/common/TypeNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace Velmora::Common::Api {

/// Constructor arguments: arbitrary values, each matched by its exact type.
using ArgList = std::vector<std::any>;

/// One constructor of a class, by parameter types.
template <class... A>
struct Ctor {};

/// A class implementing service interface T that a factory may register and create.
template <class T>
struct ClassEntry {
    /// Simple class name as declared.
    std::string name;
    /// Abstract classes are offered but never registered.
    bool isAbstract = false;
    /// Makes a new instance from constructor arguments; empty when the class cannot be created.
    std::function<ServiceRef<T>(const ArgList&)> create;

    /// The entry of class C with the given constructors (default: the one without arguments).
    /// A component class is created as a new scene object named after it, carrying the component.
    template <class C, class... Ctors>
    static ClassEntry of() {
        static_assert(std::is_base_of_v<T, C>, "a registered class must implement the service interface");
        ClassEntry e;
        e.name = simpleClassName<C>();
        e.isAbstract = std::is_abstract_v<C>;
        if constexpr (!std::is_abstract_v<C>) {
            std::string name = e.name;
            e.create = [name](const ArgList& args) -> ServiceRef<T> {
                if constexpr (sizeof...(Ctors) == 0) {
                    if (auto r = tryCreate<C>(name, args, Ctor<>{})) return *r;
                } else {
                    std::optional<ServiceRef<T>> r;
                    ((r ? void() : void(r = tryCreate<C>(name, args, Ctors{}))), ...);
                    if (r) return *r;
                }
                throw std::invalid_argument("no constructor of " + name + " takes the given arguments");
            };
        }
        return e;
    }

  private:
    template <class C, class... A>
    static std::optional<ServiceRef<T>> tryCreate(const std::string& name, const ArgList& args, Ctor<A...>) {
        if (args.size() != sizeof...(A)) return std::nullopt;
        return tryCreateWith<C, A...>(name, args, std::index_sequence_for<A...>{});
    }
    template <class C, class... A, std::size_t... I>
    static std::optional<ServiceRef<T>> tryCreateWith(const std::string& name, const ArgList& args,
                                                      std::index_sequence<I...>) {
        if (!((args[I].type() == typeid(A)) && ...)) return std::nullopt;
        if constexpr (std::is_base_of_v<tl::Component, C>) {
            static_assert(sizeof...(A) == 0, "a component service is created without arguments");
            tl::SceneObject& obj = tl::engine().createObject(name);
            return ServiceRef<T>::watching(obj.addComponent<C>());
        } else {
            return ServiceRef<T>(std::make_shared<C>(std::any_cast<A>(args[I])...));
        }
    }
};

/// Identifier -> class, enumerated in registration order.
template <class T>
class TypeRegistry {
  public:
    using Entry = std::pair<std::string, ClassEntry<T>>;

    /// Number of registered classes.
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    /// The class registered under `id` (exact key), or null.
    const ClassEntry<T>* find(std::string_view id) const {
        for (const Entry& e : entries_)
            if (e.first == id) return &e.second;
        return nullptr;
    }
    bool contains(std::string_view id) const { return find(id) != nullptr; }
    /// Identifiers in registration order.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const Entry& e : entries_) out.push_back(e.first);
        return out;
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    /// Adds an entry; throws std::invalid_argument("duplicate key : " + id) when `id` is taken.
    void add(std::string id, ClassEntry<T> entry) {
        if (contains(id)) throw std::invalid_argument("duplicate key : " + id);
        entries_.emplace_back(std::move(id), std::move(entry));
    }
    void clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
};

/// A factory of implementations of service interface T.
template <class T>
class IFactory {
  public:
    virtual ~IFactory() = default;
    /// The registry: identifier -> class, in registration order.
    virtual const TypeRegistry<T>& Types() const = 0;
    /// A new instance of the class registered under `description` (lower-cased), made with
    /// `objects` as constructor arguments; none when creation gives nothing.
    virtual ServiceRef<T> Get(const std::optional<std::string>& description, const ArgList& objects) = 0;
};

}  // namespace Velmora::Common::Api

namespace Velmora::Common::Impl {

using Api::ArgList;
using Api::ClassEntry;
using Api::ServiceRef;
using Api::TypeRegistry;

/// The registry and creation by identifier. A derived class decides which offered classes qualify.
template <class T>
class FactoryBase : public Api::IFactory<T> {
  public:
    const TypeRegistry<T>& Types() const override { return _types; }

    ServiceRef<T> Get(const std::optional<std::string>& description, const ArgList& objects) override {
        if (!description) throw std::invalid_argument("description");
        const ClassEntry<T>& type = GetTypeToCreate(*description);
        if (!type.create) throw std::logic_error("type");
        return type.create(objects);
    }

    /// Offered every class of one code module; registers those that qualify.
    virtual void GetTypes(const std::vector<ClassEntry<T>>& typesInThisAssembly) = 0;

  protected:
    FactoryBase() = default;

    /// Builds the registry from the classes of every module, in order. Called by the constructor
    /// of the class that defines GetTypes, since a base constructor cannot reach an override.
    void LoadTypes(const std::vector<std::vector<ClassEntry<T>>>& modules) {
        _types.clear();
        for (const auto& module : modules) GetTypes(module);
    }

    /// The class registered under the lower-cased `id`; std::out_of_range("id : " + id) otherwise.
    const ClassEntry<T>& GetTypeToCreate(std::string_view id) const {
        std::string key = Api::toLowerInvariant(id);
        if (const ClassEntry<T>* e = _types.find(key)) return *e;
        throw std::out_of_range("id : " + key);
    }

    TypeRegistry<T> _types;
};

/// A factory that registers every non-abstract offered class and falls back to the service's
/// null implementation.
template <class T>
class DefaultFactoryBase : public FactoryBase<T> {
  public:
    /// The identifier that asks for the first real implementation.
    static constexpr std::string_view Default = "default";

    void GetTypes(const std::vector<ClassEntry<T>>& typesInThisAssembly) override {
        for (const ClassEntry<T>& type : typesInThisAssembly)
            if (!type.isAbstract) this->_types.add(Api::toLowerInvariant(type.name), type);
    }

    /// Identifier of this service's null implementation.
    virtual std::string GetNullIdentifier() const = 0;
    /// "default".
    virtual std::string GetDefaultIdentifier() const { return std::string(Default); }

    /// The selection rule: with two or more registered classes, "default" (or "") gives the first
    /// one that is not the null implementation and any other identifier gives the non-null class
    /// of that identifier, created with `parameters` (none counts as empty). Otherwise, or when
    /// nothing was taken or created, the null implementation, created without arguments.
    virtual ServiceRef<T> GetService(const std::string& description,
                                     const std::optional<ArgList>& parameters = std::nullopt) {
        const std::size_t count = this->_types.size();
        const std::string nullId = GetNullIdentifier();
        if (count >= 2) {
            const bool isDefault = description == GetDefaultIdentifier() || description.empty();
            const std::string wanted = Api::toLowerInvariant(description);
            std::optional<std::string> taken;
            for (const auto& [key, type] : this->_types) {
                if (key == nullId) continue;
                if (isDefault || key == wanted) {
                    taken = key;
                    break;
                }
            }
            if (taken) {
                ServiceRef<T> instance = this->Get(*taken, parameters.value_or(ArgList{}));
                if (instance) return instance;
            }
        }
        return this->Get(nullId, ArgList{});
    }

  protected:
    /// Builds the registry from one module's classes (this program is one module).
    explicit DefaultFactoryBase(const std::vector<ClassEntry<T>>& classes) { this->LoadTypes({classes}); }
};

}  // namespace Velmora::Common::Impl
