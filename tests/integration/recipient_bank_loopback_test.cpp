// The bank-account step's logic against the seeded fake platform over loopback, on real threads:
// the Guatemalan bank-account schema loads, the bank list comes from its options URL, and the
// account is created for the recipient.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "features/recipient_accounts/bank/recipient_bank_interactor.hpp"
#include "features/recipient_accounts/bank/recipient_bank_presenter.hpp"
#include "features/recipient_accounts/bank/recipient_bank_view_model.hpp"
#include "forms/values/field_value.hpp"
#include "forms/values/string_value.hpp"
#include "support/flow_fixtures.hpp"
#include "support/seeded_session.hpp"

namespace tivaro {
namespace {

// Fixture whose `loopback` member is built anew for each test and torn down after it; every
// request the interactor sends reaches the fake platform through it.
class RecipientBankLoopbackTest : public ::testing::Test {
 protected:
  // Runs the main queue until `done` holds (bounded: real requests).
  void runUntil(const std::function<bool()>& done) {
    // Because this is ASSERT_TRUE inside a void helper, a timeout ends only this helper and not
    // the test. The test body carries on, and its later assertions report what went wrong after
    // the timeout.
    ASSERT_TRUE(loopback.runUntil(done)) << "the platform did not answer in time";
  }

  testing::SeededSession loopback;
};

TEST_F(RecipientBankLoopbackTest, LoadsTheGuatemalanSchemaFetchesTheBanksAndCreatesTheAccount) {
  // The flow state is held as a shared pointer so the test can seed the corridor here and, at the
  // end, read back the account that the save writes into it.
  auto flow = Inject<TivaroFlowState>().wrappedValue();
  testing::seedDeliveryFlow(
      *flow, {.countryName = "Guatemala", .country = "GTM", .currency = "GTQ", .recipientId = "rcp-1002"});
  // Marks the flow as standing at the bank step before the interactor loads anything.
  flow->lastStep = StateStep::bank();

  // Wiring order: the interactor reports to the presenter, and the presenter writes into the view
  // model. The test reads only the view model's observable values.
  auto viewModel = std::make_shared<RecipientBankViewModel>();
  auto presenter = std::make_shared<RecipientBankPresenter>();
  presenter->viewModel = viewModel;
  auto interactor = std::make_shared<RecipientBankInteractor>();
  interactor->presenter = presenter;

  // Starts the load with no prior input. Fields appear only as the main queue is turned by
  // runUntil below.
  interactor->loadFields(std::nullopt);
  // Linear search over the current fields by id. It returns nullptr while a field is not there
  // yet, and the wait below relies on that.
  auto valueOf = [&](const std::string& id) -> std::shared_ptr<AnyValue> {
    for (const auto& v : viewModel->fields.get()) {
      if (v->fieldReadonlyData().id() == id) return v;
    }
    return nullptr;
  };
  // Waits for three conditions together: the BANK field exists, its options have arrived from the
  // second request, and loading has ended. Waiting for the field alone would race the bank-list
  // request.
  runUntil([&] {
    const auto bank = valueOf("BANK");
    return bank && bank->fieldReadonlyData().options() && !viewModel->isLoading.get();
  });
  ASSERT_EQ(viewModel->error.get(), std::nullopt);
  const auto bankOptions = *valueOf("BANK")->fieldReadonlyData().options();
  // The seeded bank list for GTM holds three entries, and index 0 is the bank picked below.
  ASSERT_EQ(bankOptions.size(), 3u);
  EXPECT_EQ(bankOptions[0].name, "Banco Industrial");

  // The casts assume the schema's field kinds: pickers for BANK and BANK_ACCOUNT_TYPE, and a
  // string for the account number. Any other kind gives a null pointer here.
  std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(valueOf("BANK"))->setValue(bankOptions[0]);
  const auto types = *valueOf("BANK_ACCOUNT_TYPE")->fieldReadonlyData().options();
  // types[1] requires at least two account-type options in the schema.
  std::dynamic_pointer_cast<PickerFieldValue<OptionsSet>>(valueOf("BANK_ACCOUNT_TYPE"))->setValue(types[1]);
  std::dynamic_pointer_cast<StringValue>(valueOf("BANK_ACCOUNT_NUMBER"))->setValue("0012345678");
  // A failed validation stops the test here, before any create request is sent.
  ASSERT_TRUE(viewModel->validate());
  interactor->saveAccount(viewModel->fields.get());
  // nextStep leaving undefined is the signal that the create request has been answered.
  runUntil([&] { return viewModel->nextStep.get() != StateStep::undefined(); });

  ASSERT_EQ(viewModel->error.get(), std::nullopt);
  ASSERT_TRUE(flow->recipientAccount.has_value());
  // The account id is assigned by the platform, so only its presence is checked.
  EXPECT_FALSE(flow->recipientAccount->recipientAccountId.value_or("").empty());
  EXPECT_EQ(flow->recipientAccount->accountNumber, "0012345678");
  EXPECT_FALSE(viewModel->isLoading.get());

  std::vector<std::string> targets;
  for (const auto& r : loopback.platform.server.requests()) targets.push_back(r.method + " " + r.target);
  // Exact sequence expected: the schema, the bank options, then the create for rcp-1002. Any
  // extra, missing or reordered request fails the comparison.
  EXPECT_EQ(targets, (std::vector<std::string>{
                         "GET /v1/recipient-account-fields?dstCountryIso3Code=GTM&dstCurrencyIso3Code=GTQ"
                         "&transferMethod=BANK_ACCOUNT&recipientType=PERSON",
                         "GET /v1/options/banks?dstCountryIso3Code=GTM",
                         "POST /v1/recipients/rcp-1002/accounts",
                     }));
  // Each request must carry the default headers, and a failure names its target.
  for (const auto& r : loopback.platform.server.requests()) EXPECT_TRUE(testing::hasDefaultHeaders(r)) << r.target;
}

}  // namespace
}  // namespace tivaro
