/*
 * Registers the platform's sender endpoints, each wrapped by platformHandler so that it receives
 * the shared World and gets its token check and error handling. Every read or change of sender
 * data goes through World::access on the seed: the authenticated sender record, acceptance of the
 * policies, and the saved funding-card accounts. Creating an account needs a card id that a
 * completed card session has saved in the World (World::savedCard), so card onboarding must finish
 * before POST "/v1/accounts". The stored account shows only the last four digits of the card
 * number, and deletion removes accounts by id.
 */
#include "sandbox/field_schemas.hpp"
#include "sandbox/platform.hpp"

namespace tivaro::sandbox {
namespace {

// Returns the value of the first object in the body's "fields" list whose id is "CARD_ID" and
// whose value is text. It returns an empty string when "fields" is missing, is not a list or has
// no such entry; savedCard then finds nothing, because only "card-N" keys are ever saved.
std::string cardIdOf(const Json& body) {
  const auto it = body.find("fields");
  if (it == body.end() || !it->is_array()) return {};
  for (const auto& field : *it) {
    if (field.is_object() && field.value("id", "") == "CARD_ID" && field["value"].is_string()) {
      return field["value"].get<std::string>();
    }
  }
  return {};
}

// The shared 404 of both account lists and of account creation, pointing the client at "senderId".
Reply holderNotFound() { return errorReply(404, "Account holder not found", "ACCOUNT_HOLDER_NOT_FOUND", "senderId"); }

}  // namespace

void addSenderRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  // Returns the seeded sender record unchanged; tests change the seed to change the answer.
  routes.add("GET", "/v1/senders/authenticated", platformHandler(world, [](World& w, const RecordedRequest&, const PathParams&) {
               return w.access([](const SeedData& data) { return jsonReply(data.sender); });
             }));

  routes.add("GET", "/v1/accept-policies", platformHandler(world, [](World& w, const RecordedRequest&, const PathParams&) {
               return w.access([](const SeedData& data) {
                 return jsonReply({{"hasAcceptedAllPolicies", data.termsAccepted}});
               });
             }));
  // The body is never read: any call accepts every policy and echoes the seeded policy list.
  routes.add("POST", "/v1/accept-policies", platformHandler(world, [](World& w, const RecordedRequest&, const PathParams&) {
               return w.access([](SeedData& data) {
                 data.termsAccepted = true;
                 return jsonReply({{"acceptedPolicies", data.policies}});
               });
             }));

  routes.add("GET", "/v1/accountHolders/{senderId}/accounts",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams& params) {
               return w.access([&](const SeedData& data) {
                 // Only the seeded sender's own id is served; any other id in the path gets 404
                 // rather than an empty list.
                 if (data.sender["senderId"] != params.at("senderId")) return holderNotFound();
                 // A missing Accept-Language header is passed on as an empty string.
                 return jsonReply(schemaInLanguage({{"accounts", data.senderAccounts}},
                                                   request.header("Accept-Language").value_or("")));
               });
             }));
  // "/v1/accountHolders//accounts": asked before the sender is known.
  routes.add("GET", "/v1/accountHolders/accounts", platformHandler(world, [](World&, const RecordedRequest&, const PathParams&) {
               // Never touches the world's data and always answers 404.
               return holderNotFound();
             }));

  routes.add("POST", "/v1/accounts", platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               // Invalid JSON makes requestBody throw BadRequest, which platformHandler turns into
               // a 400 before any id is used.
               const auto body = requestBody(request);
               // The card and the new id are taken before access is entered, so an id is used up
               // even when the request is then refused, and account ids can skip numbers.
               const auto card = w.savedCard(cardIdOf(body));
               const auto id = w.nextId("sa");
               return w.access([&](SeedData& data) {
                 // The holder is checked before the card, so a wrong holder gets 404 even when the
                 // card is also unknown.
                 if (textMember(body, "accountHolderId") != data.sender["senderId"]) return holderNotFound();
                 if (!card) {
                   return validationReply({errorRecord("The card could not be found; add it again", "CARD_NOT_FOUND", "CARD_ID")});
                 }
                 // The saved card is a (brand, number) pair.
                 const auto& [brand, number] = *card;
                 // All but the last four characters of the number become '*', so a 16-digit number
                 // shows 12 stars and then its last 4 digits. The name on the card joins the
                 // sender's first and last names with a space.
                 Json account = {
                     {"accountId", id},
                     {"name", textMember(body, "name")},
                     {"accountType", textMember(body, "accountType")},
                     {"accountHolderId", textMember(body, "accountHolderId")},
                     {"currencyIso3Code", textMember(body, "currencyIso3Code")},
                     {"countryIso3Code", textMember(body, "countryIso3Code")},
                     {"fields",
                      Json::array({{{"type", "TEXT"}, {"id", "CARD_BRAND"}, {"name", "Card brand"}, {"value", brand}},
                                   {{"type", "TEXT"},
                                    {"id", "PAYMENT_ACCOUNT_NUMBER"},
                                    {"name", "Card number"},
                                    {"value", std::string(number.size() - 4, '*') + number.substr(number.size() - 4)}},
                                   {{"type", "TEXT"},
                                    {"id", "CARD_HOLDER_NAME"},
                                    {"name", "Name on card"},
                                    {"value", textMember(data.sender, "firstName") + " " + textMember(data.sender, "lastName")}}})}};
                 // Appended to the seed, so later account lists include it, and the reply uses
                 // status 201.
                 data.senderAccounts.push_back(account);
                 return jsonReply(schemaInLanguage(account, request.header("Accept-Language").value_or("")), 201);
               });
             }));

  routes.add("DELETE", "/v1/accounts/{accountId}", platformHandler(world, [](World& w, const RecordedRequest&, const PathParams& params) {
               return w.access([&](SeedData& data) {
                 const auto before = data.senderAccounts.size();
                 // Every account carrying that id is removed; the size comparison tells whether
                 // any was removed.
                 std::erase_if(data.senderAccounts, [&](const Json& a) { return a["accountId"] == params.at("accountId"); });
                 // Nothing removed means an unknown id, which gets 404; a successful delete
                 // answers an empty object.
                 if (data.senderAccounts.size() == before) {
                   return errorReply(404, "Account not found", "ACCOUNT_NOT_FOUND", "accountId");
                 }
                 return jsonReply(Json::object());
               });
             }));
}

}  // namespace tivaro::sandbox
