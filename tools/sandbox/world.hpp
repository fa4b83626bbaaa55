#pragma once
// The fake platform's state: the seed data, as changed by the requests it has answered, and the
// runtime records the seed has no place for (open card-onboarding sessions). Thread-safe: the
// server answers on its own threads while tests read and change the world.
//
//   auto world = World::seeded();
//   installPlatform(sandbox, world);                         // every route, answering from `world`
//   world->access([](SeedData& d) { d.termsAccepted = false; });
//   world->reseed(defaultSeed());                            // as new, whatever ran before
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox/route_table.hpp"
#include "sandbox/seed_data.hpp"

namespace tivaro::sandbox {

class World {
 public:
  explicit World(SeedData seed = defaultSeed());
  // A new world with the default seed.
  static std::shared_ptr<World> seeded();

  // Where clients reach the platform ("http://127.0.0.1:port"); option-source URLs and the
  // verification link start with it. Set by installPlatform().
  void setBaseUrl(std::string url);
  std::string baseUrl() const;

  // Replaces the data with `seed`, as a world just created with it: the seeded transfers' stages
  // start again from now on the world's clock, and transfers submitted before move on no more.
  void reseed(SeedData seed);

  // Runs `f` on the data under the world's lock.
  template <class F>
  decltype(auto) access(F&& f) {
    std::lock_guard lock(mutex_);
    return std::forward<F>(f)(data_);
  }
  template <class F>
  decltype(auto) access(F&& f) const {
    std::lock_guard lock(mutex_);
    return std::forward<F>(f)(static_cast<const SeedData&>(data_));
  }

  // A fresh identifier: the prefix and a number no other identifier of this world has ("r-9001").
  std::string nextId(std::string_view prefix);
  // A fresh platform request id, sent as "Request-Id" with every answer.
  std::string nextRequestId();

  // Card onboarding. A session gives a card id after the seed's number of polls; status "PENDING"
  // until then, "COMPLETED" after. Unknown ids give nothing.
  Json openCardSession(const std::string& entityMode);
  std::optional<Json> pollCardSession(const std::string& sessionId);
  // Ends a session as "EXPIRED" (tests and the demo); false for an unknown id.
  bool expireCardSession(const std::string& sessionId);
  // The card a finished session saved: brand and full number; nothing for an unknown card id.
  std::optional<std::pair<std::string, std::string>> savedCard(const std::string& cardId) const;

  // ---- sender tokens
  // A new bearer token for the sender, shaped like the platform's (three Base64url parts whose
  // payload holds "sub" (the client id and "@clients") and the sender id under the seed's claim),
  // with a random signature part, so it cannot be guessed.
  std::string issueSenderToken(const std::string& clientId, const std::string& senderId);
  // Accepts `token` as if the platform had issued it (tests with a fixed token).
  void acceptToken(std::string token);
  bool isIssuedToken(std::string_view token) const;

  // ---- transfers submitted by hosts
  // How many transfer submissions reached the platform (accepted or refused); a request cut off
  // by an injected fault never does.
  std::size_t submissionsReceived() const { return submissions_; }
  void countSubmission() { ++submissions_; }

  // ---- the server's clock: seconds since the world began
  // Real time unless a test holds it; held, it moves only with advanceClock().
  double now() const;
  void holdClock(double at = 0);
  void advanceClock(double seconds);

  // ---- transfers moving on
  // Starts the stages of `transferId` at the current time (submitted transfers).
  void startTransferProgress(const std::string& transferId, std::vector<SeedStatusStep> steps);
  // Ends the stages of `transferId`: its status stays as it is (a cancelled transfer).
  void stopTransferProgress(const std::string& transferId);
  // Sets every moving transfer's "status" and "canCancel" to its stage at the current time.
  // Handlers that answer with transfers call it first.
  void advanceTransfers();

 private:
  struct Progress {
    double startedAt = 0;
    std::vector<SeedStatusStep> steps;
  };

  double clockLocked() const;

  struct CardSession {
    std::string entityMode;
    int polls = 0;
    std::string status = "PENDING";
    std::optional<std::string> cardId;
  };

  mutable std::mutex mutex_;
  SeedData data_;
  std::string baseUrl_;
  std::map<std::string, CardSession, std::less<>> cardSessions_;
  std::map<std::string, std::pair<std::string, std::string>, std::less<>> savedCards_;
  std::set<std::string, std::less<>> tokens_;
  std::map<std::string, Progress, std::less<>> progress_;
  std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
  std::optional<double> heldClock_;
  std::atomic<std::uint64_t> nextNumber_{9001};
  std::atomic<std::uint64_t> nextRequestNumber_{1};
  std::atomic<std::size_t> submissions_{0};
};

// ---- lookups over the data (call inside access())

const SeedCurrency* findCurrency(const SeedData& data, std::string_view iso3Code);
const SeedCountry* findCountry(const SeedData& data, std::string_view iso3Code);
const SeedCorridor* findCorridor(const SeedData& data, std::string_view countryIso3Code,
                                 std::string_view currencyIso3Code, std::string_view transferMethod);
// The record in `list` whose `key` holds `id`; null when none does.
Json* findRecord(std::vector<Json>& list, std::string_view key, std::string_view id);
const Json* findRecord(const std::vector<Json>& list, std::string_view key, std::string_view id);

// ---- record builders shared by the seed and the handlers

Json currencyJson(const SeedCurrency& currency);
Json amountJson(double valueMinor, const SeedCurrency& currency);
// The platform's wording of a delivery time code.
std::string deliverySLAName(std::string_view id);

// A quote over `corridor` for `amount` in minor units of the side `quoteBy` names ("SEND_AMOUNT":
// the source currency, "RECEIVE_AMOUNT": the destination currency). The other side follows from
// the rate (received amounts rounded to the nearest minor unit, sent amounts rounded up); the fee
// is the corridor's and the total cost is the sent amount plus the fee.
Json priceQuote(const SeedCorridor& corridor, const SeedCurrency& source, const SeedCurrency& destination,
                std::string_view quoteBy, std::int64_t amount, const std::string& quoteHistoryId);

// A transfer as the platform records it, priced from its corridor.
struct TransferDraft {
  std::string id;
  std::string confirmationNumber;
  std::string status;
  bool canCancel = false;
  std::string createdAt;      // "yyyy-MM-dd'T'HH:mm:ss.SSSSSSZ"
  std::string dateAvailable;  // "MM/d/yyyy"
  std::string recipientId;
  std::optional<std::string> accountId;
  std::string countryIso3Code;
  std::string currencyIso3Code;
  std::string method;
  std::string quoteBy = "SEND_AMOUNT";
  std::int64_t amount = 0;  // minor units of the side `quoteBy` names
  std::vector<Json> fields;
  std::optional<std::string> quoteHistoryId;
};
// The transfer record; nothing when its corridor, currencies or recipient are unknown (without a known
// account the record has no account details).
std::optional<Json> transferRecord(const SeedData& data, const TransferDraft& draft);

// ---- answers

// A JSON answer (a "Request-Id" is added by platformHandler()).
Reply jsonReply(const Json& body, int status = 200);
// The platform's error record: {"message", "code", "fieldId"?}.
Json errorRecord(std::string message, std::string code, std::optional<std::string> fieldId = std::nullopt);
// One error record as the body.
Reply errorReply(int status, std::string message, std::string code, std::optional<std::string> fieldId = std::nullopt);
// A list of error records with status 422, as the platform reports invalid input.
Reply validationReply(std::vector<Json> errors);

using WorldHandler = std::function<Reply(World& world, const RecordedRequest& request, const PathParams& params)>;
// Who may call a route: the sender with a bearer token the world issued, or anyone (lists that
// the module also fetches from other hosts, without a token).
enum class Access { senderToken, open };
// A route of the platform: refuses a request without an issued bearer token with 401 (unless
// the route is open), answers from the world, adds "Request-Id" to every answer, and turns a body
// that cannot be read or any other fault of the handler into an error record.
Handler platformHandler(std::shared_ptr<World> world, WorldHandler handler, Access access = Access::senderToken);

// The request's JSON body; throws BadRequest (answered as 400) when it is not JSON.
Json requestBody(const RecordedRequest& request);
struct BadRequest {
  std::string message;
  std::optional<std::string> fieldId;
};

}  // namespace tivaro::sandbox
