#pragma once
// A value or an error, for operations that report failures to their caller instead of throwing
// (GCC 12 has no std::expected). Completion<E> is what a publisher's subscriber sees at the end:
// finished, or the failure.
#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tivaro::platform {

// Wraps an error explicitly; needed only where the value type could be built from the error type.
template <class E>
struct Failure {
  E error;
};

template <class E>
Failure<std::decay_t<E>> failure(E&& error) {
  return {std::forward<E>(error)};
}

template <class T, class E>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  // Implicit from either side when the two types differ; with equal types use success()/failure().
  Result(const T& value) requires(!std::is_same_v<T, E>) : state_(std::in_place_index<0>, value) {}
  Result(T&& value) requires(!std::is_same_v<T, E>) : state_(std::in_place_index<0>, std::move(value)) {}
  // Templates only so that, with equal types, they never share a signature with the value
  // constructors (a clash some compilers reject before looking at the constraints).
  template <class U = E>
  Result(const std::type_identity_t<U>& error) requires(!std::is_same_v<U, T>)
      : state_(std::in_place_index<1>, error) {}
  template <class U = E>
  Result(std::type_identity_t<U>&& error) requires(!std::is_same_v<U, T>)
      : state_(std::in_place_index<1>, std::move(error)) {}
  Result(Failure<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

  static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
  static Result failure(E error) { return Result(std::in_place_index<1>, std::move(error)); }

  bool hasValue() const { return state_.index() == 0; }
  explicit operator bool() const { return hasValue(); }

  T& value() & { return checkedValue(); }
  const T& value() const& { return const_cast<Result*>(this)->checkedValue(); }
  T&& value() && { return std::move(checkedValue()); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return checkedError(); }
  const E& error() const& { return const_cast<Result*>(this)->checkedError(); }
  E&& error() && { return std::move(checkedError()); }

  template <class U>
  T valueOr(U&& fallback) const& {
    return hasValue() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  T valueOr(U&& fallback) && {
    return hasValue() ? std::move(std::get<0>(state_)) : static_cast<T>(std::forward<U>(fallback));
  }

  // Transforms the value; an error passes through unchanged.
  template <class F>
  auto map(F&& f) const& -> Result<std::invoke_result_t<F, const T&>, E> {
    if (hasValue()) return std::forward<F>(f)(std::get<0>(state_));
    return std::get<1>(state_);
  }
  template <class F>
  auto map(F&& f) && -> Result<std::invoke_result_t<F, T&&>, E> {
    if (hasValue()) return std::forward<F>(f)(std::move(std::get<0>(state_)));
    return std::move(std::get<1>(state_));
  }

  // Chains an operation that may itself fail.
  template <class F>
  auto andThen(F&& f) const& -> std::invoke_result_t<F, const T&> {
    if (hasValue()) return std::forward<F>(f)(std::get<0>(state_));
    return std::get<1>(state_);
  }
  template <class F>
  auto andThen(F&& f) && -> std::invoke_result_t<F, T&&> {
    if (hasValue()) return std::forward<F>(f)(std::move(std::get<0>(state_)));
    return std::move(std::get<1>(state_));
  }

 private:
  template <std::size_t I, class V>
  Result(std::in_place_index_t<I> index, V&& v) : state_(index, std::forward<V>(v)) {}

  // Reading the wrong side is a programming fault: it asserts in debug builds and throws
  // std::bad_variant_access otherwise, never reads garbage.
  T& checkedValue() {
    assert(hasValue() && "Result::value() on an error");
    return std::get<0>(state_);
  }
  E& checkedError() {
    assert(!hasValue() && "Result::error() on a value");
    return std::get<1>(state_);
  }

  std::variant<T, E> state_;
};

template <class E>
class Completion {
 public:
  static Completion finished() { return Completion(); }
  static Completion failure(E error) {
    Completion c;
    c.error_.emplace(std::move(error));
    return c;
  }

  bool isFinished() const noexcept { return !error_.has_value(); }
  bool isFailure() const noexcept { return error_.has_value(); }
  // Only for a failure.
  const E& error() const { return *error_; }

 private:
  std::optional<E> error_;
};

}  // namespace tivaro::platform
