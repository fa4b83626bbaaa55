/*
 * Holds the sandbox's mutable state: the seed data, card sessions and saved cards, issued tokens,
 * a clock that tests can hold, and the status progress of transfers, all guarded by one mutex,
 * while ids come from counters advanced with fetch_add. Routes reach it through platformHandler,
 * which checks bearer tokens against the issued set, turns exceptions into 400 replies and stamps
 * a Request-Id on every reply. Transfers advance lazily: advanceTransfers compares the clock with
 * each progress's start time and writes the latest stage reached into the record. The file also
 * holds the seed lookups, priceQuote's conversion of amounts through a corridor's rate,
 * transferRecord's assembly of a full record and the reply builders.
 */
#include "sandbox/world.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <random>
#include <utility>

namespace tivaro::sandbox {

namespace {

// URL-safe base64 without padding. Each byte is shifted into the buffer, and 6-bit groups are
// emitted from the top. Leftover 2 or 4 bits are padded with zeros on the right, so 1 byte gives 2
// characters and 3 bytes give 4. Bits shifted out of the 32-bit buffer are never needed again.
std::string base64Url(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const unsigned char c : bytes) {
    buffer = (buffer << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(buffer >> bits) & 0x3F];
    }
  }
  if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 0x3F];
  return out;
}

// Each 32-bit draw supplies up to four bytes, lowest first, and the last draw is cut off at
// `count`.
std::string randomBytes(std::size_t count) {
  std::random_device device;  // the system's entropy source
  std::string out;
  while (out.size() < count) {
    const auto word = device();
    for (int i = 0; i < 4 && out.size() < count; ++i) out += static_cast<char>((word >> (8 * i)) & 0xFF);
  }
  return out;
}

}  // namespace

// Seeded progress starts at 0, which is the world's start on clockLocked's scale of seconds since
// startedAt_.
World::World(SeedData seed) : data_(std::move(seed)) {
  // Seeded transfers move on from the world's start.
  for (const auto& [id, steps] : data_.transferProgress) progress_[id] = Progress{0, steps};
}

std::shared_ptr<World> World::seeded() { return std::make_shared<World>(); }

void World::setBaseUrl(std::string url) {
  std::lock_guard lock(mutex_);
  baseUrl_ = std::move(url);
}

std::string World::baseUrl() const {
  std::lock_guard lock(mutex_);
  return baseUrl_;
}

// Lock-free. The counter is shared with pollCardSession's card ids, so an account id and a card id
// never carry the same number.
std::string World::nextId(std::string_view prefix) {
  return std::string(prefix) + "-" + std::to_string(nextNumber_.fetch_add(1));
}

std::string World::nextRequestId() {
  static constexpr char kHex[] = "0123456789abcdef";
  // Shaped like the platform's ids: "req_" and 16 hexadecimal digits.
  std::uint64_t n = nextRequestNumber_.fetch_add(1) * 0x9E3779B97F4A7C15ull;
  std::string id = "req_";
  // Shifts 60 down to 0 in steps of 4 give 16 digits, the most significant first, with leading
  // zeros kept.
  for (int shift = 60; shift >= 0; shift -= 4) id += kHex[(n >> shift) & 0xF];
  return id;
}

Json World::openCardSession(const std::string& entityMode) {
  // nextId takes no lock, so the id is taken before the mutex is locked.
  const auto id = nextId("cos");
  std::lock_guard lock(mutex_);
  CardSession session;
  session.entityMode = entityMode;
  cardSessions_[id] = std::move(session);
  // The hosted page asks recipients' cards for no security code.
  return Json{{"id", id}, {"cvv2Required", entityMode == "SENDER"}};
}

std::optional<Json> World::pollCardSession(const std::string& sessionId) {
  std::string cardId;
  {
    std::lock_guard lock(mutex_);
    const auto it = cardSessions_.find(sessionId);
    // An unknown session id gives nullopt.
    if (it == cardSessions_.end()) return std::nullopt;
    auto& session = it->second;
    // Only a pending session counts polls. With the limit of 3, polls 1 to 3 stay pending, and the
    // 4th completes the session and saves a card. An expired session never completes.
    if (session.status == "PENDING" && ++session.polls > data_.cardSessionPollsBeforeCard) {
      session.status = "COMPLETED";
      session.cardId = "card-" + std::to_string(nextNumber_.fetch_add(1));
      // The saved card is what POST "/v1/accounts" later masks and stores.
      savedCards_[*session.cardId] = {"Visa", "4000056655665556"};
    }
    Json status = {{"id", sessionId}, {"status", session.status}};
    // A completed session reports the same card id on every later poll.
    if (session.cardId) status["cardId"] = *session.cardId;
    return status;
  }
}

bool World::expireCardSession(const std::string& sessionId) {
  std::lock_guard lock(mutex_);
  const auto it = cardSessions_.find(sessionId);
  // An unknown id returns false. Any known session is marked, even a completed one, and its card
  // stays saved.
  if (it == cardSessions_.end()) return false;
  it->second.status = "EXPIRED";
  return true;
}

// Returns a copy of the card's brand and number, taken under the lock.
std::optional<std::pair<std::string, std::string>> World::savedCard(const std::string& cardId) const {
  std::lock_guard lock(mutex_);
  const auto it = savedCards_.find(cardId);
  if (it == savedCards_.end()) return std::nullopt;
  return it->second;
}

// The token has JWT form, but its third part is 32 random bytes and is not computed from the
// header or the payload. The platform recognises its tokens only by their presence in the issued
// set. The "jti" of 12 random bytes encodes to 16 characters.
std::string World::issueSenderToken(const std::string& clientId, const std::string& senderId) {
  const auto claim = access([](const SeedData& d) { return d.senderIdClaim; });
  const Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const Json payload = {{"sub", clientId + "@clients"}, {claim, senderId}, {"jti", base64Url(randomBytes(12))}};
  auto token = base64Url(header.dump()) + "." + base64Url(payload.dump()) + "." + base64Url(randomBytes(32));
  acceptToken(token);
  return token;
}

// Adds to the set that platformHandler checks for every route that is not open.
void World::acceptToken(std::string token) {
  std::lock_guard lock(mutex_);
  tokens_.insert(std::move(token));
}

bool World::isIssuedToken(std::string_view token) const {
  std::lock_guard lock(mutex_);
  return tokens_.find(token) != tokens_.end();
}

double World::now() const {
  std::lock_guard lock(mutex_);
  return clockLocked();
}

// The caller must hold mutex_. It returns the held value if there is one, and otherwise the
// seconds since startedAt_.
double World::clockLocked() const {
  if (heldClock_) return *heldClock_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
}

// Replaces the data and restarts each seeded progress at the current clock. Progress of submitted
// transfers is dropped too, while card sessions, saved cards and tokens are kept.
void World::reseed(SeedData seed) {
  std::lock_guard lock(mutex_);
  data_ = std::move(seed);
  progress_.clear();
  const double at = clockLocked();
  for (const auto& [id, steps] : data_.transferProgress) progress_[id] = Progress{at, steps};
}

// From now on, now() returns this value until the clock is held or advanced again.
void World::holdClock(double at) {
  std::lock_guard lock(mutex_);
  heldClock_ = at;
}

// Freezes the clock at its current reading plus `seconds`: real time 10.5 advanced by 5 holds it
// at 15.5, where it then stays.
void World::advanceClock(double seconds) {
  std::lock_guard lock(mutex_);
  heldClock_ = clockLocked() + seconds;
}

void World::startTransferProgress(const std::string& transferId, std::vector<SeedStatusStep> steps) {
  // now() locks the same mutex, which is not recursive, so the time is read before the lock is
  // taken.
  const double at = now();
  std::lock_guard lock(mutex_);
  progress_[transferId] = Progress{at, std::move(steps)};
}

// Erasing an id without progress changes nothing.
void World::stopTransferProgress(const std::string& transferId) {
  std::lock_guard lock(mutex_);
  progress_.erase(transferId);
}

void World::advanceTransfers() {
  // Read before locking, for the same reason as in startTransferProgress.
  const double at = now();
  std::lock_guard lock(mutex_);
  for (const auto& [id, progress] : progress_) {
    const SeedStatusStep* current = nullptr;
    // Keeps the last step in list order whose threshold has passed, which assumes ascending steps.
    // With steps at 0, 30 and 60 seconds and 45 seconds elapsed, the step at 30 applies.
    for (const auto& step : progress.steps) {
      if (at - progress.startedAt >= step.afterSeconds) current = &step;
    }
    // Progress whose id has no record is skipped, and transfers without progress keep the status
    // they have.
    Json* transfer = findRecord(data_.transfers, "transferId", id);
    // A canceled transfer stays canceled, also before its stages are stopped.
    if (current == nullptr || transfer == nullptr || transfer->value("status", "") == "Canceled") continue;
    (*transfer)["status"] = current->status;
    (*transfer)["canCancel"] = current->canCancel;
  }
}

// ---- lookups

const SeedCurrency* findCurrency(const SeedData& data, std::string_view iso3Code) {
  // Linear scan; the first currency with that code wins.
  for (const auto& currency : data.currencies) {
    if (currency.iso3Code == iso3Code) return &currency;
  }
  return nullptr;
}

const SeedCountry* findCountry(const SeedData& data, std::string_view iso3Code) {
  for (const auto& country : data.countries) {
    if (country.iso3Code == iso3Code) return &country;
  }
  return nullptr;
}

const SeedCorridor* findCorridor(const SeedData& data, std::string_view countryIso3Code,
                                 std::string_view currencyIso3Code, std::string_view transferMethod) {
  // A corridor is identified by country, currency and method together, and the first match wins
  // when duplicates exist.
  for (const auto& corridor : data.corridors) {
    if (corridor.countryIso3Code == countryIso3Code && corridor.currencyIso3Code == currencyIso3Code &&
        corridor.transferMethod == transferMethod) {
      return &corridor;
    }
  }
  return nullptr;
}

// A record matches only when its key holds text equal to `id`; records missing the key or holding
// another type are skipped, and the first match is returned.
Json* findRecord(std::vector<Json>& list, std::string_view key, std::string_view id) {
  for (auto& record : list) {
    const auto it = record.find(key);
    if (it != record.end() && it->is_string() && it->get_ref<const std::string&>() == id) return &record;
  }
  return nullptr;
}

const Json* findRecord(const std::vector<Json>& list, std::string_view key, std::string_view id) {
  // Reuses the mutable search. The result goes back out as a const pointer, so nothing is written
  // through it.
  return findRecord(const_cast<std::vector<Json>&>(list), key, id);
}

// ---- records

Json currencyJson(const SeedCurrency& currency) {
  return {{"name", currency.name},
          {"iso3Code", currency.iso3Code},
          {"symbol", currency.symbol},
          {"decimalPlaces", currency.decimalPlaces}};
}

Json amountJson(double valueMinor, const SeedCurrency& currency) {
  // The value is in minor units, stored as a double.
  return {{"value", valueMinor}, {"currency", currencyJson(currency)}};
}

std::string deliverySLAName(std::string_view id) {
  static const std::map<std::string, std::string, std::less<>> names = {
      {"INSTANT", "Within seconds"},
      {"TEN_MINUTES", "Within 10 minutes"},
      {"THIRTY_MINUTES", "Within 30 minutes"},
      {"SAME_BUSINESS_DAY", "Same business day"},
      {"NEXT_BUSINESS_DAY", "Next business day"},
      {"TWO_BUSINESS_DAYS", "1 to 2 business days"},
      {"FIVE_BUSINESS_DAYS", "1 to 5 business days"},
      {"THIRTY_MINUTES_TO_TWO_BUSINESS_DAYS", "30 minutes to 2 business days"},
  };
  const auto it = names.find(id);
  // An unknown id is returned as its own name.
  return it == names.end() ? std::string(id) : it->second;
}

Json priceQuote(const SeedCorridor& corridor, const SeedCurrency& source, const SeedCurrency& destination,
                std::string_view quoteBy, std::int64_t amount, const std::string& quoteHistoryId) {
  // Scales convert between minor and major units, e.g. 100 for 2 decimal places.
  const double sourceScale = std::pow(10.0, source.decimalPlaces);
  const double destinationScale = std::pow(10.0, destination.decimalPlaces);
  std::int64_t sendMinor = 0;
  std::int64_t receiveMinor = 0;
  // Quoting by receive amount: 100000 destination minor units at rate 20 is 1000.00 / 20 = 50.00,
  // so 5000 cents are sent. The -1e-9 keeps an exact result that floating point lands just above
  // an integer from rounding up one unit too far.
  if (quoteBy == "RECEIVE_AMOUNT") {
    receiveMinor = amount;
    // Rounded up, so the recipient gets at least the amount asked for.
    sendMinor = static_cast<std::int64_t>(
        std::ceil(static_cast<double>(amount) / destinationScale / corridor.rate * sourceScale - 1e-9));
  } else {
    // Any other quoteBy value, including an empty one, quotes by send amount: 10000 cents at rate
    // 17.5 give llround(100 × 17.5 × 100) = 175000 minor units.
    sendMinor = amount;
    receiveMinor = std::llround(static_cast<double>(amount) / sourceScale * corridor.rate * destinationScale);
  }
  return {
      {"sourceCurrencyIso3Code", source.iso3Code},
      {"destinationCountryISO3Code", corridor.countryIso3Code},
      {"destinationCurrencyISO3Code", destination.iso3Code},
      {"sendAmount", amountJson(static_cast<double>(sendMinor), source)},
      {"receiveAmount", amountJson(static_cast<double>(receiveMinor), destination)},
      {"rate", corridor.rate},
      {"adjustments", Json::array({{{"label", "Transfer fee"},
                                    {"amount", amountJson(static_cast<double>(corridor.feeMinor), source)}}})},
      {"totalCost", amountJson(static_cast<double>(sendMinor + corridor.feeMinor), source)},
      {"disclosures", Json::array()},
      {"deliverySLA", {{"id", corridor.deliverySLA}, {"name", deliverySLAName(corridor.deliverySLA)}}},
      {"quoteHistoryId", quoteHistoryId},
      {"transferMethod", corridor.transferMethod},
  };
}

std::optional<Json> transferRecord(const SeedData& data, const TransferDraft& draft) {
  // Returns nullopt when the corridor, either currency or the recipient is missing.
  const auto* corridor = findCorridor(data, draft.countryIso3Code, draft.currencyIso3Code, draft.method);
  const auto* source = findCurrency(data, data.sourceCurrencyIso3Code);
  const auto* destination = findCurrency(data, draft.currencyIso3Code);
  const Json* recipientRecord = findRecord(data.recipients, "recipientId", draft.recipientId);
  if (corridor == nullptr || source == nullptr || destination == nullptr || recipientRecord == nullptr) {
    return std::nullopt;
  }
  const Json quote = priceQuote(*corridor, *source, *destination, draft.quoteBy, draft.amount,
                                draft.quoteHistoryId.value_or("qh-" + draft.id));
  Json accountRecord;  // left out of the record when there is none
  if (draft.accountId) {
    for (const auto& candidate : (*recipientRecord)["recipientAccounts"]) {
      // If several accounts share the id, the last one wins; if none matches, the account stays
      // null.
      if (candidate["recipientAccountId"] == *draft.accountId) accountRecord = candidate;
    }
  }
  // These turn the quote's minor values into the record's major-unit amounts: 5000 cents become
  // 50.
  const double sourceScale = std::pow(10.0, source->decimalPlaces);
  const double destinationScale = std::pow(10.0, destination->decimalPlaces);
  Json record{
      {"transferId", draft.id},
      {"confirmationNumber", draft.confirmationNumber},
      {"createdAt", draft.createdAt},
      {"dateAvailable", draft.dateAvailable},
      {"quote", quote},
      {"senderDetails", data.sender},
      {"recipientDetails",
       {{"fields", (*recipientRecord)["fields"]},
        {"senderId", data.sender.value("senderId", "")},
        {"recipientId", draft.recipientId},
        {"recipientType", "PERSON"},
        {"firstName", (*recipientRecord)["firstName"]},
        {"lastName", (*recipientRecord)["lastName"]}}},
      {"customer",
       {{"name", "Northwind Credit Union"},
        {"addressLine1", "200 Market Street"},
        {"addressCity", "San Francisco"},
        {"addressState", "CA"},
        {"addressCountry", "USA"},
        {"addressZipCode", "94105"},
        {"phoneNumber", "+1 415 555 0100"},
        {"website", "https://northwind.example"}}},
      {"disclaimers", Json::array({"You have 30 minutes to cancel this transfer for a full refund.",
                                   "Recipients may receive less due to fees charged by their bank."})},
      {"fields", draft.fields},
      {"status", draft.status},
      {"sendAmount", quote["sendAmount"]["value"].get<double>() / sourceScale},
      {"receiveAmount", quote["receiveAmount"]["value"].get<double>() / destinationScale},
      {"destinationCurrency",
       {{"name", destination->name},
        {"iso3Code", destination->iso3Code},
        {"symbol", destination->symbol},
        {"decimalPlaces", destination->decimalPlaces},
        {"roundDirection", "HALF_UP"}}},
      {"canCancel", draft.canCancel},
  };
  // The account details are added only when an account was found.
  if (!accountRecord.is_null()) record["recipientAccountDetails"] = std::move(accountRecord);
  return record;
}

// ---- answers

Reply jsonReply(const Json& body, int status) {
  return Reply{status, {{"Content-Type", "application/json"}}, body.dump(), {}};
}

Json errorRecord(std::string message, std::string code, std::optional<std::string> fieldId) {
  // "fieldId" is present only when one is given.
  Json record = {{"message", std::move(message)}, {"code", std::move(code)}};
  if (fieldId) record["fieldId"] = std::move(*fieldId);
  return record;
}

Reply errorReply(int status, std::string message, std::string code, std::optional<std::string> fieldId) {
  return jsonReply(errorRecord(std::move(message), std::move(code), std::move(fieldId)), status);
}

// The errors go out as a bare JSON list with status 422.
Reply validationReply(std::vector<Json> errors) { return jsonReply(Json(std::move(errors)), 422); }

Json requestBody(const RecordedRequest& request) {
  auto body = Json::parse(request.body, nullptr, false);
  // An empty body is not valid JSON either, so it also gets 400, and the error carries no field
  // id.
  if (body.is_discarded()) throw BadRequest{"The request body is not valid JSON", std::nullopt};
  return body;
}

namespace {

// The bearer token of "Authorization: Bearer <token>" (scheme compared case-insensitively).
std::optional<std::string> bearerToken(const RecordedRequest& request) {
  const auto header = request.header("Authorization");
  // The header must be longer than the 7 characters of "Bearer ", so a scheme without a token is
  // refused.
  if (!header || header->size() <= 7) return std::nullopt;
  std::string scheme = header->substr(0, 7);
  // The scheme is compared in lower case, so "BEARER abc" is accepted. The token is the rest of
  // the header, untrimmed.
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "bearer ") return std::nullopt;
  return header->substr(7);
}

}  // namespace

Handler platformHandler(std::shared_ptr<World> world, WorldHandler handler, Access access) {
  return [world = std::move(world), handler = std::move(handler), access](const RecordedRequest& request,
                                                                           const PathParams& params) {
    Reply reply;
    try {
      // Open routes skip both parsing and checking the token.
      const auto token = access == Access::open ? std::nullopt : bearerToken(request);
      // Every other access level needs a token in the issued set; anything else gets 401 before
      // the handler runs.
      if (access != Access::open && (!token || !world->isIssuedToken(*token))) {
        reply = errorReply(401, "The access token is missing or was not issued by the platform", "UNAUTHORIZED");
      } else {
        reply = handler(*world, request, params);
      }
    } catch (const BadRequest& bad) {
      reply = errorReply(400, bad.message, "BAD_REQUEST", bad.fieldId);
    } catch (const std::exception& e) {
      // A body of the wrong shape: the platform refuses it rather than failing.
      reply = errorReply(400, std::string("The request could not be read: ") + e.what(), "BAD_REQUEST");
    }
    // Every reply gets a fresh Request-Id, errors and 401s included.
    reply.headers.emplace_back("Request-Id", world->nextRequestId());
    return reply;
  };
}

}  // namespace tivaro::sandbox
