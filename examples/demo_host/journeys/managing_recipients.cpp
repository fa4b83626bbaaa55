// Journey 4, managing recipients: the list, a search, a profile, an account's sheet, deleting the
// account, deleting the recipient.
#include "journeys/journeys.hpp"
#include "journeys/journey_steps.hpp"
#include "platform/ui/node_data.hpp"

namespace demo {
namespace {

using namespace tivaro::platform;

// Seeded recipients: one with three accounts, and another the search leaves out.
constexpr const char* kSeededRecipientRow = "Mar\u00EDa L\u00F3pez Garc\u00EDa";
// This text serves two tests: its appearing shows the unfiltered list has loaded, and its absence
// shows that the search "mar" has left this recipient out.
constexpr const char* kOtherRecipientRow = "Jos\u00E9 P\u00E9rez ";
constexpr const char* kRecipientSearch = "mar";
// The account row that gets deleted. Account acc-1102 stays, so profileShown can use it both
// before and after this row goes.
constexpr const char* kSeededBankAccountRow = "recipientProfileAccount-acc-1101";

// A row's text must show, not just the list view, so a list that is still empty does not pass.
bool recipientListLoaded(DemoApp& app) {
  return shows(app, "recipientListView") && showsText(app, kOtherRecipientRow);
}

// Requires acc-1102 and no presentation, so the account sheet or a confirmation over the profile
// does not count as the profile.
bool profileShown(DemoApp& app) {
  return shows(app, "recipientProfileView") && shows(app, "recipientProfileAccount-acc-1102") && !presenting(app);
}

}  // namespace

// The deletions run in order: the account first, from its sheet, then the recipient once the
// profile shows without that account's row.
Journey managingRecipients() {
  return {
      .number = 4,
      .title = "managing recipients: list, search, profile, delete an account, delete a recipient",
      .steps = joined({
          intoTheModule(tapOn("recipientsButton")),
          {
              {.screen = "recipient-list",
               .waitingFor = "the recipient list",
               .shown = recipientListLoaded,
               .act = {[](DemoApp& app) {
                 // Types "mar" into the search field; the next step waits until the filtered list
                 // shows.
                 return typeInto(app, "recipientListRecipientSearchTextField", kRecipientSearch);
               }}},
              {.screen = "recipient-search",
               .waitingFor = "the recipient list filtered by a search",
               .shown = [](DemoApp& app) {
                 // Both texts are checked: the searched recipient must remain and the other must
                 // be gone, so the filter has actually applied.
                 return shows(app, "recipientListView") && showsText(app, kSeededRecipientRow) &&
                        !showsText(app, kOtherRecipientRow);
               },
               .act = {tapOnText(kSeededRecipientRow)}},
              {.screen = "recipient-profile",
               .waitingFor = "the seeded recipient's profile",
               .shown = [](DemoApp& app) { return profileShown(app) && shows(app, kSeededBankAccountRow); },
               .act = {tapOn(kSeededBankAccountRow)}},
              {.screen = "account-sheet",
               .waitingFor = "the bank account's sheet",
               .shown = [](DemoApp& app) { return shows(app, "deliveryMethodSheet"); },
               .act = {tapOn("deliveryMethodDeleteButton")}},
              {.screen = "delete-account-confirmation",
               .waitingFor = "the confirmation of the account's deletion",
               .shown = [](DemoApp& app) { return shows(app, "confirmationCard"); },
               .act = {tapOnText("Yes")}},
              {.screen = "profile-without-account",
               .waitingFor = "the profile without the deleted account",
               .shown = [](DemoApp& app) { return profileShown(app) && !shows(app, kSeededBankAccountRow); },
               .act = {tapOn("recipientProfileDeleteRecipient")}},
              {.screen = "delete-recipient-confirmation",
               .waitingFor = "the confirmation of the recipient's deletion",
               .shown = [](DemoApp& app) { return shows(app, "confirmationCard"); },
               .act = {tapOnText("Yes")}},
              // Back on the list, still searched: the deleted recipient is gone from it.
              {.screen = "search-after-deletion",
               .waitingFor = "the searched recipient list without the deleted recipient",
               .shown = [](DemoApp& app) {
                 // The search field's inner text field must still read exactly "mar", and "No
                 // results found" must show, with nothing presented or loading. This marks the
                 // searched list after the deletion, not a reset or half-loaded list.
                 return shows(app, "recipientListView") && !shows(app, "recipientProfileView") && !presenting(app) &&
                        !busy(app) &&
                        app.host()
                                .find(byId("recipientListRecipientSearchTextField"))
                                .find(byKind(NodeKind::textField))
                                .text() == kRecipientSearch &&
                        showsText(app, "No results found") && !showsText(app, kSeededRecipientRow);
               },
               .act = {tapOn("recipientListBackButton")}},
              {.screen = "home",
               .waitingFor = "the home screen after the deletion",
               .shown = homeLoaded,
               .act = {tapOn("recipientsButton")},
               .picture = false},
              {.screen = "list-without-recipient",
               .waitingFor = "the recipient list without the deleted recipient",
               .shown = [](DemoApp& app) {
                 // The list opened fresh from home, with no search, shows the other recipient
                 // again but not the deleted one, so the deletion lasted beyond the filtered view.
                 return shows(app, "recipientListView") && showsText(app, kOtherRecipientRow) &&
                        !showsText(app, kSeededRecipientRow) && !presenting(app);
               },
               .act = {tapOn("recipientListBackButton")}},
              closingFromHome("the recipients"),
          },
      }),
  };
}

}  // namespace demo
