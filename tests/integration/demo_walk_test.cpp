// The demo host's scripted walk, run here as scripts/demo runs it: against the fake platform on a
// free loopback port, every journey to its end, leaving a PNG and a text dump per visited screen,
// and the platform receiving what each journey did.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo_app.hpp"
#include "platform/data/uuid.hpp"
#include "sandbox/fake_platform.hpp"
#include "support/configuration_scope.hpp"
#include "support/resolver_scope.hpp"
#include "walk.hpp"

namespace tivaro {
namespace {

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size in a PNG's header; nothing when the file is not a PNG.
std::optional<PngSize> pngSize(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
  auto big = [&](std::size_t at) {
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 |
           std::uint32_t(head[at + 3]);
  };
  return PngSize{big(16), big(20)};
}

// The value of the field `id` in a request's "fields", or the empty text.
std::string fieldValue(const nlohmann::json& body, const std::string& id) {
  for (const auto& field : body.value("fields", nlohmann::json::array())) {
    if (field.value("id", "") == id && field.contains("value") && field["value"].is_string()) return field["value"];
  }
  return {};
}

class DemoWalkTest : public ::testing::Test {
 protected:
  DemoWalkTest() {
    // As the demo host starts it: a little latency, so the loading state stays up until the walk
    // has looked at it.
    sandbox::Switches switches;
    switches.latency = std::chrono::milliseconds(250);
    fake.server.setSwitches(switches);
  }
  ~DemoWalkTest() override { std::filesystem::remove_all(output); }

  // The requests the platform received, as "METHOD path".
  std::vector<std::string> received(const std::string& method, const std::string& pathPrefix) const {
    std::vector<std::string> out;
    for (const auto& request : fake.server.requests()) {
      if (request.method == method && request.path.starts_with(pathPrefix)) out.push_back(method + " " + request.path);
    }
    return out;
  }

  testing::ConfigurationScope configuration;
  testing::ResolverScope resolver;
  sandbox::FakePlatform fake;
  std::filesystem::path output = std::filesystem::temp_directory_path() / ("tivaro-walk-" + platform::uuidString());
};

TEST_F(DemoWalkTest, WalksEveryJourneyAndLeavesAPictureAndADumpPerVisitedScreen) {
  std::ostringstream printed;
  demo::WalkReport report;
  {
    demo::DemoApp app({.platformURL = fake.server.baseUrl(),
                       .credentials = {sandbox::kSandboxClientId, sandbox::kSandboxClientSecret}},
                      [&](const std::string& note) { printed << note << "\n"; });
    report = demo::runWalk(app, {.outputDirectory = output, .scale = 1, .world = fake.world}, printed);
  }
  ASSERT_TRUE(report.completed) << report.failure << "\n" << printed.str();

  std::map<int, std::vector<std::string>> names;
  // The six-second progress screen is pictured when the walk sees it; on a loaded machine the walk
  // may first look after it has gone, so its presence is not part of the order checked.
  for (const auto& screen : report.screens) {
    if (screen.name != "submitting") names[screen.journey].push_back(screen.name);
  }
  const std::vector<std::string> firstTransfer{
      "host-home",    "loading",        "terms",     "start-transfer", "countries",     "amount",
      "quote",        "quotes-per-method", "new-recipient", "new-recipient-filled", "new-bank-account",
      "bank-search",  "bank-found",     "bank-chosen", "bank-account-filled", "funding-cards", "card-page",
      "review",       "success",   "transfer-details"};
  const std::map<int, std::vector<std::string>> expected{
      {1, firstTransfer},
      {2, {"host-home", "loading", "home", "start-transfer", "countries", "amount", "quote", "quotes-per-method",
           "recipients", "missing-information", "missing-information-filled", "pickup-location", "pickup-states",
           "pickup-state-chosen", "pickup-cities", "pickup-city-chosen", "pickup-payers", "pickup-payer-chosen",
           "pickup-branches", "pickup-location-filled", "funding-cards", "additional-information",
           "additional-information-filled", "review", "success", "transfer-details"}},
      {3, {"host-home", "loading", "home", "start-transfer", "countries", "amount", "quote", "quotes-per-method",
           "recipients", "recipient-profile", "missing-information", "mobile-wallet", "wallet-providers",
           "wallet-provider-chosen", "mobile-wallet-filled", "funding-cards", "additional-information",
           "additional-information-filled", "review", "success", "transfer-details",
           "host-home", "loading", "home", "start-transfer", "countries", "amount", "quote", "quotes-per-method",
           "recipients", "recipient-profile", "missing-information", "recipient-card-page", "funding-cards",
           "additional-information", "additional-information-filled", "review", "success",
           "transfer-details"}},
      {4, {"host-home", "loading", "home", "recipient-list", "recipient-search", "recipient-profile", "account-sheet",
           "delete-account-confirmation", "profile-without-account", "delete-recipient-confirmation",
           "search-after-deletion", "list-without-recipient"}},
      {5, {"host-home", "loading", "home", "funding-cards", "card-details", "delete-card-confirmation",
           "cards-without-card", "card-page", "cards-with-new-card"}},
      {6, {"host-home", "loading", "home", "transfer-history", "transfer-status", "transfer-details", "receipt",
           "pending-transfers", "pending-status", "share-sheet", "cancel-confirmation", "cancelled-status",
           "pending-after-cancel", "host-transfer-details"}},
      {7, {"host-home", "loading", "home", "start-transfer", "countries", "amount", "quote", "quotes-per-method",
           "identity-check", "identity-page", "recipients", "session-countdown", "session-expired"}},
      {8, firstTransfer},
  };
  EXPECT_EQ(names, expected);

  // One picture and one dump per visited screen, named in walk order, and nothing else.
  std::set<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(output)) saved.insert(entry.path());
  EXPECT_EQ(saved.size(), 2 * report.screens.size());
  for (std::size_t i = 0; i < report.screens.size(); ++i) {
    const auto& screen = report.screens[i];
    SCOPED_TRACE(screen.png.string());
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "%03zu-j%d-", i + 1, screen.journey);
    EXPECT_EQ(screen.png.filename().string(), prefix + screen.name + ".png");
    EXPECT_TRUE(saved.contains(screen.png));
    EXPECT_TRUE(saved.contains(screen.text));
    const auto size = pngSize(screen.png);
    ASSERT_TRUE(size.has_value()) << "not a PNG";
    EXPECT_EQ(size->width, 390u);  // the screen in points, at scale 1
    EXPECT_EQ(size->height, 844u);
    std::ifstream dump(screen.text);
    const std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty());
    EXPECT_NE(printed.str().find(screen.name + " ==="), std::string::npos) << "each screen is printed as text";
  }

  // What the transfers' details show of the platform's data: a cash pickup's location without the
  // sender's source of funds and its purpose by name, an account number under the corridor's name
  // for it, and the date available in the language's own form (the same day as the submission).
  auto dumpOf = [&](int journey, const std::string& name) {
    std::string text;
    for (const auto& screen : report.screens) {
      if (screen.journey != journey || screen.name != name) continue;
      std::ifstream dump(screen.text);
      text.assign(std::istreambuf_iterator<char>(dump), std::istreambuf_iterator<char>());
    }
    return text;
  };
  // The text shown right after the text `label`.
  auto valueAfter = [](const std::string& dump, const std::string& label) {
    const auto at = dump.find("Text \"" + label + "\"");
    if (at == std::string::npos) return std::string("<no " + label + ">");
    const auto start = dump.find("Text \"", at + label.size() + 7);
    if (start == std::string::npos) return std::string();
    return dump.substr(start + 6, dump.find('"', start + 6) - start - 6);
  };
  const std::string cashDetails = dumpOf(2, "transfer-details");
  EXPECT_EQ(valueAfter(cashDetails, "Location"),
            "Elektra Guadalajara Centro\\nElektra\\nGuadalajara\\nJalisco") << cashDetails;
  EXPECT_EQ(valueAfter(cashDetails, "Purpose of payment"), "Family support");
  const std::string bankDetails = dumpOf(1, "transfer-details");
  EXPECT_EQ(valueAfter(bankDetails, "CLABE"), "*5432") << bankDetails;
  EXPECT_EQ(valueAfter(bankDetails, "Date available\u00B9"), valueAfter(bankDetails, "Date submitted"));
  const std::string spanishDetails = dumpOf(8, "transfer-details");
  EXPECT_EQ(valueAfter(spanishDetails, "Fecha de disponibilidad\u00B9"), valueAfter(spanishDetails, "Fecha de env\u00EDo"))
      << spanishDetails;
  // The platform names the card's and the recipient's fields in the sender's language.
  EXPECT_EQ(valueAfter(spanishDetails, "Nombre en la tarjeta"), "Alex Morgan");
  EXPECT_NE(dumpOf(8, "new-recipient").find("Ciudad"), std::string::npos);

  // What the journeys did reached the platform, once each: the first transfer (twice, in English
  // and in Spanish) accepted the terms, saved its recipient and her bank account and a card, and
  // the host submitted it once with the amounts quoted; the cash pickup completed the saved
  // recipient's details and was submitted with the chosen pickup location.
  EXPECT_EQ(received("POST", "/v1/accept-policies").size(), 2u);
  std::vector<nlohmann::json> recipients, recipientUpdates, accounts, submissions;
  for (const auto& request : fake.server.requests()) {
    if (request.method == "PUT" && request.path.starts_with("/v1/recipients/") &&
        request.path.find("/accounts") == std::string::npos) {
      recipientUpdates.push_back(nlohmann::json::parse(request.body));
    }
    if (request.method != "POST") continue;
    if (request.path == "/v1/recipients") recipients.push_back(nlohmann::json::parse(request.body));
    if (request.path.starts_with("/v1/recipients/") && request.path.ends_with("/accounts")) {
      accounts.push_back(nlohmann::json::parse(request.body));
    }
    if (request.path == "/host/v1/transfers") submissions.push_back(nlohmann::json::parse(request.body));
  }
  ASSERT_EQ(recipients.size(), 2u);
  std::vector<nlohmann::json> bankAccounts, walletAccounts;
  for (const auto& account : accounts) {
    if (account["transferMethod"] == "BANK_ACCOUNT") bankAccounts.push_back(account);
    if (account["transferMethod"] == "MOBILE_WALLET") walletAccounts.push_back(account);
  }
  ASSERT_EQ(bankAccounts.size(), 2u);
  // In walk order: the first transfer, the cash pickup, the wallet and the card, the first
  // transfer in Spanish.
  ASSERT_EQ(submissions.size(), 5u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& submission = submissions[i == 0 ? 0 : 4];
    EXPECT_NE(recipients[i].dump().find("Luc\u00EDa"), std::string::npos) << recipients[i].dump();
    EXPECT_NE(bankAccounts[i].dump().find("012180015098765432"), std::string::npos) << bankAccounts[i].dump();
    EXPECT_NE(bankAccounts[i].dump().find("BBVA_MX"), std::string::npos) << bankAccounts[i].dump();
    EXPECT_EQ(submission["dstCountryIso3Code"], "MEX");
    EXPECT_EQ(submission["transferMethod"], "BANK_ACCOUNT");
    EXPECT_EQ(submission["amount"], 25000);
    EXPECT_EQ(submission["fee"], 299);
  }
  ASSERT_FALSE(recipientUpdates.empty());
  EXPECT_EQ(fieldValue(recipientUpdates[0], "ADDRESS_CITY"), "Guadalajara") << recipientUpdates[0].dump();
  const auto& cash = submissions[1];
  EXPECT_EQ(cash["recipientId"], "rcp-1001");
  EXPECT_EQ(cash["transferMethod"], "CASH_PICKUP");
  EXPECT_EQ(cash["amount"], 30000);
  EXPECT_EQ(cash["fee"], 399);
  EXPECT_EQ(fieldValue(cash, "PAYER_STATE_PROVINCE"), "JAL") << cash.dump();
  EXPECT_EQ(fieldValue(cash, "PAYER_CITY"), "GDL");
  EXPECT_EQ(fieldValue(cash, "PAYER"), "ELEKTRA");
  EXPECT_EQ(fieldValue(cash, "PAYER_LOCATION"), "ELEKTRA-GDL-01");
  EXPECT_EQ(fieldValue(cash, "SOURCE_OF_FUNDS"), "SALARY");
  EXPECT_EQ(fieldValue(cash, "REMITTANCE_PURPOSE"), "FAMILY_SUPPORT");

  // The wallet was saved with the provider and number typed, and each transfer went to the
  // account made for it.
  ASSERT_EQ(walletAccounts.size(), 1u);
  EXPECT_EQ(fieldValue(walletAccounts[0], "MOBILE_WALLET_PROVIDER"), "PH010198") << walletAccounts[0].dump();
  EXPECT_NE(walletAccounts[0].dump().find("9171234567"), std::string::npos) << walletAccounts[0].dump();
  struct Sent {
    const char* recipientId;
    const char* country;
    const char* method;
    int amount;
    int fee;
    const char* seededAccountId;  // the recipient's seeded account of that method, which the journey removed
  };
  const Sent sent[] = {{"rcp-1004", "PHL", "MOBILE_WALLET", 10000, 199, "acc-1401"},
                       {"rcp-1001", "MEX", "PUSH_TO_CARD", 15000, 499, "acc-1103"}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& transfer = submissions[2 + i];
    SCOPED_TRACE(transfer.dump());
    EXPECT_EQ(transfer["recipientId"], sent[i].recipientId);
    EXPECT_EQ(transfer["dstCountryIso3Code"], sent[i].country);
    EXPECT_EQ(transfer["transferMethod"], sent[i].method);
    EXPECT_EQ(transfer["amount"], sent[i].amount);
    EXPECT_EQ(transfer["fee"], sent[i].fee);
    const auto accountId = transfer.value("recipientAccountId", "");
    EXPECT_FALSE(accountId.empty());
    EXPECT_NE(accountId, sent[i].seededAccountId);
  }

  // The identity check asked the platform for its page once, and no transfer left that journey.
  EXPECT_EQ(received("GET", "/v1/senders/verification/link").size(), 1u);
  EXPECT_EQ(received("DELETE", "/v1/recipients/"),
            (std::vector<std::string>{"DELETE /v1/recipients/rcp-1001/accounts/acc-1101", "DELETE /v1/recipients/rcp-1001"}));
  EXPECT_EQ(received("DELETE", "/v1/accounts/"), std::vector<std::string>{"DELETE /v1/accounts/sa-3002"});
  EXPECT_EQ(received("POST", "/v1/accounts").size(), 3u);  // a card in each first transfer, and one added

  // The module worked against the platform with the token the host fetched for it on each
  // launch, and no token reached the printed output.
  std::size_t tokenRequests = 0;
  std::set<std::string> tokens;
  for (const auto& request : fake.server.requests()) {
    if (request.method == "POST" && request.path == "/host/v1/sender-tokens") ++tokenRequests;
    if (!request.path.starts_with("/v1/") || request.path.starts_with("/v1/options/")) continue;
    const auto authorization = request.header("Authorization").value_or("");
    ASSERT_TRUE(authorization.starts_with("Bearer ")) << request.target;
    tokens.insert(authorization.substr(7));
  }
  const std::size_t launches = 10;  // one per journey and transfer, and the host's latest transfer
  EXPECT_EQ(tokenRequests, launches);
  EXPECT_EQ(tokens.size(), launches);
  for (const auto& token : tokens) {
    EXPECT_TRUE(fake.world->isIssuedToken(token));
    EXPECT_EQ(printed.str().find(token), std::string::npos);
  }
}

TEST_F(DemoWalkTest, WalksOneJourneyAlone) {
  std::ostringstream printed;
  demo::WalkReport report;
  {
    demo::DemoApp app({.platformURL = fake.server.baseUrl(),
                       .credentials = {sandbox::kSandboxClientId, sandbox::kSandboxClientSecret}},
                      [&](const std::string& note) { printed << note << "\n"; });
    report = demo::runWalk(app, {.outputDirectory = output, .scale = 1, .journeys = {5}, .world = fake.world}, printed);
  }
  ASSERT_TRUE(report.completed) << report.failure << "\n" << printed.str();
  ASSERT_FALSE(report.screens.empty());
  EXPECT_EQ(report.screens.front().png.filename().string(), "001-j5-host-home.png");
  for (const auto& screen : report.screens) EXPECT_EQ(screen.journey, 5);
  EXPECT_TRUE(received("DELETE", "/v1/recipients/").empty());
}

}  // namespace
}  // namespace tivaro
