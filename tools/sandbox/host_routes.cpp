/*
 * Registers two host-side routes, both with Access::open, that do their own check of X-Client-Id
 * and X-Client-Secret against the seeded host clients. One issues a bearer token for the seeded
 * sender. The other submits a transfer: it type-checks the body into a TransferDraft, assigns an
 * id, confirmation number, timestamps and first status, then validates and stores the record
 * inside one world access. Only a 201 result starts the new transfer's progress steps.
 */
#include <chrono>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "sandbox/platform.hpp"

namespace tivaro::sandbox {
namespace {

// An absent or null key gives no value. Any other non-string throws BadRequest naming the key.
std::optional<std::string> optionalText(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw BadRequest{std::string(key) + " must be a text", std::string(key)};
  return it->get<std::string>();
}

// Only JSON integers pass, because amounts are minor units. 1500 passes, while 15.0 or "1500"
// throw BadRequest.
std::int64_t whole(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_number_integer()) {
    throw BadRequest{std::string(key) + " must be a whole number of minor units", std::string(key)};
  }
  return it->get<std::int64_t>();
}

// The client named by the request's credentials, when it is one the platform knows.
std::optional<std::string> authenticatedClient(const World& world, const RecordedRequest& request) {
  // Both headers must be present, and id and secret must match the same client entry. The match
  // returns that client's id.
  const auto id = request.header("X-Client-Id");
  const auto secret = request.header("X-Client-Secret");
  if (!id || !secret) return std::nullopt;
  return world.access([&](const SeedData& data) -> std::optional<std::string> {
    for (const auto& client : data.hostClients) {
      if (client.clientId == *id && client.clientSecret == *secret) return client.clientId;
    }
    return std::nullopt;
  });
}

Reply unknownClient() { return errorReply(401, "Unknown client credentials", "UNAUTHORIZED"); }

// The platform's time stamps of a new transfer: created now, available the same day.
std::pair<std::string, std::string> timestamps() {
  // Both strings come from one instant in UTC. The created stamp is year-month-dayThh:mm:ss with
  // six fraction digits and "+0000". The available date is month/day/year, with the month
  // zero-padded and the day not: month 3, day 5 prints "03/5/".
  const auto now = std::chrono::system_clock::now();
  const auto seconds = std::chrono::system_clock::to_time_t(now);
  // The microseconds since the epoch, taken modulo one million, give the fraction within the
  // current second.
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char created[64];
  std::snprintf(created, sizeof(created), "%04d-%02d-%02dT%02d:%02d:%02d.%06lld+0000", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long long>(micros));
  char available[32];
  std::snprintf(available, sizeof(available), "%02d/%d/%04d", utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900);
  return {created, available};
}

// The transfer's own fields as the platform records them, from the request's fields. The pickup
// location's entries (by the names the request shows them with) and the purpose (by its choice's
// name) are kept as the transfer's details show them.
std::vector<Json> recordedFields(const Json& body, const std::vector<SeedOption>& purposes) {
  // A missing or null "fields" gives an empty list. A non-array, or any entry that is not an
  // object, throws BadRequest.
  std::vector<Json> out;
  const auto it = body.find("fields");
  if (it == body.end() || it->is_null()) return out;
  if (!it->is_array()) throw BadRequest{"fields must be a list", std::string("fields")};
  for (const auto& field : *it) {
    if (!field.is_object()) throw BadRequest{"fields must be a list of fields", std::string("fields")};
    const auto id = textMember(field, "id");
    auto value = textMember(field, "value");
    // Every PAYER-prefixed field (state, city, network, location) keeps its non-empty displayText
    // instead of the chosen id. An empty or missing displayText keeps the id.
    if (id.starts_with("PAYER")) {
      if (auto shown = optionalText(field, "displayText"); shown && !shown->empty()) value = *shown;
    } else if (id == "REMITTANCE_PURPOSE") {
      for (const auto& purpose : purposes) {
        if (purpose.id == value) value = purpose.name;
      }
    }
    out.push_back({{"type", textMember(field, "type")}, {"id", id}, {"name", textMember(field, "name")}, {"value", value}});
  }
  return out;
}

// An account with the right id but another transferMethod counts as not owned, so it gets the same
// 404 as a missing one.
bool ownsAccount(const Json& recipient, std::string_view accountId, std::string_view method) {
  for (const auto& account : recipient["recipientAccounts"]) {
    if (account["recipientAccountId"] == accountId) return account["transferMethod"] == method;
  }
  return false;
}

Reply submitTransfer(World& world, const RecordedRequest& request) {
  // Credentials are checked before counting, so unknown clients are not counted. Every
  // authenticated submission is counted, even one refused later.
  if (!authenticatedClient(world, request)) return unknownClient();
  world.countSubmission();
  const auto body = requestBody(request);
  if (!body.is_object()) throw BadRequest{"The transfer request must be a JSON object", std::nullopt};
  TransferDraft draft;
  draft.countryIso3Code = textMember(body, "dstCountryIso3Code");
  draft.currencyIso3Code = textMember(body, "dstCurrencyIso3Code");
  draft.method = textMember(body, "transferMethod");
  draft.quoteBy = textMember(body, "quoteBy");
  draft.amount = whole(body, "amount");
  draft.fields = recordedFields(body, world.access([](const SeedData& data) { return data.remittancePurposes; }));
  draft.quoteHistoryId = optionalText(body, "quoteHistoryId");
  draft.recipientId = textMember(body, "recipientId");
  draft.accountId = optionalText(body, "recipientAccountId");
  const auto fee = whole(body, "fee");
  const auto senderId = textMember(body, "senderId");
  const auto source = textMember(body, "srcCurrencyIso3Code");
  const auto sourceAccountId = optionalText(body, "sourceAccountId");
  // The quoteBy value is checked only after every member has been read, so a missing or mistyped
  // member is reported first.
  if (draft.quoteBy != "SEND_AMOUNT" && draft.quoteBy != "RECEIVE_AMOUNT") {
    return errorReply(422, "quoteBy must be SEND_AMOUNT or RECEIVE_AMOUNT", "INVALID_QUOTE_BY", "quoteBy");
  }

  draft.id = world.nextId("trf");
  // Built from the part of the id after its first '-', plus 58300000. An id whose part after the
  // '-' is 12 gives "TVR-58300012".
  draft.confirmationNumber = "TVR-" + std::to_string(58300000 + std::stoll(draft.id.substr(draft.id.find('-') + 1)));
  std::tie(draft.createdAt, draft.dateAvailable) = timestamps();
  // The seeded progress steps are copied out. The first step gives the new transfer's status and
  // canCancel. With no steps, it starts "Pending" and cancellable.
  auto steps = world.access([](const SeedData& data) { return data.submittedTransferProgress; });
  if (!steps.empty()) {
    draft.status = steps.front().status;
    draft.canCancel = steps.front().canCancel;
  } else {
    draft.status = "Pending";
    draft.canCancel = true;
  }

  // The checks and the insert run in one access callback. The order is: sender, accepted terms,
  // corridor and source currency, recipient, recipient account, funding account, fee, then amount
  // range. The first failure decides the reply.
  auto reply = world.access([&](SeedData& data) -> Reply {
    if (data.sender.value("senderId", "") != senderId) {
      return errorReply(404, "Sender not found", "SENDER_NOT_FOUND", "senderId");
    }
    if (!data.termsAccepted) {
      return errorReply(403, "The sender has not accepted the terms", "TERMS_NOT_ACCEPTED");
    }
    const auto* corridor = findCorridor(data, draft.countryIso3Code, draft.currencyIso3Code, draft.method);
    if (corridor == nullptr || source != data.sourceCurrencyIso3Code) {
      return errorReply(422, "This delivery method is not available for the selected country",
                        "CORRIDOR_NOT_AVAILABLE", "transferMethod");
    }
    const Json* recipient = findRecord(data.recipients, "recipientId", draft.recipientId);
    if (recipient == nullptr) return errorReply(404, "Recipient not found", "RECIPIENT_NOT_FOUND", "recipientId");
    if (draft.accountId && !ownsAccount(*recipient, *draft.accountId, draft.method)) {
      return errorReply(404, "Recipient account not found", "RECIPIENT_ACCOUNT_NOT_FOUND", "recipientAccountId");
    }
    if (sourceAccountId && findRecord(data.senderAccounts, "accountId", *sourceAccountId) == nullptr) {
      return errorReply(404, "Funding account not found", "ACCOUNT_NOT_FOUND", "sourceAccountId");
    }
    // The fee must equal the corridor's fee exactly. Any other value gets a 409 telling the sender
    // to review the new amounts.
    if (fee != corridor->feeMinor) {
      return errorReply(409, "The quote has changed. Review the new amounts before sending.", "QuoteAmountChanged");
    }
    auto record = transferRecord(data, draft);
    // The range is checked on the quote's sendAmount in the built record, not on the request's
    // "amount". Both bounds are inclusive.
    const double sent = (*record)["quote"]["sendAmount"]["value"].get<double>();
    if (sent < static_cast<double>(data.minimumSendMinor) || sent > static_cast<double>(data.maximumSendMinor)) {
      return errorReply(422, "You can send between $1.00 and $2,999.99 per transfer", "AMOUNT_OUT_OF_RANGE", "amount");
    }
    data.transfers.insert(data.transfers.begin(), std::move(*record));  // newest first
    return jsonReply({{"transferId", draft.id}, {"status", draft.status}}, 201);
  });
  // Progress starts only for a created transfer, after the access callback has returned, and takes
  // the copied steps.
  if (reply.status == 201) world.startTransferProgress(draft.id, std::move(steps));
  return reply;
}

}  // namespace

void addHostRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  routes.add("POST", "/host/v1/sender-tokens",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               const auto client = authenticatedClient(w, request);
               if (!client) return unknownClient();
               const auto body = requestBody(request);
               // A body that is not an object leaves senderId empty, which is answered with a 404
               // SENDER_NOT_FOUND.
               const auto senderId = body.is_object() ? textMember(body, "senderId") : std::string();
               const bool known = w.access([&](const SeedData& data) { return data.sender.value("senderId", "") == senderId; });
               if (senderId.empty() || !known) return errorReply(404, "Sender not found", "SENDER_NOT_FOUND", "senderId");
               // The token is issued for both the authenticated client and the sender.
               return jsonReply({{"accessToken", w.issueSenderToken(*client, senderId)}, {"tokenType", "Bearer"}}, 201);
             }, Access::open));
  routes.add("POST", "/host/v1/transfers",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               return submitTransfer(w, request);
             }, Access::open));
}

}  // namespace tivaro::sandbox
