/*
 * Builds the phone input from a shared form value whose inner value holds the number and calling
 * code. The constructor works out the offered calling codes, the starting code for sizing, and
 * writes the first offered code into a value that has none. The rendering draws a code button
 * whose sheet replaces the form value on a pick, and a number box that writes typing through the
 * binding. The calling code in use and the inner value's address together key the number input.
 */
#include "forms/fields/phone_number_field.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "core/localization.hpp"
#include "forms/fields/dropdown_list.hpp"
#include "forms/fields/field_chrome.hpp"
#include "forms/fields/string_field.hpp"
#include "platform/text/text.hpp"
#include "ui/bottom_sheet.hpp"
#include "ui/color_role.hpp"
#include "ui/done_button_textfield.hpp"
#include "ui/flag_view.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

const std::vector<CountryCallingCode>& sortedCallingCodes() {
  // Built once on first call (a function-local static) and shared by every field that gets no list
  // of its own.
  static const std::vector<CountryCallingCode> codes = [] {
    auto all = decodeCountryCallingCodes("CountryCallingCodes");
    // The stable sort keeps resource order among equal names, so the dedupe below keeps the first
    // entry of each.
    std::stable_sort(all.begin(), all.end(),
                     [](const CountryCallingCode& a, const CountryCallingCode& b) { return a.name < b.name; });
    std::vector<CountryCallingCode> distinct;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (auto& code : all) {
      // An entry is dropped only when name, ISO3 code and calling code all match an earlier one.
      // "Kenya/KEN/254" twice keeps one, while "Kenya/KEN/255" stays as a separate entry.
      if (seen.insert({code.name, code.iso3Code, code.callingCode}).second) distinct.push_back(std::move(code));
    }
    return distinct;
  }();
  return codes;
}

std::vector<CountryCallingCode> callingCodesFor(const std::optional<Country>& country,
                                                std::vector<CountryCallingCode> codes) {
  if (!country) return codes;
  auto first = std::find_if(codes.begin(), codes.end(),
                            [&](const CountryCallingCode& code) { return code.iso3Code == country->iso3Code; });
  if (first == codes.end()) return codes;
  // The match is copied before erase_if, because erasing removes every entry with that ISO3 code,
  // the first one included. For example [A(USA), B(KEN 254), C(FRA), D(KEN 255)] with country KEN
  // gives [B, A, C]; D is gone.
  CountryCallingCode front = *first;
  std::erase_if(codes, [&](const CountryCallingCode& code) { return code.iso3Code == front.iso3Code; });
  codes.insert(codes.begin(), std::move(front));
  return codes;
}

PhoneNumberField::PhoneNumberField(Binding<std::shared_ptr<PhoneFieldValue>> field, std::optional<Country> country,
                                   Binding<bool> isLoading, std::function<void()> onTap,
                                   const ConnectionObserver& connection,
                                   std::optional<std::vector<CountryCallingCode>> callingCodes)
    : options_(callingCodesFor(country, callingCodes ? std::move(*callingCodes) : sortedCallingCodes())),
      field_(std::move(field)),
      isLoading_(std::move(isLoading)),
      onTap_(std::move(onTap)),
      connection_(connection),
      countryCodeValue_(this, country && !options_.empty() && options_.front().iso3Code == country->iso3Code
                                  ? options_.front().callingCode
                                  : std::string()) {
  const auto value = field_.get();
  watch(*value, *value->value());
  // The label text is computed once, when the field is built.
  placeholder_ = fieldTitle(value->fieldReadonlyData());
  // The write goes to the shared inner value, so the default code is visible to every holder of
  // it, including the wrapper that embeds this field.
  if (!value->value()->countryCallingCode() && !options_.empty()) {
    value->value()->setCountryCallingCode(options_.front());
  }
}

int PhoneNumberField::numberLimit() const {
  const auto maximum = field_.get()->fieldReadonlyData().maxLength().value_or(99);
  // Worked example: a maximum of 12 with code "254" gives 12 − 3 = 9. Without a maximum and with
  // code "1", the result is 98. A code longer than the maximum clamps to 1.
  const auto limit = maximum - static_cast<std::int64_t>(characterCount(countryCodeValue_.get()));
  // 0 would mean no limit to the input; the form check still decides what is valid.
  return static_cast<int>(std::clamp<std::int64_t>(limit, 1, 1000));
}

Node PhoneNumberField::body() {
  const auto value = field_.get();
  const auto inner = value->value();
  const auto& data = value->fieldReadonlyData();
  const auto& validation = value->validation();
  const auto& code = inner->countryCallingCode();
  const auto field = field_;

  // The calling-code button and its sheet.
  Node codeButton =
      HStack({.alignment = VAlign::center},
             {
                 FlagView(FlagImage(code ? std::optional(code->iso3Code) : std::nullopt), 15, 21),
                 BodyText("+ " + (code ? code->callingCode : std::string("1"))).foreground(ColorRole::text),
                 SystemImage("chevron.down").foreground(ColorRole::icon),
             })
          .padding(Edge::horizontal, 4)
          .padding(Edge::vertical, 8)
          .frame({.height = 48})
          .clip(ShapeSpec::roundedRectangle(8, true))
          .overlay(fieldOutline(validation))
          .background(ViewColor::clear(), {.ignoresSafeAreaEdges = Edge::all})
          .contentShape(ShapeSpec::rectangle())
          .accessibilityIdentifier(data.id() + "CountryCallingCode");
  // The closure holds copies of the binding, the option list and the state binding, so it keeps
  // working after this rendering is gone.
  auto sheetBody = [field, options = options_, id = data.id(),
                    countryCodeValue = bind(countryCodeValue_)](Binding<bool> showSheet) {
    auto pick = [field, countryCodeValue, showSheet](const CountryCallingCode& picked) {
      const auto current = field.get();
      // The inner value is shared, so writing the code there first carries it into the new form
      // value built on the next line.
      current->value()->setCountryCallingCode(picked);
      // A new form value over the same phone: no message, enabled.
      field.set(std::make_shared<PhoneFieldValue>(current->field(), false, current->value()));
      // Updating the code in use changes the input's key and numberLimit, so the number input is
      // recreated with the new limit.
      countryCodeValue.set(picked.callingCode);
      // Toggling closes the sheet that is open while picking.
      showSheet.set(!showSheet.get());
    };
    return Embed<DropdownList<CountryCallingCode>>(Binding<bool>::constant(false), id,
                                                   localizedString("tvk_select_country_calling_code_title"), options,
                                                   options, std::move(pick));
  };
  Node codePicker = Embed<BottomSheetModalView>(std::move(codeButton), nullptr, std::nullopt, std::move(sheetBody), false,
                                                std::nullopt, nullptr, RoundedRadius::normal);

  // The number box. Typing writes the phone back through the form value, whose rule clears the
  // message of an edited phone.
  Binding<std::string> number([field] { return field.get()->value()->phoneNumber(); },
                              [field](const std::string& typed) {
                                // The getter and setter read the binding afresh each time, so
                                // after a pick they act on the new form value.
                                const auto current = field.get();
                                current->value()->setPhoneNumber(typed);
                                // setValue runs the form value's change rule; writing the binding
                                // afterwards announces the change to the owner.
                                current->setValue(current->value());
                                field.set(current);
                              });
  // Clearing writes an empty number into the inner value and republishes the form value without
  // calling setValue.
  auto clear = [field] {
    const auto current = field.get();
    current->value()->setPhoneNumber(std::string());
    field.set(current);
  };
  // Keyed as calling code plus the inner value's address: a new inner value or a new code gives a
  // fresh input.
  Node input = DoneButtonTextfield(number, std::string(), KeyboardKind::phonePad, numberLimit(), std::nullopt,
                                   DoneButtonTextfield::TextFieldType::plain, DecimalFormatter{}, connection_)
                   .body()
                   .identity(countryCodeValue_.get() + "/" + std::to_string(inputKey(inner.get())))
                   .accessibilityIdentifier(data.id())
                   .disabled(value->disabled() || isLoading_.get())
                   .frame({.height = 16})
                   .autocorrectionDisabled()
                   .focused(bind(isFocused_))
                   .onFocusChange([onTap = onTap_](bool focused) {
                     // onTap fires only when focus is gained, not when it is lost.
                     if (focused && onTap) onTap();
                   });
  Node numberBox = HStack({.alignment = VAlign::center},
                          {std::move(input), Spacer(), clearIcon(inner->phoneNumber().empty(), std::move(clear))})
                       .padding(Edge::horizontal, 12)
                       .padding(Edge::vertical, 8)
                       .frame({.height = 48, .maxWidth = infinity})
                       .clip(ShapeSpec::roundedRectangle(8, true))
                       .overlay(fieldOutline(validation, 0.5));

  // The label above stays `textSecondary` whatever the validation, unlike fieldLabel, and the
  // error line uses BodySmallText.
  return VStack({.alignment = HAlign::leading, .spacing = 4},
                {
                    BodyText(placeholder_).foreground(ColorRole::textSecondary),
                    HStack({.alignment = VAlign::center}, {std::move(codePicker), std::move(numberBox)}),
                    fieldErrorLine(validation, BodySmallText),
                })
      .padding(Edge::bottom, 24);
}

}  // namespace tivaro
