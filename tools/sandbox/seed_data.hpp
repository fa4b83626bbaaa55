#pragma once
// The seeded world of the fake platform as plain data: destination countries with their corridors
// (currency, delivery method, rate, fee, delivery time), the sender with terms and saved cards,
// recipients with accounts, transfers in several statuses, and the option lists behind the field
// schemas. Handlers compute their answers from it (quotes from amount, rate and fee; schemas per
// corridor), so tests and the demo change the data, not the handlers.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tivaro::sandbox {

using Json = nlohmann::json;

struct SeedCurrency {
  std::string name;
  std::string iso3Code;
  std::string symbol;
  int decimalPlaces = 2;
};

// One destination country in its platform spelling (equal to the module's English country list).
struct SeedCountry {
  std::string name;
  std::string iso3Code;
};

// One delivery method to one country in one currency, priced from the source currency.
struct SeedCorridor {
  std::string countryIso3Code;
  std::string currencyIso3Code;
  std::string transferMethod;  // "BANK_ACCOUNT", "CASH_PICKUP", "PUSH_TO_CARD", "MOBILE_WALLET"
  double rate = 1;             // destination major units per source major unit
  std::int64_t feeMinor = 0;   // transfer fee in minor units of the source currency
  std::string deliverySLA;     // "INSTANT", "SAME_BUSINESS_DAY", ...
};

// One choice of a dropdown.
struct SeedOption {
  std::string id;
  std::string name;
};

// A bank of a country's list, with its name lower-cased and without accents ("bbva mexico"): the
// bank search matches the module's folded query against it (the sandbox has no ICU to fold).
struct SeedBank {
  SeedOption option;
  std::string searchName;
};

// One stage of a transfer's life: from `afterSeconds` on the server's clock (counted from the
// transfer's creation, or from the world's start or last reseed for a seeded one) it has this status.
struct SeedStatusStep {
  double afterSeconds = 0;
  std::string status;
  bool canCancel = false;
};

// The host application's credentials at the platform: its backend asks for sender tokens and
// submits transfers with them.
struct SeedHostClient {
  std::string clientId;
  std::string clientSecret;
};

// The default seed's host client. The secret is a setting of the demo host with this default.
inline constexpr const char* kSandboxClientId = "client-7";
inline constexpr const char* kSandboxClientSecret = "sandbox-secret-6f2d8a41c95e";

// A state or province where cash can be picked up, with its cities.
struct SeedPickupRegion {
  std::string countryIso3Code;
  SeedOption region;
  std::vector<SeedOption> cities;
};

struct SeedData {
  std::string sourceCurrencyIso3Code = "USD";
  std::int64_t minimumSendMinor = 100;     // 1.00 in the source currency
  std::int64_t maximumSendMinor = 299999;  // 2,999.99

  std::vector<SeedCountry> countries;
  std::vector<SeedCurrency> currencies;  // the source currency and every destination currency
  std::vector<SeedCorridor> corridors;
  // Delivery methods whose quotes the platform cannot give at the moment: their quote requests
  // fail (tests of options without a quote).
  std::set<std::string> unquotableMethods;

  // The authenticated sender (a sender-details record) and the platform's policies.
  Json sender;
  bool termsAccepted = true;
  std::vector<std::string> policies;
  // Saved funding cards (sender-account records).
  std::vector<Json> senderAccounts;

  // Recipient records, each with its "recipientAccounts".
  std::vector<Json> recipients;
  // Transfer records, newest first.
  std::vector<Json> transfers;
  // How transfers move on: the stages of seeded transfers by id (the others keep their status),
  // and the stages of every transfer a host submits.
  std::map<std::string, std::vector<SeedStatusStep>> transferProgress;
  std::vector<SeedStatusStep> submittedTransferProgress;

  // The host clients the platform knows, and the claim under which its tokens carry the sender id.
  std::vector<SeedHostClient> hostClients;
  std::string senderIdClaim = "https://api.tivaro.example/sender_id";

  // Dropdown data: banks per country code, pickup regions with cities, cash-pickup payers per
  // country code, and the transfer's own dropdowns.
  std::map<std::string, std::vector<SeedBank>> banks;
  std::vector<SeedPickupRegion> pickupRegions;
  std::map<std::string, std::vector<SeedOption>> payers;
  std::vector<SeedOption> sourcesOfFunds;
  std::vector<SeedOption> remittancePurposes;
  std::vector<SeedOption> walletProviders;  // Philippine wallets, by provider code

  // A card-onboarding session gives its card after this many status polls.
  int cardSessionPollsBeforeCard = 3;
};

// The default world: Mexico, Guatemala, Colombia, the Philippines and India; El Salvador paid out
// in dollars (a quote without exchange); Peru listed without any corridor.
SeedData defaultSeed();

}  // namespace tivaro::sandbox
