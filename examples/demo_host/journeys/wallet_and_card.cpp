// Journey 3, a transfer by mobile wallet to the Philippines and one by push to card to Mexico,
// each to a saved recipient without such an account: the quotes (a wallet's per provider), the
// profile's new delivery method, the missing-information form passed by, the wallet's provider and
// number or the hosted card page, a saved funding card, the review, the submission and the details.
#include "journeys/journeys.hpp"
#include "journeys/transfer_steps.hpp"
#include "platform/ui/node_data.hpp"

namespace demo {
namespace {

using namespace tivaro::platform;

// Wallet quotes come one per provider, keyed by the provider's code.
constexpr const char* kGCash = "PH010198";

// The recipients have no wallet or card account yet: the journey adds them.
void withoutWalletsOrCards(tivaro::sandbox::SeedData& data) {
  for (auto& recipient : data.recipients) {
    auto& accounts = recipient["recipientAccounts"];
    for (auto it = accounts.begin(); it != accounts.end();) {
      const auto method = (*it)["transferMethod"];
      it = method == "MOBILE_WALLET" || method == "PUSH_TO_CARD" ? accounts.erase(it) : it + 1;
    }
  }
}

// The form of the details the platform now asks about a saved recipient; they are optional, and
// the sender goes on without them.
Step missingDetailsLeftOut() {
  return {.screen = "missing-information",
          .waitingFor = "the form of the recipient's missing details",
          .shown = [](DemoApp& app) { return shows(app, "recipientMissingView") && shows(app, "ADDRESS_CITY") && !busy(app); },
          .act = {tapOn("recipientMissingButtonContinue")}};
}

}  // namespace

Journey walletAndCard() {
  return {
      .number = 3,
      .title = "a transfer by mobile wallet and one by push to card",
      .world = withoutWalletsOrCards,
      .steps = joined({
          startingATransfer("Philippines", "Filipinas", "100", kGCash),
          {
              savedRecipientChosen("rcp-1004"),
              deliveryMethodAdded(),
              missingDetailsLeftOut(),
              {.screen = "mobile-wallet",
               .waitingFor = "the new mobile wallet's form",
               .shown = [](DemoApp& app) {
                 return shows(app, "mobileWalletView") && shows(app, "MOBILE_WALLET_PROVIDER") && !presenting(app) &&
                        !busy(app);
               },
               .act = {tapOn("MOBILE_WALLET_PROVIDER")}},
              {.screen = "wallet-providers",
               .waitingFor = "the wallet providers",
               .shown = [](DemoApp& app) { return presenting(app) && showsText(app, "GCash"); },
               .act = {tapOnText("GCash")}},
              {.screen = "wallet-provider-chosen",
               .waitingFor = "the wallet provider chosen",
               .shown = [](DemoApp& app) {
                 return shows(app, "mobileWalletView") && showsText(app, "GCash") && !presenting(app);
               },
               .act = {typing("PHONE_NUMBER", "9171234567"), [](DemoApp& app) {
                         app.host().hideKeyboard();
                         return true;
                       }}},
              {.screen = "mobile-wallet-filled",
               .waitingFor = "the wallet's phone number typed",
               .shown = [](DemoApp& app) {
                 return app.host().find(byId("PHONE_NUMBER")).text() == "9171234567" &&
                        looksEnabled(app, "continueButton");
               },
               .act = {tapOn("continueButton")}},
              savedCardChosen(),
          },
          additionalInformation(),
          reviewAndSubmission(),
          // Then to a card in Mexico.
          startingATransfer("Mexico", kMexicoSpanish, "150", "PUSH_TO_CARD"),
          {
              savedRecipientChosen("rcp-1001"),
              deliveryMethodAdded(),
              missingDetailsLeftOut(),
              // The hosted card page, where the recipient's card is typed in; once the platform has
              // it, the page lets the sender continue.
              {.screen = "recipient-card-page",
               .waitingFor = "the recipient's card page with the card it saved",
               .shown = [](DemoApp& app) {
                 return shows(app, "recipientCardScreen") && looksEnabled(app, "continueButton");
               },
               .act = {tapOn("continueButton")}},
              savedCardChosen(),
          },
          additionalInformation(),
          reviewAndSubmission(),
      }),
  };
}

}  // namespace demo
