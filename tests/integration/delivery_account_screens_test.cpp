// The delivery-account screens against the seeded fake platform over loopback, launched through
// Tivaro::shared() on the real main queue: each step is pushed as the flow would, filled as a
// sender would, and saved; the flow then moves on.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "features/recipient_accounts/bank/recipient_bank_view.hpp"
#include "features/recipient_accounts/cash_pickup/pickup_location_view.hpp"
#include "features/recipient_accounts/mobile_wallet/mobile_wallet_view.hpp"
#include "forms/values/country_calling_code_value.hpp"
#include "services/transfer_use_cases.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "platform/async/main_queue.hpp"
#include "support/loopback_launch.hpp"

namespace tivaro {
namespace {

using platform::byId;

// Each test gets a module launched over loopback, with terms and a seeded sender ready, and
// helpers around it. prepare() sets the flow state a screen reads as it builds, so it runs before
// the step is pushed. After the push, module.runUntil drives the main queue until the screen's
// view model has loaded. The test then sets field values on the model directly, taps continue, and
// checks two things: the step that replaced the screen (via top()) and the requests the fake
// server logged (via targets()).
class DeliveryAccountScreensTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so no test runs against a module that did not
  // launch.
  void SetUp() override { ASSERT_TRUE(module.launch()); }

  TivaroFlowState& flow() { return *module.root()->flowState(); }
  // Puts the flow where a sender who picked `recipientId` and `method` for `country` would be.
  void prepare(const std::string& recipientId, const std::string& country, const std::string& currency,
               const std::string& method) {
    auto& f = flow();
    // With no recipient list this walks an empty copy; an unmatched id leaves f.recipient as it
    // was, and repeated ids keep the last match.
    for (const auto& r : f.recipientList.value_or(std::vector<RecipientData>{})) {
      if (r.recipientId == recipientId) f.recipient = r;
    }
    Quote quote;
    quote.destinationCurrencyISO3Code = currency;
    f.quote = quote;
    Corridor corridor;
    // The one country code fills both text members of the destination.
    corridor.destinationCountry = Country{std::nullopt, country, country};
    f.usedCorridor = corridor;
    f.method = TransferType(std::string_view(method));
    // Cleared so that any account the test later finds in the flow was saved by the screen under
    // test.
    f.recipientAccount.reset();
  }
  std::vector<std::string> targets() {
    std::vector<std::string> out;
    // The target keeps its query string, which is why the cash test can compare whole option URLs.
    for (const auto& r : module.server.requests()) out.push_back(r.method + " " + r.target);
    return out;
  }
  const StateStep& top() { return module.root()->router()->stepsStack().back(); }

  testing::LoopbackLaunch module;
};

TEST_F(DeliveryAccountScreensTest, TheBankScreenCreatesTheAccountFromTheSandboxSchema) {
  prepare("rcp-1001", "MEX", "MXN", "BANK_ACCOUNT");
  module.root()->router()->push(StateStep::bank());
  RecipientBankView* view = nullptr;
  // Returns nullptr when no field has `id`; `view` must already point at the screen.
  auto value = [&](const std::string& id) -> std::shared_ptr<AnyValue> {
    for (const auto& v : view->viewModel()->fields.get()) {
      if (v->fieldReadonlyData().id() == id) return v;
    }
    return nullptr;
  };
  // Waiting for BANK's options as well as for loading to end lets the test read the bank list
  // next.
  ASSERT_TRUE(module.runUntil([&] {
    view = module.host->topScreen().viewAs<RecipientBankView>();
    return view && value("BANK") && value("BANK")->fieldReadonlyData().options() && !view->viewModel()->isLoading.get();
  })) << module.host->dump();
  ASSERT_TRUE(module.host->exists(platform::byText("CLABE")));

  const auto banks = *value("BANK")->fieldReadonlyData().options();
  ASSERT_FALSE(banks.empty());
  std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(value("BANK"))->setValue(banks.front());
  std::dynamic_pointer_cast<StringValue>(value("BANK_ACCOUNT_NUMBER"))->setValue("002180700123456789");
  // From here on, targets() holds only what the continue tap caused.
  module.server.clearRequests();
  ASSERT_TRUE(module.host->tap(byId("continueButton")));
  ASSERT_TRUE(module.runUntil([&] { return top() != StateStep::bank(); })) << module.host->dump();

  EXPECT_EQ(top(), StateStep::senderAccountList(false));  // the seeded sender funds by account
  // The next step loads its own data; the account is created once, first.
  const auto sent = targets();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "POST /v1/recipients/rcp-1001/accounts");
  // The create call must be sent exactly once, even though the next step sends its own loads after
  // it.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), sent.front()), 1);
  // front() is the create request, since the first target was just checked to be it.
  const auto body = nlohmann::json::parse(module.server.requests().front().body);
  EXPECT_EQ(body["dstCountryIso3Code"], "MEX");
  EXPECT_EQ(body["dstCurrencyIso3Code"], "MXN");
  EXPECT_EQ(body["transferMethod"], "BANK_ACCOUNT");
  ASSERT_EQ(body["fields"].size(), 2u);
  EXPECT_EQ(body["fields"][0]["id"], "BANK");
  EXPECT_EQ(body["fields"][0]["value"], banks.front().id);
  EXPECT_EQ(body["fields"][1]["id"], "BANK_ACCOUNT_NUMBER");
  EXPECT_EQ(body["fields"][1]["value"], "002180700123456789");
  EXPECT_FALSE(flow().recipientAccount->recipientAccountId.value_or("").empty());
}

TEST_F(DeliveryAccountScreensTest, TheWalletScreenSavesTheSandboxForm) {
  prepare("rcp-1004", "PHL", "PHP", "MOBILE_WALLET");
  module.root()->router()->push(StateStep::mobileWallet());
  MobileWalletView* view = nullptr;
  ASSERT_TRUE(module.runUntil([&] {
    view = module.host->topScreen().viewAs<MobileWalletView>();
    return view && !view->viewModel()->state->fields.get().empty() && !view->viewModel()->state->isLoading.get();
  })) << module.host->dump();
  const auto& fields = view->viewModel()->state->fields.get();
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->fieldReadonlyData().id(), "MOBILE_WALLET_PROVIDER");
  EXPECT_TRUE(module.host->exists(byId("providerField")));
  EXPECT_TRUE(module.host->exists(byId("phoneField")));
  auto provider = std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(fields[0]);
  provider->setValue(provider->fieldReadonlyData().options()->front());
  // The recipient's stored number: continue saves at once.
  std::dynamic_pointer_cast<FieldValue<CountryCallingCodeValue>>(fields[1])->value()->setPhoneNumber("9171234567");
  // The number is written into the value itself, so the button state is recomputed before the tap.
  view->viewModel()->updateButtonState();
  module.server.clearRequests();
  // tap() returns false until the button can take it, so it is retried while the queue runs.
  ASSERT_TRUE(module.runUntil([&] { return module.host->tap(byId("continueButton")); }));
  ASSERT_TRUE(module.runUntil([&] { return top() != StateStep::mobileWallet(); })) << module.host->dump();
  // The next step loads its own data; the account is created once, first.
  const auto sent = targets();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "POST /v1/recipients/rcp-1004/accounts");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), sent.front()), 1);
  EXPECT_EQ(flow().recipientAccount->transferMethod, "MOBILE_WALLET");
}

TEST_F(DeliveryAccountScreensTest, TheCashScreenWalksTheSeededChain) {
  prepare("rcp-1001", "MEX", "MXN", "CASH_PICKUP");
  std::optional<TransferFields> schema;
  // Delivered on the main queue, which runUntil() drives and whose thread reads `schema`.
  auto fetching = Inject<FetchTransferFieldsUseCase>()
                      ->execute("MEX", "MXN", "CASH_PICKUP")
                      .receiveOn(platform::mainScheduler())
                      .sink([&](const TransferFields& f) { schema = f; }, [](const auto&) {});
  ASSERT_TRUE(module.runUntil([&] { return schema.has_value(); }));
  // The cash screen builds its first row from these fields in the flow, so they are set before the
  // push.
  flow().transferCashPickupFields = schema->cashPickup;
  module.root()->router()->push(StateStep::cash());
  PickupLocationView* view = nullptr;
  ASSERT_TRUE(module.runUntil([&] {
    view = module.host->topScreen().viewAs<PickupLocationView>();
    return view && !view->viewModel()->state->fields.get().empty();
  }));
  auto& vm = *view->viewModel();
  auto rows = [&] {
    std::vector<std::string> ids;
    for (const auto& r : vm.state->fields.get()) ids.push_back(r->id());
    return ids;
  };
  auto choose = [&](const std::string& fieldId, const std::string& valueId) {
    for (const auto& r : vm.state->fields.get()) {
      if (r->id() != fieldId) continue;
      for (const auto& o : *r->picker.get()->fieldReadonlyData().options()) {
        if (o.id == valueId) r->picker.get()->setValue(o);
      }
    }
    // The picker gets its value first, then the view model hears of the choice; an id matching no
    // option still reaches selectOption.
    vm.selectOption(fieldId, valueId);
  };
  // Rows are checked only after loading ends, because rows arrive as each fetch is answered.
  auto settled = [&](std::size_t count) {
    return module.runUntil([&] { return !vm.state->isLoading.get() && vm.state->fields.get().size() == count; });
  };
  EXPECT_EQ(rows(), std::vector<std::string>{"PAYER_STATE_PROVINCE"});

  module.server.clearRequests();
  choose("PAYER_STATE_PROVINCE", "JAL");
  ASSERT_TRUE(settled(2));
  // A chosen state leads to one request only: the cities for that region.
  EXPECT_EQ(targets(), std::vector<std::string>{"GET /v1/options/payer-cities?dstCountryIso3Code=MEX&region=JAL"});
  choose("PAYER_CITY", "GDL");
  ASSERT_TRUE(settled(3));
  choose("PAYER", "ELEKTRA");
  ASSERT_TRUE(settled(4));
  EXPECT_EQ(rows(), (std::vector<std::string>{"PAYER_STATE_PROVINCE", "PAYER_CITY", "PAYER", "PAYER_LOCATION"}));
  // PAYER_LOCATION is the last row, so choosing it must send nothing.
  const auto sentBefore = module.server.requestCount();
  const auto location = vm.state->fields.get()[3]->picker.get()->fieldReadonlyData().options()->front();
  choose("PAYER_LOCATION", location.id);
  EXPECT_EQ(module.server.requestCount(), sentBefore);
  EXPECT_TRUE(vm.state->isButtonEnabled.get());

  ASSERT_TRUE(module.host->tap(byId("continueButton")));
  ASSERT_TRUE(module.runUntil([&] { return top() != StateStep::cash(); }));
  // Two steps: the cash screen stays under the one it pushed.
  EXPECT_EQ(module.root()->router()->stepsStack().size(), 2u);  // pushed once
  ASSERT_EQ(flow().cashPickupFields->size(), 4u);
  const auto& entry = (*flow().cashPickupFields)[3];
  EXPECT_EQ(entry.id, "PAYER_LOCATION");
  EXPECT_EQ(entry.valueName, location.name);
  EXPECT_EQ(entry.selectedOption->value, location.id);
  // The location's sort order is its row position: the fourth row has index 3.
  EXPECT_EQ(entry.selectedOption->sortOrder, 3);

  // Back on the screen, another city drops both payer rows and fetches the payers only.
  module.root()->router()->pop();
  module.server.clearRequests();
  const auto city = vm.state->fields.get()[1]->picker.get()->fieldReadonlyData().options()->back();
  choose("PAYER_CITY", city.id);
  // The later rows go at once, before the payers fetch is answered; settling then brings back only
  // PAYER.
  EXPECT_EQ(rows(), (std::vector<std::string>{"PAYER_STATE_PROVINCE", "PAYER_CITY"}));
  ASSERT_TRUE(settled(3));
  ASSERT_EQ(targets().size(), 1u);
  // rfind at position 0 tests that the single request's target starts with the payers path.
  EXPECT_EQ(targets()[0].rfind("GET /v1/options/payers?", 0), 0u);
}

}  // namespace
}  // namespace tivaro
