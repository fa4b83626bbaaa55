#include "model/quote.hpp"

#include "platform/number_format.hpp"

namespace tivaro {

std::string formatDecimal(double value, int fractionDigits) {
  platform::DecimalFormatter formatter;  // the current locale, read now
  formatter.minimumFractionDigits = fractionDigits;
  formatter.maximumFractionDigits = fractionDigits;
  formatter.usesGroupingSeparator = true;
  return formatter.format(value).value_or(std::string());
}

platform::JsonResult<DeliverySLA> DeliverySLA::decode(const platform::JsonReader& reader) {
  DeliverySLA sla;
  sla.id = reader.required<std::string>("id");
  sla.name = reader.required<std::string>("name");
  return reader.finish(std::move(sla));
}

void DeliverySLA::encode(platform::JsonWriter& writer) const {
  writer.put("id", id);
  writer.put("name", name);
}

platform::JsonResult<Disclosure> Disclosure::decode(const platform::JsonReader& reader) {
  Disclosure disclosure;
  disclosure.dummy = reader.required<std::string>("dummy");
  return reader.finish(std::move(disclosure));
}

void Disclosure::encode(platform::JsonWriter& writer) const { writer.put("dummy", dummy); }

std::string_view rawValue(QuoteType type) { return platform::jsonEnumText(type).value_or(std::string_view()); }

std::optional<QuoteType> quoteTypeFromRawValue(std::string_view text) {
  return platform::jsonEnumValue<QuoteType>(text);
}

}  // namespace tivaro
