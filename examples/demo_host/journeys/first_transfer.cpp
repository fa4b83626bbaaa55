// Journey 1, a first transfer by a sender without recipients: the terms, the destination and
// amount, the quotes per delivery method, a new recipient, a new bank account (the bank found
// through the bank search), a new funding card through the card page, the review, the submission
// through the host, the success screen and the new transfer's details. Journey 8 takes it again in
// Spanish, with day-first dates and a dark appearance.
#include "journeys/journeys.hpp"
#include "journeys/transfer_steps.hpp"
#include "platform/ui/node_data.hpp"

namespace demo {
namespace {

using namespace tivaro::platform;

constexpr const char* kChosenBank = "BBVA M\u00E9xico";

// The sender without recipients opens the module on the start-transfer screen, once the terms
// are accepted.
std::vector<Step> firstTransferSteps() {
  return joined({
      {
          hostHome(),
          loading(),
          termsAccepted(),
          {.screen = "start-transfer",
           .waitingFor = "the start-transfer screen",
           .shown = startTransferReady,
           .act = {tapOn("recipientCountryDropdown")}},
      },
      choosingDestination("Mexico", kMexicoSpanish, "250", "BANK_ACCOUNT"),
      {
          {.screen = "new-recipient",
           .waitingFor = "the new recipient's form",
           .shown = [](DemoApp& app) { return shows(app, "recipientView") && shows(app, "FIRST_NAME"); },
           .act = {typing("FIRST_NAME", "Luc\u00EDa"), typing("LAST_NAME", "Hern\u00E1ndez"),
                   typing("PHONE_NUMBER", "3398765432")}},
          {.screen = "new-recipient-filled",
           .waitingFor = "the recipient's details typed",
           .shown = [](DemoApp& app) { return app.host().find(byId("LAST_NAME")).text() == "Hern\u00E1ndez"; },
           .act = {[](DemoApp& app) { app.host().hideKeyboard(); return tap(app, "recipientViewButtonContinue"); }}},
          {.screen = "new-bank-account",
           .waitingFor = "the new bank account's form",
           .shown = [](DemoApp& app) { return shows(app, "recipientBankView") && shows(app, "BANK") && !presenting(app); },
           .act = {tapOn("BANK")}},
          {.screen = "bank-search",
           .waitingFor = "the bank search",
           .shown = [](DemoApp& app) { return shows(app, "bottomSheetPanel"); },
           .act = {[](DemoApp& app) {
             // The sheet's search field is the first field from the top presentation down.
             auto field = app.host().find(byKind(NodeKind::textField));
             return field.exists() && field.type("bbva");
           }}},
          {.screen = "bank-found",
           .waitingFor = "the banks found",
           // The search has applied once the other banks are gone, not merely when the chosen one shows.
           .shown = [](DemoApp& app) {
             return shows(app, "bottomSheetPanel") && showsText(app, kChosenBank) && !showsText(app, "Banorte");
           },
           .act = {tapOnText(kChosenBank)}},
          {.screen = "bank-chosen",
           .waitingFor = "the bank chosen",
           .shown = [](DemoApp& app) { return shows(app, "recipientBankView") && showsText(app, kChosenBank) && !presenting(app); },
           .act = {typing("BANK_ACCOUNT_NUMBER", "012180015098765432"), [](DemoApp& app) {
                     app.host().hideKeyboard();
                     return true;
                   }}},
          {.screen = "bank-account-filled",
           .waitingFor = "the account number typed",
           .shown = [](DemoApp& app) { return app.host().find(byId("BANK_ACCOUNT_NUMBER")).text() == "012180015098765432"; },
           .act = {tapOn("continueButton")}},
          {.screen = "funding-cards",
           .waitingFor = "the funding cards",
           .shown = [](DemoApp& app) { return cardListShows(app, 4); },
           .act = {tapOn("addNewCard")}},
          cardPage(),
      },
      additionalInformation(),
      reviewAndSubmission(),
  });
}

// A sender without recipients who has not accepted the terms yet.
void withoutRecipients(tivaro::sandbox::SeedData& data) {
  data.recipients.clear();
  data.termsAccepted = false;
}

}  // namespace

Journey firstTransfer() {
  return {.number = 1,
          .title = "a first transfer by a sender without recipients, to a new bank account",
          .world = withoutRecipients,
          .steps = firstTransferSteps()};
}

Journey firstTransferInSpanish() {
  return {.number = 8,
          .title = "the first transfer again in Spanish, with day-first dates and a dark appearance",
          .world = withoutRecipients,
          .look = {.language = "es_MX", .dateFormat = "dd/MM/yyyy", .dark = true},
          .steps = firstTransferSteps()};
}

}  // namespace demo
