/*
 * Builds the JSON field schemas for a corridor from seed data. SchemaField holds one field's JSON
 * with defaults and chainable setters. fieldSet numbers a list of fields by position and wraps
 * them with a set id and name. The three schema functions choose fields by destination country and
 * transfer method. Each dropdown carries either inline options or an options-source URL built from
 * baseUrl and kOptionsPath. schemaInLanguage then walks any finished schema and replaces English
 * "name" values with Spanish ones.
 */
#include "sandbox/field_schemas.hpp"

#include <map>
#include <string>
#include <utility>

#include "sandbox/platform.hpp"

namespace tivaro::sandbox {
namespace {

// Turns seed options into the id/name pairs a dropdown's "options" list carries. An empty input
// gives an empty array, not null.
Json optionsJson(const std::vector<SeedOption>& options) {
  Json out = Json::array();
  for (const auto& option : options) out.push_back({{"id", option.id}, {"name", option.name}});
  return out;
}

// One field description, required and shown unless told otherwise.
class SchemaField {
 public:
  // Required fields also start with visibility SHOW_AND_OPTIONAL, the same default optional()
  // writes. Every setter returns *this, so calls chain on the temporary.
  SchemaField(std::string fieldId, std::string name, std::string fieldType = "TEXT")
      : json_({{"fieldId", std::move(fieldId)},
                {"name", std::move(name)},
                {"fieldType", std::move(fieldType)},
                {"isRequired", true},
                {"visibility", "SHOW_AND_OPTIONAL"},
                {"isDependency", false}}) {}

  // Clears isRequired and may set another visibility, as the address line does with
  // HIDE_AND_OPTIONAL.
  SchemaField& optional(std::string visibility = "SHOW_AND_OPTIONAL") {
    json_["isRequired"] = false;
    json_["visibility"] = std::move(visibility);
    return *this;
  }
  // Used where requiredness depends on input. For example, the contact set's phone number is
  // required only when the method is MOBILE_WALLET.
  SchemaField& required(bool isRequired) {
    json_["isRequired"] = isRequired;
    return *this;
  }
  // A minLength of 0 or less is left out of the JSON, so length(0, 40) writes only maxLength 40.
  // maxLength is always written.
  SchemaField& length(int minLength, int maxLength) {
    if (minLength > 0) json_["minLength"] = minLength;
    json_["maxLength"] = maxLength;
    return *this;
  }
  SchemaField& regex(std::string pattern) {
    json_["regex"] = std::move(pattern);
    return *this;
  }
  SchemaField& placeholder(std::string text) {
    json_["placeholderText"] = std::move(text);
    return *this;
  }
  SchemaField& options(const std::vector<SeedOption>& options) {
    json_["options"] = optionsJson(options);
    return *this;
  }
  SchemaField& source(std::string url) {
    json_["optionsSource"] = std::move(url);
    return *this;
  }

  // sortOrder is not stored in the field. It is added to a copy, so the same field can sit at
  // different positions in different sets.
  Json json(int sortOrder) const {
    Json out = json_;
    out["sortOrder"] = sortOrder;
    return out;
  }

 private:
  Json json_;
};

// Positions start at 0, so the vector's order is the order shown. For three fields, sortOrder runs
// 0, 1, 2.
Json fieldSet(std::string id, std::string name, const std::vector<SchemaField>& fields) {
  Json out = Json::array();
  int order = 0;
  for (const auto& field : fields) out.push_back(field.json(order++));
  return {{"fieldSetId", std::move(id)}, {"fieldSetName", std::move(name)}, {"fields", std::move(out)}};
}

// Only these three destinations add a SECOND_LAST_NAME field to the personal details.
bool usesSecondLastName(std::string_view country) { return country == "MEX" || country == "GTM" || country == "COL"; }

// One destination's rules for the account number. hasAccountType decides whether an account-type
// dropdown follows it.
struct BankAccountRule {
  std::string label;
  std::string regex;
  int minLength;
  int maxLength;
  bool hasAccountType;
};

// MEX uses an 18-digit CLABE with no account type. Any country not listed falls to 9 to 18 digits
// with an account type. "PHL", for example, allows 10 to 16 digits.
BankAccountRule bankAccountRule(std::string_view country) {
  if (country == "MEX") return {"CLABE", "^[0-9]{18}$", 18, 18, false};
  if (country == "GTM") return {"Bank account number", "^[0-9]{10,20}$", 10, 20, true};
  if (country == "COL") return {"Bank account number", "^[0-9]{6,20}$", 6, 20, true};
  if (country == "PHL") return {"Bank account number", "^[0-9]{10,16}$", 10, 16, true};
  return {"Bank account number", "^[0-9]{9,18}$", 9, 18, true};
}

}  // namespace

Json recipientFieldsSchema(const SeedData& data, std::string_view country, std::string_view method) {
  std::vector<SchemaField> personal = {
      SchemaField("FIRST_NAME", "First name").length(1, 40),
      SchemaField("MIDDLE_NAME", "Middle name").optional().length(0, 40),
      SchemaField("LAST_NAME", "Last name").length(1, 40),
      // Shown, but of a kind the module's forms do not offer.
      SchemaField("DATE_OF_BIRTH", "Date of birth", "DATE").optional(),
  };
  // Appended after DATE_OF_BIRTH, so for MEX, GTM and COL it gets sortOrder 4.
  if (usesSecondLastName(country)) personal.push_back(SchemaField("SECOND_LAST_NAME", "Second last name").optional().length(0, 40));
  std::vector<SeedOption> countryOption;
  // An unknown country leaves countryOption empty. ADDRESS_COUNTRY is then still required but
  // offers no choice.
  if (const auto* found = findCountry(data, country)) countryOption.push_back({found->iso3Code, found->name});
  const std::vector<SchemaField> contact = {
      SchemaField("PHONE_NUMBER", "Phone number", "PHONE_NUMBER").required(method == "MOBILE_WALLET").length(7, 15),
      SchemaField("ADDRESS_LINE_1", "Address").optional("HIDE_AND_OPTIONAL").length(0, 80),
      SchemaField("ADDRESS_CITY", "City").optional().length(0, 40),
      SchemaField("ADDRESS_COUNTRY", "Country", "DROPDOWN").options(countryOption),
  };
  return {{"fieldSets", Json::array({fieldSet("PERSONAL_DETAILS", "Personal details", personal),
                                     fieldSet("CONTACT_DETAILS", "Contact details", contact)})}};
}

Json recipientAccountFieldsSchema(const SeedData& data, std::string_view country, std::string_view method,
                                  const std::string& baseUrl) {
  Json sets = Json::array();
  // Any method other than the three handled here gives an empty fieldSets list rather than an
  // error.
  if (method == "BANK_ACCOUNT") {
    const auto rule = bankAccountRule(country);
    // The bank list is not inline: its source URL carries the destination. For "COL", the URL ends
    // in "banks?dstCountryIso3Code=COL".
    std::vector<SchemaField> fields = {
        SchemaField("BANK", "Bank", "DROPDOWN").source(baseUrl + kOptionsPath + "banks?dstCountryIso3Code=" + std::string(country)),
        SchemaField("BANK_ACCOUNT_NUMBER", rule.label).length(rule.minLength, rule.maxLength).regex(rule.regex),
    };
    if (rule.hasAccountType) {
      fields.push_back(SchemaField("BANK_ACCOUNT_TYPE", "Account type", "DROPDOWN").options({{"C", "Checking"}, {"P", "Savings"}}));
    }
    // IND also asks for an 11-character IFSC: four capital letters, a zero, then six letters or
    // digits.
    if (country == "IND") {
      fields.push_back(SchemaField("IFSC", "IFSC").length(11, 11).regex("^[A-Z]{4}0[A-Z0-9]{6}$").placeholder("HDFC0001234"));
    }
    sets.push_back(fieldSet("BANK_ACCOUNT_DETAILS", "Bank account", fields));
  } else if (method == "MOBILE_WALLET") {
    // Wallet providers come inline from the seed data. The phone number here is always required,
    // unlike the contact set's one.
    sets.push_back(fieldSet("MOBILE_WALLET_DETAILS", "Mobile wallet",
                            {SchemaField("MOBILE_WALLET_PROVIDER", "Wallet provider", "DROPDOWN").options(data.walletProviders),
                             SchemaField("PHONE_NUMBER", "Phone number", "PHONE_NUMBER").length(7, 15)}));
  } else if (method == "PUSH_TO_CARD") {
    // The card itself is entered on the hosted card page.
    sets.push_back(fieldSet("CARD_DETAILS", "Debit card", {}));
  }
  return {{"fieldSets", std::move(sets)}};
}

Json transferFieldsSchema(const SeedData& data, std::string_view country, std::string_view method,
                          const std::string& baseUrl) {
  std::vector<SchemaField> transferFields = {
      SchemaField("SOURCE_OF_FUNDS", "Source of funds", "DROPDOWN").options(data.sourcesOfFunds),
      SchemaField("REMITTANCE_PURPOSE", "Purpose of the transfer", "DROPDOWN").options(data.remittancePurposes)};
  // One destination also asks for a typed answer.
  if (country == "GTM") {
    transferFields.push_back(SchemaField("RELATIONSHIP_TO_RECIPIENT", "Relationship to the recipient").length(2, 40));
  }
  // The transfer's own set always comes first; the cash-pickup set, when present, is appended
  // second.
  Json sets = Json::array({fieldSet("TRANSFER_FIELDS", "About this transfer", transferFields)});
  if (method == "CASH_PICKUP") {
    std::vector<SeedOption> regions;
    // Only pickup regions whose country matches the destination become inline state choices. A
    // country with none gets an empty list.
    for (const auto& region : data.pickupRegions) {
      if (region.countryIso3Code == country) regions.push_back(region.region);
    }
    const std::string options = baseUrl + kOptionsPath;
    const std::string countryText(country);
    // Each source URL names earlier fields of this set in braces. City depends on the state, the
    // network on the city, and the location on both the network and the city.
    sets.push_back(fieldSet(
        "CASH_PICKUP_FIELDS", "Pickup location",
        {SchemaField("PAYER_STATE_PROVINCE", "State or province", "DROPDOWN").options(regions),
         SchemaField("PAYER_CITY", "City", "DROPDOWN")
             .source(options + "payer-cities?dstCountryIso3Code=" + countryText + "&region={PAYER_STATE_PROVINCE}"),
         SchemaField("PAYER", "Pickup network", "DROPDOWN")
             .source(options + "payers?dstCountryIso3Code=" + countryText + "&city={PAYER_CITY}"),
         SchemaField("PAYER_LOCATION", "Pickup location", "DROPDOWN")
             .source(options + "payer-locations?payer={PAYER}&city={PAYER_CITY}")}));
  }
  return {{"fieldSets", std::move(sets)}};
}

Json schemaInLanguage(Json schema, std::string_view acceptLanguage) {
  // Only the "es" prefix counts, and the match is case-sensitive. "es" and "es-MX" translate;
  // "en-US", an empty header or "ES" return the schema unchanged.
  if (!acceptLanguage.starts_with("es")) return schema;
  // Keys are the English names the builders above write. Names missing from the map, such as
  // "IFSC", stay in English.
  static const std::map<std::string, std::string> spanish = {
      {"First name", "Nombre"},
      {"Middle name", "Segundo nombre"},
      {"Last name", "Apellido"},
      {"Second last name", "Segundo apellido"},
      {"Date of birth", "Fecha de nacimiento"},
      {"Phone number", "N\u00FAmero de tel\u00E9fono"},
      {"Address", "Direcci\u00F3n"},
      {"City", "Ciudad"},
      {"Country", "Pa\u00EDs"},
      {"Bank", "Banco"},
      {"Bank account number", "N\u00FAmero de cuenta bancaria"},
      {"Account type", "Tipo de cuenta"},
      {"Checking", "Cheques"},
      {"Savings", "Ahorros"},
      {"Wallet provider", "Proveedor de la billetera"},
      {"Source of funds", "Origen de los fondos"},
      {"Purpose of the transfer", "Prop\u00F3sito de la transferencia"},
      {"Relationship to the recipient", "Relaci\u00F3n con el destinatario"},
      {"State or province", "Estado o provincia"},
      {"Pickup network", "Red de pago"},
      {"Pickup location", "Punto de pago"},
      {"Card brand", "Marca de la tarjeta"},
      {"Card number", "N\u00FAmero de tarjeta"},
      {"Expiration date", "Fecha de vencimiento"},
      {"Name on card", "Nombre en la tarjeta"},
  };
  // The lambda takes itself as a parameter so that it can recurse through every nested object and
  // array.
  auto translate = [&](Json& node, auto& self) -> void {
    if (node.is_object()) {
      for (auto entry = node.begin(); entry != node.end(); ++entry) {
        Json& child = entry.value();
        // Only string values under a "name" key change, which covers both field names and option
        // names: "Checking" becomes "Cheques". fieldSetName, ids and placeholder text are left
        // alone. A "name" whose value is not a string is descended into instead.
        if (entry.key() == "name" && child.is_string()) {
          const std::string name = child;
          if (const auto it = spanish.find(name); it != spanish.end()) child = it->second;
        } else {
          self(child, self);
        }
      }
    } else if (node.is_array()) {
      for (auto& child : node) self(child, self);
    }
  };
  // The schema was taken by value, so only this copy is changed and returned.
  translate(schema, translate);
  return schema;
}

}  // namespace tivaro::sandbox
