#pragma once
// The outcome of a single-result operation: a value or a failure E (T and E may be the same type).
// Completion<E> is what a publisher's subscriber sees at the end: finished, or the failure.
#include <optional>
#include <utility>
#include <variant>

namespace tivaro::platform {

template <class T, class E>
class Result {
 public:
  static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
  static Result failure(E error) { return Result(std::in_place_index<1>, std::move(error)); }

  bool hasValue() const noexcept { return outcome_.index() == 0; }

  T& value() & { return std::get<0>(outcome_); }
  const T& value() const& { return std::get<0>(outcome_); }
  T&& value() && { return std::get<0>(std::move(outcome_)); }
  E& error() & { return std::get<1>(outcome_); }
  const E& error() const& { return std::get<1>(outcome_); }
  E&& error() && { return std::get<1>(std::move(outcome_)); }

 private:
  template <std::size_t I, class V>
  Result(std::in_place_index_t<I> index, V&& v) : outcome_(index, std::forward<V>(v)) {}
  std::variant<T, E> outcome_;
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
