#include "sandbox/world.hpp"

#include <cmath>
#include <exception>
#include <utility>

namespace tivaro::sandbox {

World::World(SeedData seed) : data_(std::move(seed)) {}

std::shared_ptr<World> World::seeded() { return std::make_shared<World>(); }

void World::setBaseUrl(std::string url) {
  std::lock_guard lock(mutex_);
  baseUrl_ = std::move(url);
}

std::string World::baseUrl() const {
  std::lock_guard lock(mutex_);
  return baseUrl_;
}

std::string World::nextId(std::string_view prefix) {
  return std::string(prefix) + "-" + std::to_string(nextNumber_.fetch_add(1));
}

std::string World::nextRequestId() {
  static constexpr char kHex[] = "0123456789abcdef";
  // Shaped like the platform's ids: "req_" and 16 hexadecimal digits.
  std::uint64_t n = nextRequestNumber_.fetch_add(1) * 0x9E3779B97F4A7C15ull;
  std::string id = "req_";
  for (int shift = 60; shift >= 0; shift -= 4) id += kHex[(n >> shift) & 0xF];
  return id;
}

Json World::openCardSession(const std::string& entityMode) {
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
    if (it == cardSessions_.end()) return std::nullopt;
    auto& session = it->second;
    if (session.status == "PENDING" && ++session.polls > data_.cardSessionPollsBeforeCard) {
      session.status = "COMPLETED";
      session.cardId = "card-" + std::to_string(nextNumber_.fetch_add(1));
      savedCards_[*session.cardId] = {"Visa", "4000056655665556"};
    }
    Json status = {{"id", sessionId}, {"status", session.status}};
    if (session.cardId) status["cardId"] = *session.cardId;
    return status;
  }
}

bool World::expireCardSession(const std::string& sessionId) {
  std::lock_guard lock(mutex_);
  const auto it = cardSessions_.find(sessionId);
  if (it == cardSessions_.end()) return false;
  it->second.status = "EXPIRED";
  return true;
}

std::optional<std::pair<std::string, std::string>> World::savedCard(const std::string& cardId) const {
  std::lock_guard lock(mutex_);
  const auto it = savedCards_.find(cardId);
  if (it == savedCards_.end()) return std::nullopt;
  return it->second;
}

// ---- lookups

const SeedCurrency* findCurrency(const SeedData& data, std::string_view iso3Code) {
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
  for (const auto& corridor : data.corridors) {
    if (corridor.countryIso3Code == countryIso3Code && corridor.currencyIso3Code == currencyIso3Code &&
        corridor.transferMethod == transferMethod) {
      return &corridor;
    }
  }
  return nullptr;
}

Json* findRecord(std::vector<Json>& list, std::string_view key, std::string_view id) {
  for (auto& record : list) {
    const auto it = record.find(key);
    if (it != record.end() && it->is_string() && it->get_ref<const std::string&>() == id) return &record;
  }
  return nullptr;
}

const Json* findRecord(const std::vector<Json>& list, std::string_view key, std::string_view id) {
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
  return it == names.end() ? std::string(id) : it->second;
}

Json priceQuote(const SeedCorridor& corridor, const SeedCurrency& source, const SeedCurrency& destination,
                std::string_view quoteBy, std::int64_t amount, const std::string& quoteHistoryId) {
  const double sourceScale = std::pow(10.0, source.decimalPlaces);
  const double destinationScale = std::pow(10.0, destination.decimalPlaces);
  std::int64_t sendMinor = 0;
  std::int64_t receiveMinor = 0;
  if (quoteBy == "RECEIVE_AMOUNT") {
    receiveMinor = amount;
    // Rounded up, so the recipient gets at least the amount asked for.
    sendMinor = static_cast<std::int64_t>(
        std::ceil(static_cast<double>(amount) / destinationScale / corridor.rate * sourceScale - 1e-9));
  } else {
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

// ---- answers

Reply jsonReply(const Json& body, int status) {
  return Reply{status, {{"Content-Type", "application/json"}}, body.dump(), {}};
}

Json errorRecord(std::string message, std::string code, std::optional<std::string> fieldId) {
  Json record = {{"message", std::move(message)}, {"code", std::move(code)}};
  if (fieldId) record["fieldId"] = std::move(*fieldId);
  return record;
}

Reply errorReply(int status, std::string message, std::string code, std::optional<std::string> fieldId) {
  return jsonReply(errorRecord(std::move(message), std::move(code), std::move(fieldId)), status);
}

Reply validationReply(std::vector<Json> errors) { return jsonReply(Json(std::move(errors)), 422); }

Json requestBody(const RecordedRequest& request) {
  auto body = Json::parse(request.body, nullptr, false);
  if (body.is_discarded()) throw BadRequest{"The request body is not valid JSON", std::nullopt};
  return body;
}

Handler platformHandler(std::shared_ptr<World> world, WorldHandler handler) {
  return [world = std::move(world), handler = std::move(handler)](const RecordedRequest& request,
                                                                   const PathParams& params) {
    Reply reply;
    try {
      reply = handler(*world, request, params);
    } catch (const BadRequest& bad) {
      reply = errorReply(400, bad.message, "BAD_REQUEST", bad.fieldId);
    } catch (const std::exception& e) {
      // A body of the wrong shape: the platform refuses it rather than failing.
      reply = errorReply(400, std::string("The request could not be read: ") + e.what(), "BAD_REQUEST");
    }
    reply.headers.emplace_back("Request-Id", world->nextRequestId());
    return reply;
  };
}

}  // namespace tivaro::sandbox
