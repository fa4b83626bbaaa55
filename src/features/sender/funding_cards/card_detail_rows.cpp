/*
 * Turns a saved card's field list into label and value rows. Only the holder name and the card
 * number are kept, ordered by id. The number is shown as the optional brand, "* " and its last
 * four characters. `CardDetailRowsView` then draws each pair as a two-sided row.
 */
#include "features/sender/funding_cards/card_detail_rows.hpp"

#include <algorithm>
#include <string>

#include "forms/form_factory.hpp"
#include "platform/text/text.hpp"
#include "ui/color_role.hpp"
#include "ui/horizontal_rows.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr std::string_view kHolderName = "CARD_HOLDER_NAME";
constexpr std::string_view kCardNumber = "PAYMENT_ACCOUNT_NUMBER";

// The number's display text is already masked ("* 1234"); its last four characters come from
// the value it masks, so a short number reads "* 12" rather than "* * 12".
std::string cardNumberValue(const AdditionalField& number, const std::vector<AdditionalField>& fields) {
  const std::string* text = number.value.text();
  // Takes the field's raw text when present, else its display text. For example "4111111111111234"
  // gives "* 1234", while a two-character value gives "* 12".
  std::string value = "* " + characterSuffix(text != nullptr ? *text : Misc::fieldDisplayText(number), 4);
  if (const AdditionalField* brand = findField(fields, "CARD_BRAND")) {
    // With a brand field, its display text and a space go in front, for example "Visa * 1234".
    value = Misc::fieldDisplayText(*brand) + " " + value;
  }
  return value;
}

}  // namespace

std::vector<LabelValuePair> cardDetailRows(const std::vector<AdditionalField>& fields) {
  std::vector<const AdditionalField*> shown;
  for (const auto& field : fields) {
    // These pointers point into `fields` and are used only within this call.
    if (field.id == kHolderName || field.id == kCardNumber) shown.push_back(&field);
  }
  // "CARD_HOLDER_NAME" sorts before "PAYMENT_ACCOUNT_NUMBER", so the holder always comes first; a
  // stable sort keeps repeated ids in their input order.
  std::stable_sort(shown.begin(), shown.end(), [](const AdditionalField* a, const AdditionalField* b) { return a->id < b->id; });

  std::vector<LabelValuePair> rows;
  rows.reserve(shown.size());
  for (const AdditionalField* field : shown) {
    rows.push_back({field->label(),
                    field->id == kCardNumber ? cardNumberValue(*field, fields) : Misc::fieldDisplayText(*field)});
  }
  return rows;
}

Node CardDetailRowsView(const std::vector<LabelValuePair>& rows) {
  // Each row is identified by its whole pair, so two identical rows share one identity.
  return ForEach(
      rows, [](const LabelValuePair& row) { return row; },
      [](const LabelValuePair& row) {
        return HorizontalGridView(BodyText(row.label).foreground(ColorRole::textSecondary),
                                  BodyText(row.value).multilineTextAlignment(TextAlignment::trailing).foreground(ColorRole::text))
            .padding(Edge::vertical, spacing4);
      });
}

}  // namespace tivaro
