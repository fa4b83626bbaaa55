#pragma once
// Flow values as the earlier steps of a transfer leave them, for tests of the later steps:
//
//   testing::seedDeliveryFlow(*flow, {.countryName = "Philippines", .country = "PHL", .currency = "PHP",
//                                     .method = "MOBILE_WALLET"});
//   flow->quote = testing::mexicoQuote("BANK_ACCOUNT");
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/dependency_container.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "services/transfer_repository.hpp"

namespace tivaro::testing {

// What a delivery-account step reads from the flow: the destination, the delivery method and the
// recipient.
struct DeliveryChoice {
  std::string countryName = "Mexico";
  std::string country = "MEX";
  std::string currency = "MXN";
  std::string method = "BANK_ACCOUNT";
  std::string recipientId = "R-1";
  std::optional<std::vector<AdditionalField>> recipientFields = std::nullopt;
};

// A quote in the destination currency, the corridor to the destination country, the recipient and
// the method; nothing else of the flow is touched.
void seedDeliveryFlow(TivaroFlowState& flow, const DeliveryChoice& choice = {});

// Where the cash-pickup form's dropdowns in these fixtures fetch their options.
inline constexpr const char* kPickupOptionsHost = "https://options.example";

// A required dropdown of the cash-pickup form, "<id> name", with `options`, or fetching them from
// `source` (a path on kPickupOptionsHost with "{FIELD}" placeholders).
RecipientFields pickupDropdown(const std::string& id, std::optional<std::string> source,
                               std::optional<std::vector<OptionsSet>> options = std::nullopt);

// The cash-pickup step's flow: the method and the form's fields.
void seedCashPickupFlow(TivaroFlowState& flow, std::vector<RecipientFields> fields);

// A mobile-wallet choice for the Philippines whose recipient "R-1" has a phone number on file.
DeliveryChoice philippineWalletChoice();

Currency usDollars();
Currency mexicanPesos();

// `send` dollar cents for `receive` peso cents to Mexico by `method`, at 17 with a 2.99 dollar fee.
Quote mexicoQuote(std::string method = "BANK_ACCOUNT", double send = 10000, double receive = 170000);

// The corridor from dollars to Mexican pesos by `method`.
Corridor mexicoCorridor(std::string method = "BANK_ACCOUNT");

// The review's choices: recipient "R-1" (Ana), her bank account "A-1" and the funding card "CARD-1".
RecipientData reviewRecipient();
RecipientAccount reviewAccount();
SenderAccount reviewCard();

// The flow at the review: those choices with a Mexico quote (mexicoQuote) and corridor by bank account.
void seedReviewFlow(TivaroFlowState& flow);

// A transfer the module handed the host, with the block the test answers it through.
struct HostSubmission {
  std::shared_ptr<Tivaro::TransferRequest> request;
  std::function<void(platform::Result<std::string, APIFailure>)> done;
};

// Registers the transfer repository with a host that keeps every submission in `into`.
void recordHostSubmissions(Container& container, std::vector<HostSubmission>& into);

// A real form value: one optional text field, "NOTE".
std::shared_ptr<AnyValue> noteFormValue();

}  // namespace tivaro::testing
