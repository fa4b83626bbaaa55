#pragma once
// Inject and InjectStateObject: a member that takes its service from the launch's container when
// its owner is constructed, and keeps it (an object built during one launch keeps that launch's
// services):
//
//   class QuoteRepository {
//     Inject<Requestable> request_;                                  // fatal when unregistered
//     Inject<std::optional<FetchRecipientAccountFieldsUseCase>> f_;  // null when unregistered
//   };
//
// Resolution without an installed resolver stops the process with "Make sure
// InjectSettings.resolver is set!"; a non-optional service that is not registered stops it with
// "Could not resolve non-optional " followed by the type's name.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "flow/dependency_container.hpp"

namespace tivaro {

namespace inject_detail {

[[noreturn]] void stopWithoutResolver();
[[noreturn]] void stopUnresolved(const std::string& typeName);

template <Injectable T>
std::shared_ptr<ServiceType<T>> resolveOrStop(const std::optional<std::string>& name,
                                              std::shared_ptr<Resolver> resolver) {
  if (!resolver) resolver = InjectSettings::resolver();
  if (!resolver) stopWithoutResolver();
  auto value = resolver->template resolve<T>(name);
  if constexpr (!isOptionalService<T>) {
    if (!value) stopUnresolved(injectionTypeName<T>());
  }
  return value;
}

}  // namespace inject_detail

template <Injectable T>
class Inject {
 public:
  using Service = ServiceType<T>;

  // Resolves from InjectSettings::resolver() without a name (what the module always does).
  Inject() : value_(inject_detail::resolveOrStop<T>(std::nullopt, nullptr)) {}
  // Resolves the named registration from `resolver`, or from InjectSettings::resolver() when
  // none is given.
  explicit Inject(std::optional<std::string> name, std::shared_ptr<Resolver> resolver = nullptr)
      : value_(inject_detail::resolveOrStop<T>(name, std::move(resolver))) {}

  // Never null for a non-optional T.
  const std::shared_ptr<Service>& wrappedValue() const { return value_; }
  Service* operator->() const { return value_.get(); }
  Service& operator*() const { return *value_; }

 private:
  std::shared_ptr<Service> value_;
};

// The same for an observable object a view keeps for its whole life (router, flow state); main
// thread only. The view watches the object's published values to draw again when they change.
template <Injectable T>
class InjectStateObject {
 public:
  using Service = ServiceType<T>;

  InjectStateObject() : service_(inject_detail::resolveOrStop<T>(std::nullopt, nullptr)) {}
  explicit InjectStateObject(std::optional<std::string> name, std::shared_ptr<Resolver> resolver = nullptr)
      : service_(inject_detail::resolveOrStop<T>(name, std::move(resolver))) {}

  const std::shared_ptr<Service>& service() const { return service_; }
  const std::shared_ptr<Service>& wrappedValue() const { return service_; }
  Service* operator->() const { return service_.get(); }
  Service& operator*() const { return *service_; }

 private:
  std::shared_ptr<Service> service_;
};

}  // namespace tivaro
