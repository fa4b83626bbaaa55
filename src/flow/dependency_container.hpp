#pragma once
// The dependency container of a launch and the module-wide resolver.
//
// Every launch builds a new Container, fills it with the service registrations and installs it as
// InjectSettings::resolver(); objects then take their services from it through Inject (see
// inject.hpp). Registrations are factories, run when the service is first resolved:
//
//   container.registerService<Logger>([](Resolver&) { return makeEventLogger(); })
//       .inObjectScope(ObjectScope::container);
//   container.registerService<QuoteRepositoryProtocol>([](Resolver& r) {
//     return std::make_shared<QuoteRepository>(r.resolve<Requestable>());
//   });
//
// Every type resolved through the container names itself as the program prints it, with a
// function next to the type that argument-dependent lookup finds:
//
//   constexpr std::string_view injectionName(const Logger*) { return "Logger"; }
//
// An optional service, std::optional<T>, resolves through its wrapped type T and is printed as
// "Optional<T>".
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace tivaro {

// How long a resolved instance is kept.
enum class ObjectScope {
  container,    // one instance per container, made on first resolution and kept with it
  transient,    // a new instance on every resolution
  objectGraph,  // one instance per top-level resolution, shared by the factories it runs
};

namespace inject_detail {

template <class T>
struct Unwrapped {
  using type = T;
  static constexpr bool isOptional = false;
};
template <class T>
struct Unwrapped<std::optional<T>> {
  using type = T;
  static constexpr bool isOptional = true;
};

}  // namespace inject_detail

// A type the container can resolve: it declares its printed name (see above).
template <class T>
concept Injectable = requires {
  { injectionName(static_cast<const typename inject_detail::Unwrapped<T>::type*>(nullptr)) }
      -> std::convertible_to<std::string_view>;
};

// The service type behind T: T itself, or the wrapped type of an optional.
template <class T>
using ServiceType = typename inject_detail::Unwrapped<T>::type;

template <class T>
inline constexpr bool isOptionalService = inject_detail::Unwrapped<T>::isOptional;

// The type's name as the program prints it: "Logger", "Optional<Logger>".
template <Injectable T>
std::string injectionTypeName() {
  const std::string name(injectionName(static_cast<const ServiceType<T>*>(nullptr)));
  if constexpr (isOptionalService<T>) {
    return "Optional<" + name + ">";
  } else {
    return name;
  }
}

// The resolving side of a container.
class Resolver {
 public:
  virtual ~Resolver() = default;

  // The instance registered for T under `name` (no name: the unnamed registration), made
  // according to its scope; null when nothing is registered. For std::optional<T> the wrapped
  // type is resolved.
  template <Injectable T>
  std::shared_ptr<ServiceType<T>> resolve(const std::optional<std::string>& name = std::nullopt) {
    return std::static_pointer_cast<ServiceType<T>>(
        resolveErased(std::type_index(typeid(ServiceType<T>)), name));
  }

 protected:
  virtual std::shared_ptr<void> resolveErased(std::type_index type,
                                              const std::optional<std::string>& name) = 0;
};

class Container final : public Resolver {
 public:
  using Factory = std::function<std::shared_ptr<void>(Resolver&)>;

  // One registration; its scope starts as the container's default.
  class Registration {
   public:
    Registration& inObjectScope(ObjectScope scope) {
      scope_ = scope;
      return *this;
    }
    ObjectScope objectScope() const { return scope_; }

   private:
    friend class Container;
    Registration(ObjectScope scope, Factory factory) : scope_(scope), factory_(std::move(factory)) {}
    ObjectScope scope_;
    Factory factory_;
    std::shared_ptr<void> instance_;  // container scope: the one instance, once made
  };

  // An empty container, without parent.
  explicit Container(ObjectScope defaultScope = ObjectScope::objectGraph);
  ~Container() override;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // Registers the factory for T under `name`, replacing an earlier registration of the same type
  // and name. The factory runs at resolution, with this container to resolve what it needs.
  template <Injectable T, class F>
    requires(!isOptionalService<T> && std::is_invocable_v<F&, Resolver&> &&
             std::is_convertible_v<std::invoke_result_t<F&, Resolver&>, std::shared_ptr<T>>)
  Registration& registerService(F factory, std::optional<std::string> name = std::nullopt) {
    return add(std::type_index(typeid(T)), std::move(name),
               [factory = std::move(factory)](Resolver& resolver) mutable -> std::shared_ptr<void> {
                 std::shared_ptr<T> made = factory(resolver);
                 return made;
               });
  }

  ObjectScope defaultScope() const { return defaultScope_; }

 protected:
  std::shared_ptr<void> resolveErased(std::type_index type,
                                      const std::optional<std::string>& name) override;

 private:
  using Key = std::pair<std::type_index, std::optional<std::string>>;
  Registration& add(std::type_index type, std::optional<std::string> name, Factory factory);

  ObjectScope defaultScope_;
  std::recursive_mutex mutex_;
  std::map<Key, std::unique_ptr<Registration>> registrations_;
  // Instances of object-graph registrations made during the current top-level resolution.
  std::map<Key, std::shared_ptr<void>> graphInstances_;
  int depth_ = 0;
};

// Holder of the module-wide resolver: absent until the first launch has built its container,
// replaced by each later launch. Safe to read from any thread.
class InjectSettings {
 public:
  static std::shared_ptr<Resolver> resolver();
  static void setResolver(std::shared_ptr<Resolver> resolver);
};

}  // namespace tivaro
