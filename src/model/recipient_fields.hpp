#pragma once
// One field description of a server-driven form.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/options_set.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

struct RecipientFields {
  std::optional<std::string> fieldType;  // "TEXT", "PHONE_NUMBER", "DROPDOWN"...
  std::optional<std::vector<OptionsSet>> options;
  // A complete URL answering the choices; may name other fields as "{" + field id + "}". Kept as
  // the platform sent it: filling and requesting it safely is the caller's job.
  std::optional<std::string> optionsSource;
  std::optional<std::int64_t> minLength;
  std::optional<std::int64_t> maxLength;
  std::optional<std::string> regex;
  std::string fieldId;
  std::optional<std::string> name;
  std::optional<std::string> hintText;
  bool isRequired = false;
  std::optional<std::string> placeholderText;
  std::optional<std::string> visibility;  // "SHOW_AND_OPTIONAL", "HIDE_AND_OPTIONAL", "HIDE_AND_REQUIRED"
  std::optional<std::int64_t> sortOrder;
  std::optional<bool> isDependency;  // recomputed by FieldSets::displayedFieldSet()

  // "fieldId" and "isRequired" are required, the rest optional.
  static platform::JsonResult<RecipientFields> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  // All fourteen fields; absent and present values differ.
  friend bool operator==(const RecipientFields&, const RecipientFields&) = default;
};

}  // namespace tivaro

template <>
struct std::hash<tivaro::RecipientFields> {
  std::size_t operator()(const tivaro::RecipientFields& field) const noexcept;
};
