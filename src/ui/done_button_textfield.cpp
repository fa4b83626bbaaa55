#include "ui/done_button_textfield.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "model/digits_to_amount_text.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/font_registry.hpp"
#include "services/connection_observer.hpp"
#include "ui/color_role.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr int kUnlimitedLength = 1000;
constexpr std::string_view kTwoCapitalsPattern = "^[A-Z]{2}$";

bool withinLimit(const std::string& text, long long limit) {
  return static_cast<long long>(characterCount(text)) <= limit;
}

std::string droppingLastCharacter(const std::string& text) {
  const std::size_t count = characterCount(text);
  return count == 0 ? text : characterPrefix(text, count - 1);
}

// The pieces between occurrences of `separator`, empty pieces left out.
std::vector<std::string> nonEmptyPieces(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t at = text.find(separator, start);
    const std::size_t end = at == std::string::npos ? text.size() : at;
    if (end > start) pieces.push_back(text.substr(start, end - start));
    if (at == std::string::npos) break;
    start = at + separator.size();
  }
  return pieces;
}

// Shows `shown` in the field, writes it to the binding and refuses the edit.
bool showInstead(PlatformTextField& field, const Binding<std::string>& binding, std::string shown) {
  field.setText(std::move(shown));
  binding.set(field.text());
  return false;
}

}  // namespace

DoneButtonTextfield::DoneButtonTextfield(Binding<std::string> text, std::optional<std::string> placeholder,
                                         KeyboardKind keyType, int maxLength, std::optional<std::string> regex,
                                         TextFieldType textFieldType, DecimalFormatter numberFormatter,
                                         const ConnectionObserver& connection)
    : text(std::move(text)),
      placeholder(std::move(placeholder)),
      keyType(keyType),
      maxLength(maxLength),
      regex(std::move(regex)),
      textFieldType(textFieldType),
      numberFormatter(std::move(numberFormatter)),
      connection(connection) {}

long long DoneButtonTextfield::effectiveLimit() const { return maxLength == 0 ? kUnlimitedLength : maxLength; }

Node DoneButtonTextfield::body() const {
  const DoneButtonTextfield config = *this;
  return ClassicTextField(
      [config](PlatformTextField& field) {
        field.keyboard = config.keyType;
        field.delegate = std::make_shared<Coordinator>(config);
        field.placeholder = config.placeholder.value_or("");
        if (FontRegistry::shared().isRegistered("SF Pro Text")) field.font = Font::named("SF Pro Text", 16);
        field.textColor = ViewColor(ColorRole::text);
        field.tintColor = ViewColor(ColorRole::text);
        field.autocorrection = false;
        field.returnKey = ReturnKey::done;
        // Without an action of its own the toolbar's button ends editing of this field.
        field.accessoryDone = PlatformTextField::AccessoryButton{localizedString("tvk_done_button"), nullptr};
      },
      [config](PlatformTextField& field) {
        // The bound text, cut to the limit: a prefilled value shows when the field is made, and a
        // change from outside (a clear icon, a rebuilt value) shows at the next render.
        const std::string bound = config.text.get();
        const long long limit = config.effectiveLimit();
        std::string shown =
            withinLimit(bound, limit) ? bound : characterPrefix(bound, static_cast<std::size_t>(std::max(limit, 0LL)));
        if (field.text() != shown) field.setText(std::move(shown));
        field.enabled = config.connection.isConnected().get();
      });
}

bool DoneButtonTextfield::Coordinator::shouldBeginEditing(PlatformTextField&) {
  return parent.connection.isConnected().get();
}

bool DoneButtonTextfield::Coordinator::shouldReturn(PlatformTextField& field) {
  field.resignFirstResponder();
  return true;
}

// The rules run in this order on purpose: the binding takes the new text first whenever it fits,
// and the paths that rewrite the field write it again with what is shown.
bool DoneButtonTextfield::Coordinator::shouldChangeCharacters(PlatformTextField& field, Utf16Range range,
                                                              const std::string& typed) {
  const std::string current = field.text();
  const std::string next = replacingUtf16Range(current, range, typed);
  field.autocorrection = false;
  const bool within = withinLimit(next, parent.effectiveLimit());
  if (within) parent.text.set(next);

  if (parent.textFieldType == TextFieldType::custom) {
    std::string separator = characterPrefix(parent.numberFormatter.currencyDecimalSeparator(), 1);
    if (separator.empty()) separator = ".";
    const auto pieces = nonEmptyPieces(next, separator);
    const bool tooManyDecimals =
        pieces.size() == 2 &&
        static_cast<long long>(characterCount(pieces[1])) > parent.numberFormatter.maximumFractionDigits;
    const bool secondSeparator = typed == separator && current.find(separator) != std::string::npos;
    if (tooManyDecimals || secondSeparator) return showInstead(field, parent.text, droppingLastCharacter(next));
  }

  if (parent.textFieldType == TextFieldType::currency && within) {
    return showInstead(field, parent.text, digitsToAmountText(next, parent.numberFormatter));
  }

  if (parent.regex && *parent.regex == kTwoCapitalsPattern) {
    if (within) return showInstead(field, parent.text, uppercased(next));
    return false;
  }

  return within;
}

}  // namespace tivaro
