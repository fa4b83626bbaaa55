// What the sender types into forms: amounts (the amount field's checks and formatting, digits read
// as minor units, the amount sent in a quote or transfer request), numbers in general, phone
// numbers with their calling code and bounds, and text fields validated against the length bounds
// and the pattern the platform's field description gives (taken from the input here too).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/form_factory.hpp"
#include "forms/form_helper.hpp"
#include "forms/fields/tvk_currency_field.hpp"
#include "forms/values/country_calling_code_value.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "fuzz_check.hpp"
#include "model/digits_to_amount_text.hpp"
#include "platform/text/number_format.hpp"
#include "services/create_transfer_use_case.hpp"
#include "services/quote_use_cases.hpp"
#include "ui/link_aware_text.hpp"

using namespace tivaro;

namespace {

constexpr const char* kLocales[] = {"en_US", "es_MX", "de_DE", "ar_EG", "hi_IN", "fr_CH"};

void amounts(FuzzedDataProvider& input, const std::string& typed) {
  platform::DecimalFormatter formatter;
  formatter.locale = kLocales[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kLocales) - 1)];
  formatter.minimumFractionDigits = input.ConsumeIntegralInRange(-2, 20);
  formatter.maximumFractionDigits = input.ConsumeIntegralInRange(-2, 20);
  formatter.usesGroupingSeparator = input.ConsumeBool();
  (void)digitsToAmountText(typed, formatter);

  const auto places = input.ConsumeIntegralInRange<std::int64_t>(-3, 20);
  if (TVKCurrencyField::hasTooManyDecimals(typed, places)) FUZZ_CHECK(!TVKCurrencyField::isValidDecimal(typed, places));
  (void)minorUnitsOfAmountText(typed, places);

  Corridor corridor;
  corridor.sourceCurrency.push_back(Currency{"US Dollar", "USD", "$", places});
  (void)quoteAmount(typed, corridor, Quote::QuoteType::sendAmount);
  (void)quoteAmount(typed, corridor, Quote::QuoteType::receiveAmount);  // no destination currency

  if (const auto value = platform::parseDecimal(typed)) {
    FUZZ_CHECK(std::isfinite(*value));
    FUZZ_CHECK(platform::parseDecimal(platform::shortestDecimalText(*value)) == *value);
    (void)TVKCurrencyField::formatAmount(*value, places);
    (void)formatter.formatOrFixed(*value);
  }
  if (const auto integer = platform::parseInteger(typed)) {
    FUZZ_CHECK(platform::parseInteger(std::to_string(*integer)) == *integer);
  }
}

// One text field and one phone field as the platform describes them, filled and validated as the
// sender's continue does.
void form(FuzzedDataProvider& input, const std::string& typed) {
  RecipientFields text;
  text.fieldType = "TEXT";
  text.fieldId = "ACCOUNT_NUMBER";
  text.isRequired = true;
  text.minLength = input.ConsumeIntegralInRange<std::int64_t>(-1, 40);
  if (input.ConsumeBool()) text.maxLength = input.ConsumeIntegralInRange<std::int64_t>(-1, 200);
  text.regex = input.ConsumeRandomLengthString(64);

  RecipientFields phone;
  phone.fieldType = "PHONE_NUMBER";
  phone.fieldId = "PHONE";
  phone.isRequired = true;
  phone.minLength = input.ConsumeIntegral<std::int64_t>();
  phone.maxLength = input.ConsumeIntegral<std::int64_t>();

  FormValues values;
  Misc::appendFormValue(0, text, std::string("Account"), values, std::nullopt);
  Misc::appendFormValue(1, phone, std::string("Account"), values, std::nullopt);
  FUZZ_CHECK(values.size() == 2);
  auto& field = static_cast<StringValue&>(*values[0]);
  field.setValue(typed);
  auto& number = static_cast<FieldValue<CountryCallingCodeValue>&>(*values[1]);
  number.value()->setCountryCallingCode(CountryCallingCode{"México", "MEX", input.ConsumeRandomLengthString(8)});
  number.value()->setPhoneNumber(input.ConsumeRemainingBytesAsString());
  const bool valid = validateFormFields(values);
  FUZZ_CHECK(valid == (!field.validation().isFail() && !number.validation().isFail()));
  (void)telephoneUrl(number.value()->phoneNumber());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string typed = input.ConsumeRandomLengthString(256);
  amounts(input, typed);
  form(input, typed);
  return 0;
}
