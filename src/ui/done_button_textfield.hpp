#pragma once
// A classic single-line text field with a "Done" keyboard toolbar, a length limit and three
// editing modes; the form's text and phone fields are built on it. Every edit goes through the
// coordinator's rules (the field's delegate), which write the bound text:
//
//   DoneButtonTextfield(bind(value), std::nullopt, platform::KeyboardKind::asciiCapable, field.maxLength,
//                       field.regex, DoneButtonTextfield::TextFieldType::plain, platform::DecimalFormatter{},
//                       ConnectionObserver::shared())
//       .body()
//       .accessibilityIdentifier(field.id)
//
// - The limit counts characters; `maxLength` 0 means 1000. An edit that would pass it is refused
//   whole (a paste is not cut to fit).
// - `currency`: the digits typed are minor units of the formatter's maximum fraction digits and
//   the field shows the formatted amount ("1" -> "0.01"); a value of 0 empties the field.
// - `custom`: free decimal entry with at most the formatter's maximum fraction digits and one
//   separator.
// - Only the pattern "^[A-Z]{2}$" acts while typing (upper-casing what is typed); any other
//   pattern is checked by the form's validation, not here.
// - Editing can begin only while the device is online; the field is enabled while online.
// The field and its coordinator are made once per place in the tree, and the coordinator keeps
// the configuration it was made with. On every render the field shows the bound text, a text
// over the limit cut to the limit (the binding keeps it whole).
#include <cstddef>
#include <optional>
#include <string>

#include "platform/text/number_format.hpp"
#include "platform/ui/binding.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/text_field.hpp"

namespace tivaro {

class ConnectionObserver;

struct DoneButtonTextfield {
  enum class TextFieldType { plain, currency, custom };
  class Coordinator;

  platform::Binding<std::string> text;
  std::optional<std::string> placeholder;  // none: an empty placeholder
  platform::KeyboardKind keyType = platform::KeyboardKind::standard;
  int maxLength = 0;  // characters; 0 means 1000
  std::optional<std::string> regex;
  TextFieldType textFieldType = TextFieldType::plain;
  platform::DecimalFormatter numberFormatter;  // used by `currency` and `custom`
  const ConnectionObserver& connection;        // read when editing would begin and at each render

  DoneButtonTextfield(platform::Binding<std::string> text, std::optional<std::string> placeholder,
                      platform::KeyboardKind keyType, int maxLength, std::optional<std::string> regex,
                      TextFieldType textFieldType, platform::DecimalFormatter numberFormatter,
                      const ConnectionObserver& connection);

  // The limit in force: `maxLength`, or 1000 when it is 0.
  long long effectiveLimit() const;

  platform::Node body() const;
  operator platform::Node() const { return body(); }  // NOLINT: placed like any node
};

// The field's delegate: decides every edit from the configuration copied when the field was made.
class DoneButtonTextfield::Coordinator final : public platform::TextFieldDelegate {
 public:
  explicit Coordinator(DoneButtonTextfield parent) : parent(std::move(parent)) {}

  DoneButtonTextfield parent;

  bool shouldBeginEditing(platform::PlatformTextField& field) override;
  bool shouldChangeCharacters(platform::PlatformTextField& field, platform::Utf16Range range,
                              const std::string& typed) override;
  bool shouldReturn(platform::PlatformTextField& field) override;
};

}  // namespace tivaro
