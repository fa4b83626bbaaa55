/*
 * Keeps the seeded sender's recipients and their delivery accounts, and serves the recipient and
 * account field schemas. Each write route parses the body first and builds what it can outside the
 * world. Inside the world's access it then looks up the recipient, validates the body into a list
 * of error records (422 when any), and edits the JSON record in data.recipients in place. Accounts
 * are built by accountFromBody, given the schema's field names by nameAccountFields, and stored in
 * their recipient's recipientAccounts list. Both schema routes share schemaReply, which checks the
 * recipient type and corridor before building and translating a schema.
 */
#include <map>
#include <string>

#include "sandbox/field_schemas.hpp"
#include "sandbox/platform.hpp"

namespace tivaro::sandbox {
namespace {

// The text value of the first field with that id; empty without one.
std::string fieldText(const Json& fields, std::string_view id) {
  // A non-array, a missing id and a non-string value all give empty text, which the callers treat
  // as a missing required field.
  if (!fields.is_array()) return {};
  for (const auto& field : fields) {
    // A field with no id compares as "", and only the first matching field counts.
    if (field.is_object() && field.value("id", "") == id) {
      const auto& value = field["value"];
      return value.is_string() ? value.get<std::string>() : std::string();
    }
  }
  return {};
}

Json fieldsOf(const Json& body) {
  const auto it = body.find("fields");
  // A missing or non-list fields throws rather than joining the error list, so such a body is
  // refused on its own even when its country is also wrong.
  if (it == body.end() || !it->is_array()) throw BadRequest{"fields must be a list", std::string("fields")};
  return *it;
}

// Checks a recipient body; the errors of its fields, empty when it can be saved.
std::vector<Json> recipientErrors(const SeedData& data, const Json& body) {
  std::vector<Json> errors;
  // Every check runs and the errors accumulate, so one body can report the country and both names
  // together.
  if (findCountry(data, textMember(body, "dstCountryIso3Code")) == nullptr) {
    errors.push_back(errorRecord("The destination country is not supported", "UNSUPPORTED_COUNTRY", "dstCountryIso3Code"));
  }
  const auto fields = fieldsOf(body);
  if (fieldText(fields, "FIRST_NAME").empty()) {
    errors.push_back(errorRecord("First name is required", "REQUIRED_FIELD", "FIRST_NAME"));
  }
  if (fieldText(fields, "LAST_NAME").empty()) {
    errors.push_back(errorRecord("Last name is required", "REQUIRED_FIELD", "LAST_NAME"));
  }
  return errors;
}

// The schema's name of every field the sender's form sent without one, as the platform keeps
// the fields of a saved account under their names.
void nameAccountFields(const SeedData& data, Json& account, const std::string& baseUrl) {
  // The schema comes from the account's own country and method, so it can be built only after
  // accountFromBody has set them.
  const Json schema = recipientAccountFieldsSchema(data, textMember(account, "dstCountryIso3Code"),
                                                   textMember(account, "transferMethod"), baseUrl);
  std::map<std::string, std::string> names;
  // collect walks the schema recursively and takes the name from any object with string fieldId
  // and name. emplace keeps the first name met for a repeated fieldId.
  auto collect = [&](const Json& node, auto& self) -> void {
    if (node.is_object()) {
      if (node.contains("fieldId") && node["fieldId"].is_string() && node.contains("name") && node["name"].is_string()) {
        names.emplace(node["fieldId"].get<std::string>(), node["name"].get<std::string>());
      }
      // Iterating an object visits its member values, so nested groups and lists are searched too.
      for (const auto& child : node) self(child, self);
    } else if (node.is_array()) {
      for (const auto& child : node) self(child, self);
    }
  };
  collect(schema, collect);
  for (auto& field : account["fields"]) {
    // Non-objects and fields that already carry a name are left as sent; ids missing from the
    // schema stay nameless.
    if (!field.is_object() || !textMember(field, "name").empty()) continue;
    if (const auto it = names.find(textMember(field, "id")); it != names.end()) field["name"] = it->second;
  }
}

Reply recipientNotFound() { return errorReply(404, "Recipient not found", "RECIPIENT_NOT_FOUND", "recipientId"); }

// A delivery account from its body: the card of a finished card session for a card account,
// the account number of a bank account.
Json accountFromBody(World& world, const Json& body, std::string accountId) {
  Json fields = fieldsOf(body);
  const auto method = textMember(body, "transferMethod");
  Json account = {{"recipientAccountId", std::move(accountId)},
                  {"transferMethod", method},
                  {"dstCountryIso3Code", textMember(body, "dstCountryIso3Code")},
                  {"dstCurrencyIso3Code", textMember(body, "dstCurrencyIso3Code")}};
  if (method == "PUSH_TO_CARD") {
    // The card is looked up by the CARD_ID field. Without a found card the account falls back to
    // the "Visa" brand and the built-in number.
    const auto card = world.savedCard(fieldText(fields, "CARD_ID"));
    const std::string brand = card ? card->first : "Visa";
    const std::string number = card ? card->second : "4000000000000000";
    // The sent fields are replaced by brand and masked number only. The number keeps its last four
    // digits behind stars, so a 16-digit number becomes twelve stars followed by its last four.
    fields = Json::array({{{"type", "TEXT"}, {"id", "CARD_BRAND"}, {"name", "Card brand"}, {"value", brand}},
                          {{"type", "TEXT"},
                           {"id", "PAYMENT_ACCOUNT_NUMBER"},
                           {"name", "Card number"},
                           {"value", std::string(number.size() - 4, '*') + number.substr(number.size() - 4)}}});
  } else if (method == "BANK_ACCOUNT") {
    // Only bank accounts get a top-level accountNumber, copied unmasked from the field; other
    // methods keep just their fields.
    account["accountNumber"] = fieldText(fields, "BANK_ACCOUNT_NUMBER");
  }
  account["fields"] = std::move(fields);
  return account;
}

std::vector<Json> accountErrors(const SeedData& data, const Json& body) {
  std::vector<Json> errors;
  const auto method = textMember(body, "transferMethod");
  // The corridor must match country, currency and method together.
  if (findCorridor(data, textMember(body, "dstCountryIso3Code"), textMember(body, "dstCurrencyIso3Code"), method) == nullptr) {
    errors.push_back(errorRecord("This delivery method is not available for the selected country",
                                 "CORRIDOR_NOT_AVAILABLE", "transferMethod"));
  }
  const auto fields = fieldsOf(body);
  // Only BANK_ACCOUNT and MOBILE_WALLET have a required field here; any other method passes on the
  // corridor check alone.
  if (method == "BANK_ACCOUNT" && fieldText(fields, "BANK_ACCOUNT_NUMBER").empty()) {
    errors.push_back(errorRecord("Bank account number is required", "REQUIRED_FIELD", "BANK_ACCOUNT_NUMBER"));
  }
  if (method == "MOBILE_WALLET" && fieldText(fields, "MOBILE_WALLET_PROVIDER").empty()) {
    errors.push_back(errorRecord("Wallet provider is required", "REQUIRED_FIELD", "MOBILE_WALLET_PROVIDER"));
  }
  return errors;
}

// The schema of a corridor, or the refusal of one the platform does not serve.
template <class Build>
Reply schemaReply(World& world, const RecordedRequest& request, Build build) {
  const auto country = request.param("dstCountryIso3Code").value_or("");
  const auto currency = request.param("dstCurrencyIso3Code").value_or("");
  const auto method = request.param("transferMethod").value_or("");
  // Only PERSON is accepted. A missing recipientType gets the same 422, before the world is read.
  if (request.param("recipientType").value_or("") != "PERSON") {
    return validationReply({errorRecord("Only PERSON recipients are supported", "INVALID_RECIPIENT_TYPE", "recipientType")});
  }
  const auto baseUrl = world.baseUrl();
  return world.access([&](const SeedData& data) {
    if (findCorridor(data, country, currency, method) == nullptr) {
      return validationReply({errorRecord("This delivery method is not available for the selected country",
                                          "CORRIDOR_NOT_AVAILABLE", "transferMethod")});
    }
    // The built schema and the Accept-Language header (empty when absent) go to schemaInLanguage.
    return jsonReply(schemaInLanguage(build(data, country, method, baseUrl), request.header("Accept-Language").value_or("")));
  });
}

}  // namespace

void addRecipientRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  routes.add("GET", "/v1/recipients-with-accounts",
             platformHandler(world, [](World& w, const RecordedRequest&, const PathParams&) {
               // Returns the stored recipients as they are, accounts included, wrapped under
               // "recipients".
               return w.access([](const SeedData& data) { return jsonReply({{"recipients", data.recipients}}); });
             }));

  routes.add("GET", "/v1/recipient-fields", platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               // The recipient schema takes no base URL, so this lambda adapts it to the
               // four-argument call that schemaReply makes.
               return schemaReply(w, request, [](const SeedData& data, std::string_view country, std::string_view method,
                                                 const std::string&) { return recipientFieldsSchema(data, country, method); });
             }));
  routes.add("GET", "/v1/recipient-account-fields",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               // recipientAccountFieldsSchema already takes data, country, method and base URL,
               // and is passed as it is.
               return schemaReply(w, request, recipientAccountFieldsSchema);
             }));

  routes.add("POST", "/v1/recipients", platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               const auto body = requestBody(request);
               const auto id = w.nextId("rcp");
               return w.access([&](SeedData& data) {
                 // Validation runs before anything is stored, so a refused body leaves the list
                 // unchanged.
                 if (auto errors = recipientErrors(data, body); !errors.empty()) return validationReply(std::move(errors));
                 const auto fields = fieldsOf(body);
                 // The names are copied out of the fields, senderId comes from the single seeded
                 // sender, and the recipient starts with no accounts.
                 Json created = {{"recipientId", id},
                                 {"senderId", data.sender["senderId"]},
                                 {"firstName", fieldText(fields, "FIRST_NAME")},
                                 {"lastName", fieldText(fields, "LAST_NAME")},
                                 {"fields", fields},
                                 {"recipientAccounts", Json::array()}};
                 // A copy is stored, and the same JSON is returned with 201.
                 data.recipients.push_back(created);
                 return jsonReply(created, 201);
               });
             }));

  routes.add("PUT", "/v1/recipients/{recipientId}",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams& params) {
               const auto body = requestBody(request);
               return w.access([&](SeedData& data) {
                 Json* recipient = findRecord(data.recipients, "recipientId", params.at("recipientId"));
                 if (recipient == nullptr) return recipientNotFound();
                 // The recipient is looked up before the body is judged, so an unknown id is a 404
                 // even when the body is invalid.
                 if (auto errors = recipientErrors(data, body); !errors.empty()) return validationReply(std::move(errors));
                 const auto fields = fieldsOf(body);
                 (*recipient)["fields"] = fields;
                 (*recipient)["firstName"] = fieldText(fields, "FIRST_NAME");
                 (*recipient)["lastName"] = fieldText(fields, "LAST_NAME");
                 // Only the fields and the two names change; the id, senderId and accounts are
                 // kept.
                 return jsonReply(*recipient);
               });
             }));

  routes.add("DELETE", "/v1/recipients/{recipientId}",
             platformHandler(world, [](World& w, const RecordedRequest&, const PathParams& params) {
               return w.access([&](SeedData& data) {
                 const auto before = data.recipients.size();
                 // Every recipient with that id is removed, and 404 comes only when none was.
                 // Deleting twice therefore gives 404 the second time.
                 std::erase_if(data.recipients, [&](const Json& r) { return r["recipientId"] == params.at("recipientId"); });
                 return data.recipients.size() == before ? recipientNotFound() : jsonReply(Json::object());
               });
             }));

  routes.add("POST", "/v1/recipients/{recipientId}/accounts",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams& params) {
               const auto body = requestBody(request);
               // The account is built before the recipient or body is checked; for a card account,
               // this is where the saved card is read.
               auto account = accountFromBody(w, body, w.nextId("acc"));
               const auto baseUrl = w.baseUrl();
               return w.access([&](SeedData& data) {
                 Json* recipient = findRecord(data.recipients, "recipientId", params.at("recipientId"));
                 if (recipient == nullptr) return recipientNotFound();
                 // accountErrors reads the raw body, not the built account, so a card account is
                 // checked by its corridor alone.
                 if (auto errors = accountErrors(data, body); !errors.empty()) return validationReply(std::move(errors));
                 nameAccountFields(data, account, baseUrl);
                 if (textMember(account, "transferMethod") == "PUSH_TO_CARD") {
                   // fieldsOf requires the stored recipient to have a fields list. The holder name
                   // joins its first and last names with a space, so "Ana" and "Ruiz" give "Ana
                   // Ruiz".
                   const auto& names = fieldsOf(*recipient);
                   account["fields"].push_back({{"type", "TEXT"},
                                                {"id", "CARD_HOLDER_NAME"},
                                                {"name", "Name on card"},
                                                {"value", fieldText(names, "FIRST_NAME") + " " + fieldText(names, "LAST_NAME")}});
                 }
                 (*recipient)["recipientAccounts"].push_back(account);
                 // The stored account and the reply are the same record, with names and any holder
                 // field added.
                 return jsonReply(account, 201);
               });
             }));

  routes.add("PUT", "/v1/recipients/{recipientId}/accounts/{accountId}",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams& params) {
               const auto body = requestBody(request);
               // The path's accountId becomes the record's id, so the body cannot change it.
               auto account = accountFromBody(w, body, params.at("accountId"));
               const auto baseUrl = w.baseUrl();
               return w.access([&](SeedData& data) {
                 Json* recipient = findRecord(data.recipients, "recipientId", params.at("recipientId"));
                 if (recipient == nullptr) return recipientNotFound();
                 // Only the matching account is replaced. Errors are checked after the match, so
                 // an unknown account is a 404 even when the body is invalid.
                 for (auto& existing : (*recipient)["recipientAccounts"]) {
                   if (existing["recipientAccountId"] != params.at("accountId")) continue;
                   if (auto errors = accountErrors(data, body); !errors.empty()) return validationReply(std::move(errors));
                   nameAccountFields(data, account, baseUrl);
                   // The whole record is replaced by the rebuilt account, which carries no
                   // CARD_HOLDER_NAME field; only the creation route adds one.
                   existing = account;
                   return jsonReply(existing);
                 }
                 return errorReply(404, "Recipient account not found", "RECIPIENT_ACCOUNT_NOT_FOUND", "accountId");
               });
             }));

  routes.add("DELETE", "/v1/recipients/{recipientId}/accounts/{accountId}",
             platformHandler(world, [](World& w, const RecordedRequest&, const PathParams& params) {
               return w.access([&](SeedData& data) {
                 Json* recipient = findRecord(data.recipients, "recipientId", params.at("recipientId"));
                 if (recipient == nullptr) return recipientNotFound();
                 auto& accounts = (*recipient)["recipientAccounts"];
                 for (auto it = accounts.begin(); it != accounts.end(); ++it) {
                   // Only the first account with that id is erased; the loop returns at once,
                   // because erase invalidates the iterator.
                   if ((*it)["recipientAccountId"] == params.at("accountId")) {
                     accounts.erase(it);
                     return jsonReply(Json::object());
                   }
                 }
                 return errorReply(404, "Recipient account not found", "RECIPIENT_ACCOUNT_NOT_FOUND", "accountId");
               });
             }));
}

}  // namespace tivaro::sandbox
