/*
 * Builds the steps that transfer journeys share: opening the module on the start-transfer screen,
 * choosing a country, amount and delivery method, picking a saved recipient or card, filling
 * optional additional information, and review and submission. Builders take their strings by value
 * and copy them into the shown and act lambdas, so the returned steps own what they test.
 * startTransferReady is the common test that the start-transfer screen has settled: no quote
 * loading row and nothing presented over it. Journeys join these lists with journey_steps' steps
 * in the order a transfer is made.
 */
#include "journeys/transfer_steps.hpp"

#include <utility>

namespace demo {
namespace {

using namespace tivaro::platform;

// How much faster the screens' time passes while the walk only waits for the rest of a
// submission's progress course.
constexpr double kThroughTheCourse = 20;

// Types an amount into the start-transfer screen's send field, as a person would: the old amount
// deleted, the new one typed, the keyboard's Done pressed.
Action enteringAmount(std::string amount) {
  // Deletes as many characters as the field holds, so "0.00" gets four backspaces, then types the
  // amount and presses Done. It fails if the field is missing or not hittable, or if typing or
  // Done fails.
  return [amount = std::move(amount)](DemoApp& app) {
    auto field = app.host().find(byId("sendAmountTextField"));
    if (!field.exists() || !field.hittable()) return false;
    field.deleteBackward(field.text().size());
    return field.type(amount) && app.host().pressKeyboardDone();
  };
}

}  // namespace

bool startTransferReady(DemoApp& app) {
  // The quote loading row must be gone, so the screen counts as ready only once its quote has
  // arrived.
  return shows(app, "startTransferScreen") && !shows(app, "quoteLoadingRow") && !presenting(app);
}

// Each country is tried in English and in Spanish, both in the test and in the tap, so the same
// steps work in either language. The tap falls back to the Spanish name only when the English tap
// fails.
std::vector<Step> choosingDestination(std::string country, std::string spanishCountry, std::string amount,
                                      std::string method) {
  // The method names the row, so "BANK_ACCOUNT" gives "quoteRowBANK_ACCOUNT"; the chosen step
  // waits for that row to be gone.
  const std::string row = "quoteRow" + method;
  return {
      {.screen = "countries",
       .waitingFor = "the destination countries",
       .shown = [=](DemoApp& app) { return presenting(app) && (showsText(app, country) || showsText(app, spanishCountry)); },
       .act = {[=](DemoApp& app) { return tapText(app, country) || tapText(app, spanishCountry); }}},
      {.screen = "amount",
       .waitingFor = "the quote for " + country,
       .shown = [](DemoApp& app) { return startTransferReady(app) && shows(app, "deliveryMethodDropdown"); },
       .act = {enteringAmount(amount)}},
      {.screen = "quote",
       .waitingFor = "the quote for the amount",
       .shown = [=](DemoApp& app) {
         // The field must read the amount with ".00" appended, so "200" must show as "200.00". A
         // field still holding the raw typed text does not pass.
         return startTransferReady(app) &&
                app.host().find(byId("sendAmountTextField")).text() == amount + ".00";
       },
       .act = {tapOn("deliveryMethodDropdown")}},
      {.screen = "quotes-per-method",
       .waitingFor = "the quotes per delivery method",
       .shown = [=](DemoApp& app) { return presenting(app) && shows(app, row); },
       .act = {tapOn(row)}},
      {.screen = "quote",
       .waitingFor = "the chosen method's quote",
       .shown = [=](DemoApp& app) { return startTransferReady(app) && !shows(app, row); },
       .act = {tapOn("continueButton")},
       .picture = false},
  };
}

// The steps run in this order: the module's home, where the start button is tapped; the
// start-transfer screen, where the country dropdown is tapped; then the destination steps.
std::vector<Step> startingATransfer(std::string country, std::string spanishCountry, std::string amount,
                                    std::string method) {
  return joined({
      intoTheModule(tapOn("startATransferButton")),
      {{.screen = "start-transfer",
        .waitingFor = "the start-transfer screen",
        .shown = startTransferReady,
        .act = {tapOn("recipientCountryDropdown")}}},
      choosingDestination(std::move(country), std::move(spanishCountry), std::move(amount), std::move(method)),
  });
}

// Needs nothing presented and busy clear. For example, "rcp-1001" waits on the row
// "recipientRow-rcp-1001" and taps it.
Step savedRecipientChosen(const std::string& recipientId) {
  const std::string row = "recipientRow-" + recipientId;
  return {.screen = "recipients",
          .waitingFor = "the saved recipients",
          .shown = [row](DemoApp& app) { return shows(app, row) && !presenting(app) && !busy(app); },
          .act = {tapOn(row)}};
}

Step deliveryMethodAdded() {
  return {.screen = "recipient-profile",
          .waitingFor = "the recipient's profile without a fitting account",
          .shown = [](DemoApp& app) {
            return shows(app, "recipientProfileView") && shows(app, "recipientProfileAddDeliveryMethod") && !busy(app);
          },
          .act = {tapOn("recipientProfileAddDeliveryMethod")}};
}

// Expects the list of four cards and taps the card shown as "* 4242".
Step savedCardChosen() {
  return {.screen = "funding-cards",
          .waitingFor = "the funding cards",
          .shown = [](DemoApp& app) { return cardListShows(app, 4); },
          .act = {tapOnText("* 4242")}};
}

// All three steps are optional, so a transfer that never shows the additional information screen
// moves past them. The two filled states are told apart by which chosen text, Salary or Family
// support, is on screen.
std::vector<Step> additionalInformation() {
  return {
      {.screen = "additional-information",
       .waitingFor = "the additional information",
       .shown = [](DemoApp& app) { return shows(app, "additionalInformationScreen") && !presenting(app); },
       .act = {tapOn("SOURCE_OF_FUNDS"), tapOnText("Salary")},
       .optional = true},
      {.screen = "additional-information-filled",
       .waitingFor = "the source of funds chosen",
       .shown = [](DemoApp& app) {
         return shows(app, "additionalInformationScreen") && showsText(app, "Salary") && !presenting(app);
       },
       .act = {tapOn("REMITTANCE_PURPOSE"), tapOnText("Family support")},
       .optional = true,
       .picture = false},
      {.screen = "additional-information-filled",
       .waitingFor = "the purpose chosen",
       .shown = [](DemoApp& app) {
         return shows(app, "additionalInformationScreen") && showsText(app, "Family support") && !presenting(app);
       },
       .act = {tapOn("continueButton")},
       .optional = true},
  };
}

// The submitting step is optional, since the progress cover may be gone before it is checked. The
// final home step is optional as well.
std::vector<Step> reviewAndSubmission() {
  return {
      {.screen = "review",
       .waitingFor = "the review",
       .shown = [](DemoApp& app) { return shows(app, "transferReviewScreen") && looksEnabled(app, "sendTransferButton"); },
       .act = {tapOn("sendTransferButton")}},
      {.screen = "submitting",
       .waitingFor = "the transfer being submitted",
       .shown = [](DemoApp& app) { return shows(app, "transferProgressCover"); },
       .act = {nothing()},
       .optional = true},
      // Once the walk has pictured the progress course, the rest of it passes quickly.
      {.screen = "success",
       .waitingFor = "the transfer's success screen",
       .shown = [](DemoApp& app) {
         // Busy indicators and presentations must be clear, so the details button is tapped only
         // on a settled success screen.
         return shows(app, "confirmationTransferDoneButton") && !presenting(app) && !busy(app);
       },
       .act = {tapOn("confirmationTransferDetailsButton")},
       .clockSpeed = kThroughTheCourse},
      {.screen = "transfer-details",
       .waitingFor = "the new transfer's details",
       .shown = [](DemoApp& app) { return shows(app, "detailsOfTransferViewBackButton"); },
       .act = {tapOn("detailsOfTransferViewBackButton")}},
      {.screen = "success",
       .waitingFor = "the success screen after the details",
       .shown = [](DemoApp& app) { return shows(app, "confirmationTransferDoneButton") && !presenting(app); },
       .act = {tapOn("confirmationTransferDoneButton")},
       .picture = false},
      // Done leads home, or closes the module where it opened on the start-transfer screen.
      {.screen = "home",
       .waitingFor = "the home screen after the transfer",
       .shown = homeLoaded,
       .act = {tapOn("rootBackButton")},
       .optional = true,
       .picture = false},
  };
}

}  // namespace demo
