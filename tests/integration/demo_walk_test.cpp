// The demo host's scripted walk, run here as scripts/demo runs it: against the fake platform on a
// free loopback port, every journey to its end, leaving a PNG and a text dump per visited screen
// and the page that shows them, saying a line per journey, and the platform receiving what each
// journey did.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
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
#include "support/scratch_folder.hpp"
#include "walk.hpp"
#include "walk_page.hpp"
#include "walk_processes.hpp"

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
std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string fieldValue(const nlohmann::json& body, const std::string& id) {
  for (const auto& field : body.value("fields", nlohmann::json::array())) {
    if (field.value("id", "") == id && field.contains("value") && field["value"].is_string()) return field["value"];
  }
  return {};
}

namespace fs = std::filesystem;

// A picture of the user's in the walk's folder: a walk leaves it as it is.
const char kUsersPicture[] = "001-holiday.png";
const std::string kUsersPictureBytes("\x89PNG\r\n\x1a\n\0our holiday", 20);

// What a folder holds, recursively and without following links: each entry's path in it and its
// bytes (a link's target, "folder" for a folder).
std::map<std::string, std::string> folderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const auto name = fs::relative(it->path(), folder).string();
    if (it->is_symlink()) {
      contents[name] = "link to " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      contents[name] = "folder";
    } else {
      contents[name] = fileText(it->path());
    }
  }
  return contents;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using testing::ScratchFolder;

class DemoWalkTest : public ::testing::Test {
 protected:
  DemoWalkTest() {
    // As the demo host starts it for the walk.
    sandbox::Switches switches;
    switches.latency = demo::kWalkLatency;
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

// The journeys in groups of similar length, each walked in a process of its own beside the others;
// a group runs its journeys one after another in one app, as scripts/demo runs them all.
struct WalkGroup {
  const char* name;
  std::vector<int> journeys;
};

// Every journey in one group; the longest (two transfers) alone. Each group is a shard of the
// test run of its own (tests/CMakeLists.txt).
const WalkGroup kWalkGroups[] = {{"FirstTransfer", {1}},
                                 {"FirstTransferInSpanish", {8}},
                                 {"WalletAndCard", {3}},
                                 {"CashPickupRecipientsAndCards", {2, 4, 5}},
                                 {"HistoryAndIdentityCheck", {6, 7}}};

class DemoWalkGroupTest : public DemoWalkTest, public ::testing::WithParamInterface<WalkGroup> {
 protected:
  // The folder already holds a picture of the user's and a file an earlier walk recorded: the walk
  // replaces only the latter.
  static constexpr const char* kEarlierScreen = "250-j9-earlier.png";

  void SetUp() override {
    fs::create_directories(output);
    std::ofstream(output / kUsersPicture, std::ios::binary) << kUsersPictureBytes;
    ASSERT_TRUE(demo::recordWalkFile(output, kEarlierScreen));
    std::ofstream(output / kEarlierScreen) << "an earlier walk's";
    demo::DemoApp app({.platformURL = fake.server.baseUrl(),
                       .credentials = {sandbox::kSandboxClientId, sandbox::kSandboxClientSecret}},
                      [&](const std::string& note) { printed << note << "\n"; });
    report = demo::runWalk(app, {.outputDirectory = output, .scale = 1, .journeys = GetParam().journeys, .world = fake.world},
                           printed);
  }

  bool walked(int journey) const {
    const auto& journeys = GetParam().journeys;
    return std::find(journeys.begin(), journeys.end(), journey) != journeys.end();
  }

  // The text dump of a journey's screen, or the empty text.
  std::string dumpOf(int journey, const std::string& name) const {
    std::string text;
    for (const auto& screen : report.screens) {
      if (screen.journey != journey || screen.name != name) continue;
      std::ifstream dump(screen.text);
      text.assign(std::istreambuf_iterator<char>(dump), std::istreambuf_iterator<char>());
    }
    return text;
  }

  // The bodies of the requests `method` to exactly `path`.
  std::vector<nlohmann::json> bodies(const std::string& method, const std::string& path) const {
    std::vector<nlohmann::json> out;
    for (const auto& request : fake.server.requests()) {
      if (request.method == method && request.path == path) out.push_back(nlohmann::json::parse(request.body));
    }
    return out;
  }

  std::ostringstream printed;
  demo::WalkReport report;
};

// The text shown right after the text `label`.
std::string valueAfter(const std::string& dump, const std::string& label) {
  const auto at = dump.find("Text \"" + label + "\"");
  if (at == std::string::npos) return std::string("<no " + label + ">");
  const auto start = dump.find("Text \"", at + label.size() + 7);
  if (start == std::string::npos) return std::string();
  return dump.substr(start + 6, dump.find('"', start + 6) - start - 6);
}

TEST_P(DemoWalkGroupTest, WalksItsJourneysAndLeavesAPictureAndADumpPerVisitedScreen) {
  ASSERT_TRUE(report.completed) << report.failure << "\n" << printed.str();

  // The module's loading state and a submission's progress course are pictured when the walk sees
  // them; on a loaded machine the walk may first look after they have gone, so they are not part of
  // the order checked, but where pictured they follow the screen that leads to them.
  const std::map<std::string, std::string> kFleeting{{"loading", "host-home"}, {"submitting", "review"}};
  std::map<int, std::vector<std::string>> names;
  for (std::size_t i = 0; i < report.screens.size(); ++i) {
    const auto& screen = report.screens[i];
    if (const auto fleeting = kFleeting.find(screen.name); fleeting != kFleeting.end()) {
      EXPECT_TRUE(i > 0 && report.screens[i - 1].name == fleeting->second) << screen.png;
      continue;
    }
    names[screen.journey].push_back(screen.name);
  }
  const std::vector<std::string> firstTransfer{
      "host-home",    "terms",     "start-transfer", "countries",     "amount",
      "quote",        "quotes-per-method", "new-recipient", "new-recipient-filled", "new-bank-account",
      "bank-search",  "bank-found",     "bank-chosen", "bank-account-filled", "funding-cards", "card-page",
      "review",       "success",   "transfer-details"};
  const std::map<int, std::vector<std::string>> screensOf{
      {1, firstTransfer},
      {2, {"host-home", "home", "start-transfer", "countries", "amount", "quote", "quotes-per-method",
           "recipients", "missing-information", "missing-information-filled", "pickup-location", "pickup-states",
           "pickup-state-chosen", "pickup-cities", "pickup-city-chosen", "pickup-payers", "pickup-payer-chosen",
           "pickup-branches", "pickup-location-filled", "funding-cards", "additional-information",
           "additional-information-filled", "review", "success", "transfer-details"}},
      {3, {"host-home", "home", "start-transfer", "countries", "amount", "quote", "quotes-per-method",
           "recipients", "recipient-profile", "missing-information", "mobile-wallet", "wallet-providers",
           "wallet-provider-chosen", "mobile-wallet-filled", "funding-cards", "additional-information",
           "additional-information-filled", "review", "success", "transfer-details",
           "host-home", "home", "start-transfer", "countries", "amount", "quote", "quotes-per-method",
           "recipients", "recipient-profile", "missing-information", "recipient-card-page", "funding-cards",
           "additional-information", "additional-information-filled", "review", "success",
           "transfer-details"}},
      {4, {"host-home", "home", "recipient-list", "recipient-search", "recipient-profile", "account-sheet",
           "delete-account-confirmation", "profile-without-account", "delete-recipient-confirmation",
           "search-after-deletion", "list-without-recipient"}},
      {5, {"host-home", "home", "funding-cards", "card-details", "delete-card-confirmation",
           "cards-without-card", "card-page", "cards-with-new-card"}},
      {6, {"host-home", "home", "transfer-history", "transfer-status", "transfer-details", "receipt",
           "pending-transfers", "pending-status", "share-sheet", "cancel-confirmation", "cancelled-status",
           "pending-after-cancel", "host-transfer-details"}},
      {7, {"host-home", "home", "start-transfer", "countries", "amount", "quote", "quotes-per-method",
           "identity-check", "identity-page", "recipients", "session-countdown", "session-expired"}},
      {8, firstTransfer},
  };
  std::map<int, std::vector<std::string>> expected;
  for (int journey : GetParam().journeys) expected[journey] = screensOf.at(journey);
  EXPECT_EQ(names, expected);

  // One picture and one dump per visited screen, named in walk order, and besides them only the page,
  // the walk's record and the user's picture, as it was.
  std::set<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(output)) {
    const auto name = entry.path().filename();
    if (name != "index.html" && name != demo::kWalkRecordName && name != kUsersPicture) saved.insert(entry.path());
  }
  EXPECT_EQ(fileText(output / kUsersPicture), kUsersPictureBytes);
  EXPECT_EQ(saved.size(), 2 * report.screens.size());
  for (std::size_t i = 0; i < report.screens.size(); ++i) {
    const auto& screen = report.screens[i];
    SCOPED_TRACE(screen.png.string());
    EXPECT_EQ(screen.png.filename().string(), demo::screenFileName(i + 1, screen.journey, screen.name, ".png"));
    EXPECT_TRUE(saved.contains(screen.png));
    EXPECT_TRUE(saved.contains(screen.text));
    const auto size = pngSize(screen.png);
    ASSERT_TRUE(size.has_value()) << "not a PNG";
    EXPECT_EQ(size->width, 390u);  // the screen in points, at scale 1
    EXPECT_EQ(size->height, 844u);
    std::ifstream dump(screen.text);
    const std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty());
  }
  // One line per journey, with its screens; the dumps stay in their files.
  std::vector<std::string> said;
  std::istringstream lines(printed.str());
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("host: ")) said.push_back(line);
  }
  std::vector<std::string> journeyLines;
  for (int journey : GetParam().journeys) {
    const auto screens = std::count_if(report.screens.begin(), report.screens.end(),
                                       [&](const auto& screen) { return screen.journey == journey; });
    journeyLines.push_back("journey " + std::to_string(journey) + ": " + std::to_string(screens) + " screens in");
  }
  ASSERT_EQ(said.size(), journeyLines.size()) << printed.str();
  for (std::size_t i = 0; i < said.size(); ++i) EXPECT_TRUE(said[i].starts_with(journeyLines[i])) << said[i];

  // The page shows every picture once, in walk order, each opening the picture's own file beside it.
  const std::string page = fileText(output / "index.html");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("://"), std::string::npos) << "nothing from the network";
  const std::regex link(R"re(<a href="([^"]+)"><img src="([^"]+)")re");
  std::vector<std::string> linked;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ((*it)[1], (*it)[2]);
    EXPECT_TRUE(std::filesystem::is_regular_file(output / (*it)[1].str())) << (*it)[1];
    linked.push_back((*it)[1]);
  }
  std::vector<std::string> pictures;
  for (const auto& screen : report.screens) pictures.push_back(screen.png.filename().string());
  EXPECT_EQ(linked, pictures);
  for (int journey : GetParam().journeys) {
    EXPECT_NE(page.find(demo::journeyTitle(journey)), std::string::npos) << "the title of journey " << journey;
  }
  if (walked(8)) {
    EXPECT_NE(page.find("Dark appearance</li><li>Spanish (es_MX)"), std::string::npos);
  }

  // What reached the platform, in walk order.
  std::vector<nlohmann::json> recipients = bodies("POST", "/v1/recipients");
  std::vector<nlohmann::json> submissions = bodies("POST", "/host/v1/transfers");
  std::vector<nlohmann::json> recipientUpdates, bankAccounts, walletAccounts;
  for (const auto& request : fake.server.requests()) {
    if (request.method == "PUT" && request.path.starts_with("/v1/recipients/") &&
        request.path.find("/accounts") == std::string::npos) {
      recipientUpdates.push_back(nlohmann::json::parse(request.body));
    }
    if (request.method == "POST" && request.path.starts_with("/v1/recipients/") && request.path.ends_with("/accounts")) {
      const auto account = nlohmann::json::parse(request.body);
      if (account["transferMethod"] == "BANK_ACCOUNT") bankAccounts.push_back(account);
      if (account["transferMethod"] == "MOBILE_WALLET") walletAccounts.push_back(account);
    }
  }
  std::size_t submission = 0, firstTransfers = 0, cardsSaved = 0;

  for (int journey : GetParam().journeys) {
    SCOPED_TRACE("journey " + std::to_string(journey));
    switch (journey) {
      case 1:
      case 8: {
        // The first transfer accepted the terms, saved its recipient and her bank account and a
        // card, and the host submitted it once with the amounts quoted. The transfer's details
        // show the account number under the corridor's name for it and the date available in the
        // language's own form (the same day as the submission).
        const std::string details = dumpOf(journey, "transfer-details");
        if (journey == 1) {
          EXPECT_EQ(valueAfter(details, "CLABE"), "*5432") << details;
          EXPECT_EQ(valueAfter(details, "Date available\u00B9"), valueAfter(details, "Date submitted"));
        } else {
          EXPECT_EQ(valueAfter(details, "Fecha de disponibilidad\u00B9"), valueAfter(details, "Fecha de env\u00EDo"))
              << details;
          // The platform names the card's and the recipient's fields in the sender's language.
          EXPECT_EQ(valueAfter(details, "Nombre en la tarjeta"), "Alex Morgan");
          EXPECT_NE(dumpOf(8, "new-recipient").find("Ciudad"), std::string::npos);
        }
        ASSERT_LT(firstTransfers, recipients.size());
        ASSERT_LT(firstTransfers, bankAccounts.size());
        ASSERT_LT(submission, submissions.size());
        const auto& sent = submissions[submission++];
        EXPECT_NE(recipients[firstTransfers].dump().find("Luc\u00EDa"), std::string::npos) << recipients[firstTransfers].dump();
        EXPECT_NE(bankAccounts[firstTransfers].dump().find("012180015098765432"), std::string::npos);
        EXPECT_NE(bankAccounts[firstTransfers].dump().find("BBVA_MX"), std::string::npos);
        ++firstTransfers;
        ++cardsSaved;
        EXPECT_EQ(sent["dstCountryIso3Code"], "MEX");
        EXPECT_EQ(sent["transferMethod"], "BANK_ACCOUNT");
        EXPECT_EQ(sent["amount"], 25000);
        EXPECT_EQ(sent["fee"], 299);
        break;
      }
      case 2: {
        // The cash pickup completed the saved recipient's details and was submitted with the
        // chosen pickup location; its details show the location without the sender's source of
        // funds, and its purpose by name.
        const std::string details = dumpOf(2, "transfer-details");
        EXPECT_EQ(valueAfter(details, "Location"), "Elektra Guadalajara Centro\\nElektra\\nGuadalajara\\nJalisco")
            << details;
        EXPECT_EQ(valueAfter(details, "Purpose of payment"), "Family support");
        ASSERT_FALSE(recipientUpdates.empty());
        EXPECT_EQ(fieldValue(recipientUpdates[0], "ADDRESS_CITY"), "Guadalajara") << recipientUpdates[0].dump();
        ASSERT_LT(submission, submissions.size());
        const auto& cash = submissions[submission++];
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
        break;
      }
      case 3:
        // A wallet and then a card transfer, each to an account added on the way; what they carry
        // is checked by the journey's own road (journey_saved_recipient_test.cpp).
        ASSERT_EQ(walletAccounts.size(), 1u);
        for (const char* method : {"MOBILE_WALLET", "PUSH_TO_CARD"}) {
          ASSERT_LT(submission, submissions.size());
          const auto& transfer = submissions[submission++];
          EXPECT_EQ(transfer["transferMethod"], method) << transfer.dump();
          EXPECT_FALSE(transfer.value("recipientAccountId", "").empty());
        }
        break;
      case 4:
        EXPECT_EQ(received("DELETE", "/v1/recipients/"),
                  (std::vector<std::string>{"DELETE /v1/recipients/rcp-1001/accounts/acc-1101",
                                            "DELETE /v1/recipients/rcp-1001"}));
        break;
      case 5:
        EXPECT_EQ(received("DELETE", "/v1/accounts/"), std::vector<std::string>{"DELETE /v1/accounts/sa-3002"});
        ++cardsSaved;
        break;
      case 7:
        // The identity check asked the platform for its page once, and no transfer left that journey.
        EXPECT_EQ(received("GET", "/v1/senders/verification/link").size(), 1u);
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(submission, submissions.size());
  EXPECT_EQ(recipients.size(), firstTransfers);
  EXPECT_EQ(bankAccounts.size(), firstTransfers);
  EXPECT_EQ(received("POST", "/v1/accept-policies").size(), firstTransfers);
  EXPECT_EQ(received("POST", "/v1/accounts").size(), cardsSaved);
  if (!walked(4)) {
    EXPECT_TRUE(received("DELETE", "/v1/recipients/").empty());
  }

  // The module worked against the platform with the token the host fetched for it on each
  // launch (one per journey and transfer, and the host's latest transfer), and no token reached
  // the printed output.
  std::size_t launches = GetParam().journeys.size() + (walked(3) ? 1 : 0) + (walked(6) ? 1 : 0);
  std::size_t tokenRequests = 0;
  std::set<std::string> tokens;
  for (const auto& request : fake.server.requests()) {
    if (request.method == "POST" && request.path == "/host/v1/sender-tokens") ++tokenRequests;
    if (!request.path.starts_with("/v1/") || request.path.starts_with("/v1/options/")) continue;
    const auto authorization = request.header("Authorization").value_or("");
    ASSERT_TRUE(authorization.starts_with("Bearer ")) << request.target;
    tokens.insert(authorization.substr(7));
  }
  EXPECT_EQ(tokenRequests, launches);
  EXPECT_EQ(tokens.size(), launches);
  for (const auto& token : tokens) {
    EXPECT_TRUE(fake.world->isIssuedToken(token));
    EXPECT_EQ(printed.str().find(token), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(DemoWalk, DemoWalkGroupTest, ::testing::ValuesIn(kWalkGroups),
                         [](const ::testing::TestParamInfo<WalkGroup>& info) { return std::string(info.param.name); });

TEST(WalkGroupsTest, EveryJourneyIsWalkedOnce) {
  std::vector<int> walked;
  for (const auto& group : kWalkGroups) walked.insert(walked.end(), group.journeys.begin(), group.journeys.end());
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, demo::journeyNumbers());
}

// Each journey's process numbers its screens from 1 in a folder of its own; gathered, they read as
// one walk: numbered on across the journeys in walk order, each picture with its dump.
TEST(WalkProcessesTest, GatherTheJourneysScreensInWalkOrder) {
  ScratchFolder scratch("tivaro-gather-");
  const auto& root = scratch.path;
  const auto first = root / ".journey-7";
  const auto second = root / ".journey-2";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  auto saved = [](const std::filesystem::path& folder, const std::string& name) {
    std::ofstream(folder / (name + ".png")) << name;
    std::ofstream(folder / (name + ".txt")) << name << " dump";
  };
  saved(first, "002-j7-home");
  saved(first, "001-j7-host-home");
  saved(first, "010-j7-session-expired");
  saved(second, "001-j2-host-home");
  std::ofstream(second / "walk.log") << "host: launching the module\n";

  const auto gathered = demo::gatherScreens({first, second}, root);
  std::vector<std::string> names;
  for (const auto& screen : gathered) {
    names.push_back(screen.png.filename().string());
    EXPECT_EQ(fileText(screen.text), fileText(screen.png) + " dump") << screen.text;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"001-j7-host-home.png", "002-j7-home.png",
                                             "003-j7-session-expired.png", "004-j2-host-home.png"}));
  ASSERT_EQ(gathered.size(), 4u);
  EXPECT_EQ(gathered[2].journey, 7);
  EXPECT_EQ(gathered[2].name, "session-expired");
  EXPECT_EQ(fileText(gathered[3].png), "001-j2-host-home");
  EXPECT_FALSE(std::filesystem::exists(first / "001-j7-host-home.png"));
}

// The user's folder holds a picture of theirs and a file or folder of a name the walk writes that no
// walk recorded: preparing it stops before anything is touched (an earlier walk's recorded picture
// included), naming what it will not overwrite.
TEST(WalkFolderTest, StopsBeforeOverwritingWhatNoWalkWrote) {
  struct Case {
    const char* name;
    bool folder;
    bool recorded;
  };
  const Case cases[] = {
      {"index.html", false, false},      {"walk.log", false, false},         {".journey-2", true, false},
      {"004-j1-home.png", false, false}, {"007-j3-review.txt", false, false},
      {"index.html", true, true},  // recorded, but a folder where the walk writes a file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.folder ? " (a folder)" : ""));
    ScratchFolder scratch("tivaro-walk-folder-");
    const auto& output = scratch.path;
    std::ofstream(output / kUsersPicture, std::ios::binary) << kUsersPictureBytes;
    ASSERT_TRUE(demo::recordWalkFile(output, "001-j1-host-home.png"));
    std::ofstream(output / "001-j1-host-home.png") << "an earlier walk's";
    if (c.folder) {
      fs::create_directory(output / c.name);
      std::ofstream(output / c.name / "mine.txt") << "mine";
    } else {
      std::ofstream(output / c.name) << "mine";
    }
    if (c.recorded) {
      ASSERT_TRUE(demo::recordWalkFile(output, c.name));
    }
    const auto before = folderContents(output);

    const auto refused = demo::prepareWalkFolder(output);
    EXPECT_NE(refused.find((output / c.name).string() + " was not written by a demo walk"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("another --output folder"), std::string::npos) << refused;
    EXPECT_EQ(folderContents(output), before);
  }
}

class WalkFolderEntryTest : public DemoWalkTest {};

// Both ways in, the walk in this process and the walk in processes, stop before they touch a folder
// with a page of the user's.
TEST_F(WalkFolderEntryTest, BothWalksStopOnAPageTheyDidNotWrite) {
  fs::create_directories(output);
  std::ofstream(output / kUsersPicture, std::ios::binary) << kUsersPictureBytes;
  std::ofstream(output / "index.html") << "<p>our trip</p>";
  const auto before = folderContents(output);

  std::ostringstream printed;
  demo::DemoApp app({.platformURL = fake.server.baseUrl(),
                     .credentials = {sandbox::kSandboxClientId, sandbox::kSandboxClientSecret}},
                    [&](const std::string& note) { printed << note << "\n"; });
  const auto inThisProcess =
      demo::runWalk(app, {.outputDirectory = output, .scale = 1, .journeys = {4}, .world = fake.world}, printed);
  const auto inProcesses = demo::walkInProcesses(
      {.program = output / "no-demo-host", .journeys = {4, 5}, .outputDirectory = output}, printed);
  for (const auto* report : {&inThisProcess, &inProcesses}) {
    EXPECT_FALSE(report->completed);
    EXPECT_NE(report->failure.find((output / "index.html").string()), std::string::npos) << report->failure;
    EXPECT_TRUE(report->screens.empty());
  }
  EXPECT_EQ(folderContents(output), before);
}

// Two walks through what writes into the folder (a journey's folder, its screens gathered, the log
// and the page): the second removes everything the first wrote, also the journey folder an
// interrupted walk left and a link in place of a picture (not what it leads to), and nothing else,
// whatever else the record names.
TEST(WalkFolderTest, ASecondWalkReplacesTheFirstWalksFilesAndOnlyThose) {
  ScratchFolder scratch("tivaro-walk-folder-");
  const auto output = scratch.path / "pictures";
  const auto elsewhere = scratch.path / "elsewhere.png";
  fs::create_directories(output);
  std::ofstream(output / kUsersPicture, std::ios::binary) << kUsersPictureBytes;
  std::ofstream(elsewhere) << "the user's";

  // A walk of `journey` whose process saw `screens`; its journey's folder is left, as by a walk
  // interrupted before it removed it.
  auto walk = [&](int journey, const std::vector<std::string>& screens) {
    ASSERT_EQ(demo::prepareWalkFolder(output), "");
    const auto folder = output / (demo::kJourneyFolderPrefix + std::to_string(journey));
    ASSERT_TRUE(demo::recordWalkFile(output, folder.filename().string()));
    fs::create_directories(folder);
    for (std::size_t i = 0; i < screens.size(); ++i) {
      std::ofstream(folder / demo::screenFileName(i + 1, journey, screens[i], ".png")) << screens[i];
      std::ofstream(folder / demo::screenFileName(i + 1, journey, screens[i], ".txt")) << screens[i] << " dump";
    }
    const auto gathered = demo::gatherScreens({folder}, output);
    ASSERT_EQ(gathered.size(), screens.size());
    ASSERT_TRUE(demo::recordWalkFile(output, demo::kWalkLogName));
    std::ofstream(output / demo::kWalkLogName) << "journey " << journey;
    ASSERT_EQ(demo::writeWalkPage(output, gathered), "");
  };
  walk(1, {"host-home", "home", "recipient-list"});
  fs::remove(output / "002-j1-home.png");
  fs::create_symlink(elsewhere, output / "002-j1-home.png");
  {
    // Names no walk writes: the user's picture, and ways out of the folder.
    std::ofstream record(output / demo::kWalkRecordName, std::ios::app);
    record << kUsersPicture << "\n../elsewhere.png\n" << elsewhere.string() << "\n.\n..\n";
  }

  walk(2, {"host-home"});
  EXPECT_EQ(namesIn(output), (std::vector<std::string>{".journey-2", demo::kWalkRecordName, kUsersPicture,
                                                        "001-j2-host-home.png", "001-j2-host-home.txt", "index.html",
                                                        "walk.log"}));
  EXPECT_EQ(fileText(output / kUsersPicture), kUsersPictureBytes);
  EXPECT_EQ(fileText(elsewhere), "the user's");
  EXPECT_EQ(fileText(output / "walk.log"), "journey 2");
  EXPECT_NE(fileText(output / "index.html").find("001-j2-host-home.png"), std::string::npos);
}

}  // namespace
}  // namespace tivaro
