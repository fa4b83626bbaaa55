/*
 * Implements the amount field: a shared Model holds the text, filters every write to it and runs
 * the wait that formats the text and reports it. Each render copies the view's current currency,
 * loading flag and callbacks into the model and binds the text input to it, so a keystroke goes
 * edit, then write, then filterInput, then restartDebounce. When the wait ends, or focus is lost,
 * formatAmountText rewrites the text and calls onFill. isRefreshing lets that one formatted write
 * pass the filter without restarting the wait.
 */
#include "forms/fields/tvk_currency_field.hpp"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/published.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/text/number_format.hpp"
#include "platform/text/regex.hpp"
#include "platform/text/text.hpp"
#include "ui/color_role.hpp"
#include "ui/flag_view.hpp"
#include "ui/font_registration.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Each edit cancels the wait and starts it again, so formatting only runs once the sender has
// paused this long.
constexpr Duration kDebounce{2.5};
// The text of a zero amount; typing replaces it.
constexpr std::string_view kZeroMarker = "-";

// Both fraction bounds are the currency's places, so with 2 places a value always shows exactly
// two fraction digits; without grouping, 1234 gets no thousands separator.
DecimalFormatter amountFormatter(std::int64_t decimalPlaces) {
  DecimalFormatter formatter;
  formatter.minimumFractionDigits = static_cast<int>(decimalPlaces);
  formatter.maximumFractionDigits = static_cast<int>(decimalPlaces);
  formatter.usesGroupingSeparator = false;
  return formatter;
}

// Lets parseDecimal and the pattern read "12,5" as "12.5"; this point form is also what onFill
// receives.
std::string withPoints(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return text;
}

// The text split at its separators, empty pieces dropped.
std::vector<std::string> decimalPieces(std::string_view text) {
  // For example "12." gives ["12"], ".5" gives ["5"], "1.2.3" gives ["1", "2", "3"] and "" gives
  // no pieces.
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == ',' || c == '.') {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      // Needed after the move, since a moved-from string is valid but its content is unspecified.
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

// Digits and separators only, and the digits a whole number within 64 bits: no sign, so only
// what can be quoted is reported.
bool isPlainAmount(std::string_view text) {
  // A sign or any other character fails at once, so the zero marker "-" is never reported; "12.5"
  // keeps the digits "125", which parse.
  std::string digits;
  for (char c : text) {
    if (c == '.' || c == ',') continue;
    if (c < '0' || c > '9') return false;
    digits += c;
  }
  return !digits.empty() && parseInteger(digits).has_value();
}

}  // namespace

// The field's own state: shared with its pending wait, which keeps it until it has run.
struct TVKCurrencyField::Model : std::enable_shared_from_this<Model> {
  Published<std::string> value;
  // Set just before formatting writes a new text: that write is not filtered again.
  bool isRefreshing = false;
  // The pending wait; cancelling it before each restart leaves at most one wait running.
  Cancellable userDebounce;
  // From the field's latest render.
  Currency currency;
  // Constant false until the first render supplies the view's binding.
  Binding<bool> isLoading = Binding<bool>::constant(false);
  std::function<void(const std::string&)> onFill;
  std::function<void(bool)> onFocus;
  std::function<void(bool)> onDebounceChange;
  // Null until a render sets it; the main scheduler is used then.
  Scheduler* scheduler = nullptr;

  // An edit of the sender's.
  void edit(std::string typed) {
    // While the text is the marker, the first "-" is removed from the new text, so typing 5 into
    // "-" gives "5" and not "-5" or "5-".
    if (value.get() == kZeroMarker && typed != kZeroMarker) {
      if (const auto at = typed.find(kZeroMarker); at != std::string::npos) typed.erase(at, kZeroMarker.size());
    }
    write(std::move(typed));
  }

  // Every change of the text, typed or written here, goes through the filter.
  void write(std::string text) {
    // Stored before filtering, so the text is shown even when the filter then writes a shorter one
    // over it.
    value.set(text);
    filterInput(text);
  }

  void filterInput(const std::string& text) {
    // The flag is used up by the single formatted write, so a formatted text is not cut or
    // refiltered and does not start another wait, which would format again and again.
    if (isRefreshing) {
      isRefreshing = false;
      return;
    }
    const bool hasSeparator = text.find_first_of(",.") != std::string::npos;
    // With 2 places, "12345678.99" has 11 characters and just fits; without a separator,
    // "123456789" is cut to "12345678".
    const std::size_t limit = hasSeparator ? static_cast<std::size_t>(currency.decimalPlaces) + 9 : 8;
    if (characterCount(text) > limit) {
      // The shortened text goes through the filter again, which starts the wait; the return keeps
      // this call from starting it a second time.
      write(characterPrefix(text, limit));
      return;
    }
    // Only one separator followed by too many decimals loses its last character: with 2 places,
    // "1.234" becomes "1.23".
    if (!isValidDecimal(text, currency.decimalPlaces) && hasTooManyDecimals(text, currency.decimalPlaces)) {
      write(characterPrefix(text, characterCount(text) - 1));
    }
    restartDebounce();
  }

  void restartDebounce() {
    userDebounce.cancel();
    // Called at every restart, so a caller sees true again on each edit.
    if (onDebounceChange) onDebounceChange(true);
    Scheduler* queue = scheduler ? scheduler : &mainScheduler();
    // The closure holds the model, which keeps it alive until the wait has run even if the view is
    // gone. When the delay ends, formatting is queued as a further task on the same queue.
    userDebounce = queue->schedule(kDebounce, [self = shared_from_this(), queue] {
      queue->schedule([self] { self->formatAmountText(); });
    });
  }

  void focusChanged(bool focused) {
    if (onFocus) onFocus(focused);
    // Gaining focus only forwards the event; losing it cancels the wait and formats at once.
    if (focused) return;
    userDebounce.cancel();
    formatAmountText();
  }

  void formatAmountText() {
    // Returns before onDebounceChange(false), so a run while loading leaves the text raw and calls
    // neither callback.
    if (isLoading.get()) return;
    const auto places = currency.decimalPlaces;
    // With 2 places the pattern is "[0-9]+[,.]?[0-9]{0,2}"; find searches for it anywhere in the
    // text, so it needs one digit but does not have to match the whole text.
    const auto pattern = Regex::compile("[0-9]+[,.]?[0-9]{0," + std::to_string(places) + "}", {.caseInsensitive = true});
    const std::string norm = withPoints(value.get());
    const auto number = parseDecimal(norm);
    if (number && pattern && pattern->find(norm)) {
      std::optional<std::string> formatted = amountFormatter(places).format(*number);
      // A text that starts with the separator, such as ".5", gets a leading "0" when the formatted
      // text does not start with a digit.
      if (norm.starts_with('.') && !(formatted && !formatted->empty() && (*formatted)[0] >= '0' && (*formatted)[0] <= '9')) {
        formatted = "0" + formatted.value_or("");
      }
      // When the locale's formatter gives nothing, the point form is shown as it is.
      std::string shown = formatted.value_or(norm);
      // Only a text that changes is written, so no later edit goes unfiltered.
      if (shown != value.get()) {
        isRefreshing = true;
        write(std::move(shown));
      }
      // Reports the point form of the typed text, not the formatted one: "12,5" reaches onFill as
      // "12.5", even when the shown text did not change.
      if (isPlainAmount(norm) && onFill) onFill(norm);
    }
    // Reached whenever the run is not loading, including when the text did not parse.
    if (onDebounceChange) onDebounceChange(false);
  }
};

std::string TVKCurrencyField::formatAmount(double value, std::int64_t decimalPlaces) {
  if (auto text = amountFormatter(decimalPlaces).format(value)) return *text;
  // Used when the locale's formatter returns nothing.
  return formatFixed(value, static_cast<int>(decimalPlaces));
}

std::string TVKCurrencyField::initialText(const Amount& amount) {
  // Converts minor units to major: a value of 1250 with 2 places gives 12.5, shown as 12.50.
  const double major = amount.value / std::pow(10.0, static_cast<double>(amount.currency.decimalPlaces));
  if (major == 0) return std::string(kZeroMarker);
  return formatAmount(major, amount.currency.decimalPlaces);
}

bool TVKCurrencyField::isValidDecimal(std::string_view text, std::int64_t decimalPlaces) {
  const auto pieces = decimalPieces(text);
  return pieces.size() == 1 ||
         (pieces.size() == 2 && characterCount(pieces[1]) <= static_cast<std::size_t>(decimalPlaces));
}

bool TVKCurrencyField::hasTooManyDecimals(std::string_view text, std::int64_t decimalPlaces) {
  const auto pieces = decimalPieces(text);
  // With 2 places, "1.234" is true, while "1.2.34" has three pieces and is false.
  return pieces.size() == 2 && characterCount(pieces[1]) > static_cast<std::size_t>(decimalPlaces);
}

TVKCurrencyField::TVKCurrencyField(Binding<bool> isLoading, const Amount& amount, std::string placeholder,
                                   Country country, std::function<void(const std::string&)> onFill,
                                   std::function<void(bool)> onFocus, std::function<void(bool)> onDebounceChange,
                                   std::string testId)
    : isLoading_(std::move(isLoading)),
      initialText_(initialText(amount)),
      placeholder_(std::move(placeholder)),
      currency_(amount.currency),
      country_(std::move(country)),
      onFill_(std::move(onFill)),
      onFocus_(std::move(onFocus)),
      onDebounceChange_(std::move(onDebounceChange)),
      testId_(std::move(testId)),
      model_(this, [text = initialText_] {
        auto model = std::make_shared<Model>();
        model->value.set(text);
        return model;
      }) {}

Node TVKCurrencyField::body() {
  // Each render hands over the current currency, loading binding, callbacks and scheduler, so a
  // wait that is still pending uses the latest ones.
  const auto& model = model_.get();
  model->currency = currency_;
  model->isLoading = isLoading_;
  model->onFill = onFill_;
  model->onFocus = onFocus_;
  model->onDebounceChange = onDebounceChange_;
  model->scheduler = environment().scheduler;
  // Lets the view follow changes to the model's text.
  watch(model->value);

  // Reads come from the model, and writes go through edit, so each keystroke is filtered. The
  // closure holds the model itself.
  Binding<std::string> text([model] { return model->value.get(); },
                            [model](const std::string& typed) { model->edit(typed); });
  Node input = TextField(std::move(text), "-")
                   .font(moduleFont("SFProText-Regular", 16))
                   .lineSpacing(6)
                   .foreground(ColorRole::text)
                   .keyboardType(KeyboardKind::decimalPad)
                   .frame({.height = 48})
                   .accessibilityIdentifier(testId_)
                   .focused(bind(isInputActive_))
                   .onFocusChange([model](bool focused) { model->focusChanged(focused); })
                   .keyboardDoneButton(localizedString("tvk_done_button"));

  Node box = HStack({.alignment = VAlign::center, .spacing = 4},
                    {
                        BodyText(currency_.symbol).foreground(ColorRole::text),
                        std::move(input),
                        Spacer(),
                        FlagView(FlagImage(country_.iso3Code), 16, 21).padding(Edge::trailing, 4),
                        BodyText(currency_.iso3Code).foreground(ColorRole::text),
                    })
                 .padding(Edge::horizontal, 16)
                 .overlay(RoundedRectangle(8, true).stroke(ColorRole::inputLine, {.width = 1}));
  return VStack({.alignment = HAlign::leading, .spacing = 8},
                {BodySmallText(placeholder_).foreground(ColorRole::textSecondary), std::move(box)});
}

}  // namespace tivaro
