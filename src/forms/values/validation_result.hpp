#pragma once
// The outcome of checking a form value, shown under its field. `fail` carries the messages, already
// localised (normally exactly one); `none` means not checked yet, reset by an edit, or passed.
#include <string>
#include <utility>
#include <vector>

namespace tivaro {

class ValidationResult {
 public:
  enum class Kind { fail, none, success };

  ValidationResult() = default;  // none
  static ValidationResult none() { return {}; }
  static ValidationResult success() { return ValidationResult(Kind::success, {}); }
  static ValidationResult fail(std::vector<std::string> messages) {
    return ValidationResult(Kind::fail, std::move(messages));
  }

  Kind kind() const { return kind_; }
  bool isNone() const { return kind_ == Kind::none; }
  bool isFail() const { return kind_ == Kind::fail; }
  // Empty unless failed.
  const std::vector<std::string>& messages() const { return messages_; }
  // The message a field shows: the first one, or nothing.
  const std::string* firstMessage() const { return messages_.empty() ? nullptr : &messages_.front(); }

  // Same kind, and for `fail` the same messages in the same order.
  friend bool operator==(const ValidationResult&, const ValidationResult&) = default;

 private:
  ValidationResult(Kind kind, std::vector<std::string> messages) : kind_(kind), messages_(std::move(messages)) {}
  Kind kind_ = Kind::none;
  std::vector<std::string> messages_;
};

}  // namespace tivaro
