// Journey 2, a saved recipient paid by cash pickup: the destination and amount, the recipient
// chosen from the saved ones, the missing-information form for the details the platform now asks
// about her, the pickup location (state, city, payer and branch), a saved funding card, the
// additional information, the review, the submission and the new transfer's details.
#include <utility>

#include "journeys/journeys.hpp"
#include "journeys/transfer_steps.hpp"
#include "platform/ui/node_data.hpp"

namespace demo {
namespace {

using namespace tivaro::platform;

constexpr const char* kPickupBranch = "Elektra Guadalajara Centro";

// The pickup location's form with its next row to choose (after `chosen` was chosen in the row
// above), that row's list, and the choice of `option` there.
std::vector<Step> pickupChoice(const std::string& screen, const std::string& list, const std::string& what,
                               std::string chosen, std::string option) {
  return {
      {.screen = screen,
       .waitingFor = what,
       .shown = [=](DemoApp& app) {
         return shows(app, "pickupLocationView") && (chosen.empty() || showsText(app, chosen)) &&
                showsText(app, "Select one") && !presenting(app) && !busy(app);
       },
       .act = {tapOnText("Select one")}},
      {.screen = list,
       .waitingFor = what + " listed",
       .shown = [=](DemoApp& app) { return presenting(app) && showsText(app, option); },
       .act = {tapOnText(option)}},
  };
}

}  // namespace

Journey cashPickup() {
  return {
      .number = 2,
      .title = "a saved recipient paid by cash pickup, with the missing-information form",
      .steps = joined({
          startingATransfer("Mexico", kMexicoSpanish, "300", "CASH_PICKUP"),
          {
              savedRecipientChosen("rcp-1001"),
              {.screen = "missing-information",
               .waitingFor = "the form of the recipient's missing details",
               .shown = [](DemoApp& app) {
                 return shows(app, "recipientMissingView") && shows(app, "ADDRESS_CITY") && !busy(app);
               },
               .act = {typing("ADDRESS_CITY", "Guadalajara")}},
              {.screen = "missing-information-filled",
               .waitingFor = "the recipient's city typed",
               .shown = [](DemoApp& app) { return app.host().find(byId("ADDRESS_CITY")).text() == "Guadalajara"; },
               .act = {[](DemoApp& app) {
                 app.host().hideKeyboard();
                 return tap(app, "recipientMissingButtonContinue");
               }}},
          },
          pickupChoice("pickup-location", "pickup-states", "the pickup location's form", "", "Jalisco"),
          pickupChoice("pickup-state-chosen", "pickup-cities", "the cities of the state", "Jalisco", "Guadalajara"),
          pickupChoice("pickup-city-chosen", "pickup-payers", "the payers in the city", "Guadalajara", "Elektra"),
          pickupChoice("pickup-payer-chosen", "pickup-branches", "the payer's branches", "Elektra", kPickupBranch),
          {
              {.screen = "pickup-location-filled",
               .waitingFor = "the pickup location chosen",
               .shown = [](DemoApp& app) {
                 return shows(app, "pickupLocationView") && showsText(app, kPickupBranch) && !presenting(app) &&
                        looksEnabled(app, "continueButton");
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
