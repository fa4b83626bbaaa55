// The walk's journeys, each as a person takes it from the host's home screen, against the fake
// platform's seeded world (tools/sandbox/seed_data.cpp names the recipients, cards and transfers
// used here).
#include <string>
#include <vector>

#include "platform/ui/node_data.hpp"
#include "walk_steps.hpp"

namespace demo {
namespace {

using namespace tivaro::platform;
using tivaro::sandbox::SeedData;

// ---- what is on screen

// The module's loading state: its root view with nothing to read yet.
bool moduleLoading(DemoApp& app) {
  auto root = app.host().find(byId("containerView"));
  return root.exists() && root.findAll(byKind(NodeKind::text)).empty();
}

// The module's home screen with the sender's transfers loaded, no sheet over it.
bool homeLoaded(DemoApp& app) {
  return !shows(app, "termsAcceptButton") && shows(app, "startATransferButton") &&
         shows(app, "transferHistoryButton") && app.host().find(byId("transferHistoryButton")).hittable();
}

// A primary button that takes taps and does not look disabled (its label at full strength).
bool looksEnabled(DemoApp& app, const std::string& id) {
  auto node = app.host().find(byId(id));
  if (!node.exists() || node.disabled() || !node.hittable()) return false;
  auto label = node.find(byKind(NodeKind::text));
  const auto colour = label.exists() ? label.foreground() : std::nullopt;
  return !colour || colour->opacityFactor() >= 1;
}

// A loading indicator is on screen: the platform's, or the module's spinner image.
bool busy(DemoApp& app) {
  if (app.host().exists(byKind(NodeKind::progress))) return true;
  for (const auto& image : app.host().findAll(byKind(NodeKind::image))) {
    const auto* props = image.data().propsAs<detail::ImageProps>();
    if (props && !props->systemSymbol && props->name == "spinner") return true;
  }
  return false;
}

// A presentation (sheet or alert) is over the screen.
bool presenting(DemoApp& app) { return app.host().topPresentation().has_value(); }

Action tapOn(std::string id) {
  return [id = std::move(id)](DemoApp& app) { return tap(app, id); };
}
Action tapOnText(std::string text) {
  return [text = std::move(text)](DemoApp& app) { return tapText(app, text); };
}
Action typing(std::string id, std::string text) {
  return [id = std::move(id), text = std::move(text)](DemoApp& app) { return replaceText(app, id, text); };
}
// The navigation bar's back item: the system one, or the screen's own first bar button.
Action goingBack() {
  return [](DemoApp& app) {
    if (app.host().goBack()) return true;
    auto bar = app.host().find(byKind(NodeKind::navigationBar));
    if (!bar.exists()) return false;
    auto button = bar.find(byKind(NodeKind::button));
    return button.exists() && button.tap();
  };
}
Action draggingSheetAway() {
  return [](DemoApp& app) { return app.host().swipeDownSheet(); };
}
Action nothing() {
  return [](DemoApp&) { return true; };
}

// Types an amount into the start-transfer screen's send field, as a person would: the old amount
// deleted, the new one typed, the keyboard's Done pressed.
Action enteringAmount(std::string amount) {
  return [amount = std::move(amount)](DemoApp& app) {
    auto field = app.host().find(byId("sendAmountTextField"));
    if (!field.exists() || !field.hittable()) return false;
    field.deleteBackward(field.text().size());
    return field.type(amount) && app.host().pressKeyboardDone();
  };
}

// ---- pieces every journey starts and ends with

Step hostHome() {
  return {.screen = "host-home",
          .waitingFor = "the host's home screen",
          .shown = [](DemoApp& app) { return shows(app, kSendMoneyButton) && !app.isModuleOpen(); },
          .act = {tapOn(kSendMoneyButton)}};
}

Step loading() {
  return {.screen = "loading",
          .waitingFor = "the module loading the sender",
          .shown = moduleLoading,
          .act = {nothing()},
          .optional = true};
}

// How much faster the screens' time passes while the walk only waits for the rest of a
// submission's progress course.
constexpr double kThroughTheCourse = 20;

// The hosted card page, once the card it saved lets the sender continue.
Step cardPage() {
  return {.screen = "card-page",
          .waitingFor = "the card page with the card it saved",
          .shown = [](DemoApp& app) { return shows(app, "senderCardScreen") && looksEnabled(app, "continueButton"); },
          .act = {tapOn("continueButton")}};
}

// The host's home screen, the module loading and its home screen, where `first` is done.
std::vector<Step> intoTheModule(Action first, bool termsPending = false) {
  std::vector<Step> steps{
      hostHome(),
      loading(),
  };
  if (termsPending) {
    steps.push_back({.screen = "terms",
                     .waitingFor = "the terms sheet",
                     .shown = [](DemoApp& app) { return shows(app, "termsAcceptButton"); },
                     .act = {tapOn("termsCheckbox"), tapOn("termsAcceptButton")}});
  }
  steps.push_back({.screen = "home", .waitingFor = "the module's home screen", .shown = homeLoaded, .act = {first}});
  return steps;
}

// Back on the module's home screen (already saved), whose back button closes the module.
Step closingFromHome(const std::string& after) {
  return {.screen = "home",
          .waitingFor = "the home screen after " + after,
          .shown = homeLoaded,
          .act = {tapOn("rootBackButton")},
          .picture = false};
}

std::vector<Step> joined(std::vector<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (auto& part : parts) {
    for (auto& step : part) all.push_back(std::move(step));
  }
  return all;
}

// ---- 4. managing recipients

// Seeded recipients: one with three accounts, and another the search leaves out.
constexpr const char* kSeededRecipientRow = "Mar\u00EDa L\u00F3pez Garc\u00EDa";
constexpr const char* kOtherRecipientRow = "Jos\u00E9 P\u00E9rez ";
constexpr const char* kRecipientSearch = "mar";
constexpr const char* kSeededBankAccountRow = "recipientProfileAccount-acc-1101";

bool recipientListLoaded(DemoApp& app) {
  return shows(app, "recipientListView") && showsText(app, kOtherRecipientRow);
}

bool profileShown(DemoApp& app) {
  return shows(app, "recipientProfileView") && shows(app, "recipientProfileAccount-acc-1102") && !presenting(app);
}

std::vector<Step> managingRecipients() {
  return joined({
      intoTheModule(tapOn("recipientsButton")),
      {
          {.screen = "recipient-list",
           .waitingFor = "the recipient list",
           .shown = recipientListLoaded,
           .act = {[](DemoApp& app) { return typeInto(app, "recipientListRecipientSearchTextField", kRecipientSearch); }}},
          {.screen = "recipient-search",
           .waitingFor = "the recipient list filtered by a search",
           .shown = [](DemoApp& app) {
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
             return shows(app, "recipientListView") && !shows(app, "recipientProfileView") && !presenting(app) &&
                    !busy(app) && app.host()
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
             return shows(app, "recipientListView") && showsText(app, kOtherRecipientRow) &&
                    !showsText(app, kSeededRecipientRow) && !presenting(app);
           },
           .act = {tapOn("recipientListBackButton")}},
          closingFromHome("the recipients"),
      },
  });
}

// ---- 5. funding cards

// The funding-card list with `count` cards.
bool cardListShows(DemoApp& app, std::size_t count) {
  if (!shows(app, "senderAccountsScreen") || presenting(app)) return false;
  std::size_t cards = 0;
  for (const auto& text : app.host().findAll(byKind(NodeKind::text))) {
    if (text.text().starts_with("* ")) ++cards;
  }
  return cards == count;
}

std::vector<Step> fundingCards() {
  return joined({
      intoTheModule(tapOn("paymentMethodsButton")),
      {
          {.screen = "funding-cards",
           .waitingFor = "the funding cards",
           .shown = [](DemoApp& app) { return cardListShows(app, 4); },
           .act = {tapOnText("* 5454")}},
          {.screen = "card-details",
           .waitingFor = "the card's details",
           .shown = [](DemoApp& app) { return shows(app, "SenderCardDetailsDeleteButton"); },
           .act = {tapOn("SenderCardDetailsDeleteButton")}},
          {.screen = "delete-card-confirmation",
           .waitingFor = "the confirmation of the card's deletion",
           .shown = [](DemoApp& app) { return showsText(app, "Yes"); },
           .act = {tapOnText("Yes")}},
          {.screen = "cards-without-card",
           .waitingFor = "the funding cards without the deleted card",
           .shown = [](DemoApp& app) { return cardListShows(app, 3); },
           .act = {tapOn("addNewCard")}},
          cardPage(),
          {.screen = "cards-with-new-card",
           .waitingFor = "the funding cards with the new card",
           .shown = [](DemoApp& app) { return !shows(app, "senderCardScreen") && cardListShows(app, 4); },
           .act = {goingBack()}},
          closingFromHome("the funding cards"),
      },
  });
}

// ---- 6. transfer lists, details and receipts

// Seeded transfers: the newest pending one and the newest of the history.
constexpr const char* kPendingTransfer = "trf-5006";
constexpr const char* kHistoryTransfer = "trf-5004";

bool transferListShows(DemoApp& app, const std::string& transferId) {
  return shows(app, "transferListView") && shows(app, "transferRow-" + transferId) && !presenting(app);
}

std::vector<Step> transfers() {
  return joined({
      intoTheModule(tapOn("transferHistoryButton")),
      {
          {.screen = "transfer-history",
           .waitingFor = "the transfer history",
           .shown = [](DemoApp& app) { return transferListShows(app, kHistoryTransfer); },
           .act = {tapOn(std::string("transferRow-") + kHistoryTransfer)}},
          {.screen = "transfer-status",
           .waitingFor = "the completed transfer's status",
           .shown = [](DemoApp& app) { return shows(app, "transferStatusBadge") && !presenting(app) && !busy(app); },
           .act = {tapOn("confirmationTransferDetailsButton")}},
          {.screen = "transfer-details",
           .waitingFor = "the transfer's details",
           .shown = [](DemoApp& app) { return shows(app, "detailsOfTransferViewReceiptButton"); },
           .act = {tapOn("detailsOfTransferViewReceiptButton")}},
          {.screen = "receipt",
           .waitingFor = "the transfer's receipt",
           .shown = [](DemoApp& app) { return shows(app, "receiptDoneButton"); },
           .act = {tapOn("receiptDoneButton")}},
          {.screen = "transfer-details",
           .waitingFor = "the details after the receipt",
           .shown = [](DemoApp& app) { return shows(app, "detailsOfTransferViewReceiptButton"); },
           .act = {tapOn("detailsOfTransferViewBackButton")},
           .picture = false},
          {.screen = "transfer-status",
           .waitingFor = "the status after the details",
           .shown = [](DemoApp& app) { return shows(app, "transferStatusBadge") && !presenting(app); },
           .act = {tapOn("transferStatusBackButton")},
           .picture = false},
          {.screen = "transfer-history",
           .waitingFor = "the transfer history again",
           .shown = [](DemoApp& app) { return transferListShows(app, kHistoryTransfer); },
           .act = {tapOn("transferListBackButton")},
           .picture = false},
          {.screen = "home",
           .waitingFor = "the home screen after the history",
           .shown = homeLoaded,
           .act = {tapOn("pendingTransfersButton")},
           .picture = false},
          {.screen = "pending-transfers",
           .waitingFor = "the pending transfers",
           .shown = [](DemoApp& app) { return transferListShows(app, kPendingTransfer); },
           .act = {tapOn(std::string("transferRow-") + kPendingTransfer)}},
          {.screen = "pending-status",
           .waitingFor = "the pending transfer's status",
           .shown = [](DemoApp& app) {
             return shows(app, "transferStatusBadge") && shows(app, "cancelTransferButton") && !presenting(app) &&
                    !busy(app);
           },
           .act = {tapOn("referenceNumberButton")}},
          {.screen = "share-sheet",
           .waitingFor = "the sharing sheet with its message",
           .shown = [](DemoApp& app) { return shows(app, "shareTransferDetailsContent") && !busy(app); },
           .act = {draggingSheetAway()}},
          {.screen = "pending-status",
           .waitingFor = "the status after sharing",
           .shown = [](DemoApp& app) {
             return shows(app, "cancelTransferButton") && !presenting(app) && !shows(app, "shareTransferDetailsContent");
           },
           .act = {tapOn("cancelTransferButton")},
           .picture = false},
          {.screen = "cancel-confirmation",
           .waitingFor = "the confirmation of the cancellation",
           .shown = [](DemoApp& app) { return shows(app, "confirmationCard"); },
           .act = {tapOnText("Yes")}},
          {.screen = "cancelled-status",
           .waitingFor = "the cancelled transfer's status",
           .shown = [](DemoApp& app) {
             return shows(app, "transferStatusBadge") && shows(app, "referenceNumberText") && !presenting(app);
           },
           .act = {tapOn("transferStatusBackButton")}},
          {.screen = "pending-after-cancel",
           .waitingFor = "the pending transfers without the cancelled one",
           .shown = [](DemoApp& app) {
             return shows(app, "transferListView") && !presenting(app) && !busy(app) &&
                    !shows(app, std::string("transferRow-") + kPendingTransfer);
           },
           .act = {tapOn("transferListBackButton")}},
          closingFromHome("the pending transfers"),
          {.screen = "host-home",
           .waitingFor = "the host's home screen after the module closed",
           .shown = [](DemoApp& app) { return !app.isModuleOpen() && shows(app, kLatestTransferButton); },
           .act = {tapOn(kLatestTransferButton)},
           .picture = false},
          {.screen = "host-transfer-details",
           .waitingFor = "the host's latest transfer in the module",
           .shown = [](DemoApp& app) { return shows(app, "detailsOfTransferViewReceiptButton"); },
           .act = {tapOn("detailsOfTransferViewBackButton")}},
      },
  });
}

// ---- 1. a first transfer

bool cardListShows(DemoApp& app, std::size_t count);

constexpr const char* kChosenBank = "BBVA M\u00E9xico";
constexpr const char* kMexicoSpanish = "M\u00E9xico";

bool startTransferReady(DemoApp& app) {
  return shows(app, "startTransferScreen") && !shows(app, "quoteLoadingRow") && !presenting(app);
}

// The destination country (its English and Spanish names), the amount to send, the quotes per
// delivery method and the one chosen (its row's key: the method, or a wallet provider's code),
// then the start-transfer screen's Continue.
std::vector<Step> choosingDestination(std::string country, std::string spanishCountry, std::string amount,
                                      std::string method) {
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
         return startTransferReady(app) && app.host().find(byId("sendAmountTextField")).text() == amount + ".00";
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

// From the host's home screen into the module, whose home starts a transfer, up to the start-transfer
// screen's Continue with the destination, amount and delivery method chosen.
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

// The saved recipients, where the sender picks one.
Step savedRecipientChosen(const std::string& recipientId) {
  const std::string row = "recipientRow-" + recipientId;
  return {.screen = "recipients",
          .waitingFor = "the saved recipients",
          .shown = [row](DemoApp& app) { return shows(app, row) && !presenting(app) && !busy(app); },
          .act = {tapOn(row)}};
}

// The chosen recipient's profile, without an account for the transfer: the sender adds one.
Step deliveryMethodAdded() {
  return {.screen = "recipient-profile",
          .waitingFor = "the recipient's profile without a fitting account",
          .shown = [](DemoApp& app) {
            return shows(app, "recipientProfileView") && shows(app, "recipientProfileAddDeliveryMethod") && !busy(app);
          },
          .act = {tapOn("recipientProfileAddDeliveryMethod")}};
}

// The funding cards, where the sender pays with a saved card.
Step savedCardChosen() {
  return {.screen = "funding-cards",
          .waitingFor = "the funding cards",
          .shown = [](DemoApp& app) { return cardListShows(app, 4); },
          .act = {tapOnText("* 4242")}};
}

// The platform asks two things about every transfer, both chosen from a list. A card added just
// now leads straight to the review, so a journey that adds one passes them by.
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

// The review, the submission through the host, the success screen and the new transfer's details;
// Done then leads home, whose back button closes the module.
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

std::vector<Step> firstTransfer() {
  return joined({
      {
          hostHome(),
          loading(),
          {.screen = "terms",
           .waitingFor = "the terms sheet",
           .shown = [](DemoApp& app) { return shows(app, "termsAcceptButton"); },
           .act = {tapOn("termsCheckbox"), tapOn("termsAcceptButton")}},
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
           .shown = [](DemoApp& app) { return shows(app, "bottomSheetPanel") && showsText(app, kChosenBank); },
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


// ---- 2. a saved recipient paid by cash pickup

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

std::vector<Step> cashPickup() {
  return joined({
      startingATransfer("Mexico", kMexicoSpanish, "300", "CASH_PICKUP"),
      {
          savedRecipientChosen("rcp-1001"),
          {.screen = "missing-information",
           .waitingFor = "the form of the recipient's missing details",
           .shown = [](DemoApp& app) { return shows(app, "recipientMissingView") && shows(app, "ADDRESS_CITY") && !busy(app); },
           .act = {typing("ADDRESS_CITY", "Guadalajara")}},
          {.screen = "missing-information-filled",
           .waitingFor = "the recipient's city typed",
           .shown = [](DemoApp& app) { return app.host().find(byId("ADDRESS_CITY")).text() == "Guadalajara"; },
           .act = {[](DemoApp& app) { app.host().hideKeyboard(); return tap(app, "recipientMissingButtonContinue"); }}},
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
  });
}


// ---- 3. a mobile wallet and a card

// The form of the details the platform now asks about a saved recipient; they are optional, and
// the sender goes on without them.
Step missingDetailsLeftOut() {
  return {.screen = "missing-information",
          .waitingFor = "the form of the recipient's missing details",
          .shown = [](DemoApp& app) { return shows(app, "recipientMissingView") && shows(app, "ADDRESS_CITY") && !busy(app); },
          .act = {tapOn("recipientMissingButtonContinue")}};
}

// Wallet quotes come one per provider, keyed by the provider's code.
constexpr const char* kGCash = "PH010198";

std::vector<Step> walletAndCard() {
  return joined({
      startingATransfer("Philippines", "Filipinas", "100", kGCash),
      {
          savedRecipientChosen("rcp-1004"),
          deliveryMethodAdded(),
          missingDetailsLeftOut(),
          {.screen = "mobile-wallet",
           .waitingFor = "the new mobile wallet's form",
           .shown = [](DemoApp& app) {
             return shows(app, "mobileWalletView") && shows(app, "MOBILE_WALLET_PROVIDER") && !presenting(app) && !busy(app);
           },
           .act = {tapOn("MOBILE_WALLET_PROVIDER")}},
          {.screen = "wallet-providers",
           .waitingFor = "the wallet providers",
           .shown = [](DemoApp& app) { return presenting(app) && showsText(app, "GCash"); },
           .act = {tapOnText("GCash")}},
          {.screen = "wallet-provider-chosen",
           .waitingFor = "the wallet provider chosen",
           .shown = [](DemoApp& app) { return shows(app, "mobileWalletView") && showsText(app, "GCash") && !presenting(app); },
           .act = {typing("PHONE_NUMBER", "9171234567"), [](DemoApp& app) {
                     app.host().hideKeyboard();
                     return true;
                   }}},
          {.screen = "mobile-wallet-filled",
           .waitingFor = "the wallet's phone number typed",
           .shown = [](DemoApp& app) {
             return app.host().find(byId("PHONE_NUMBER")).text() == "9171234567" && looksEnabled(app, "continueButton");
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
           .shown = [](DemoApp& app) { return shows(app, "recipientCardScreen") && looksEnabled(app, "continueButton"); },
           .act = {tapOn("continueButton")}},
          savedCardChosen(),
      },
      additionalInformation(),
      reviewAndSubmission(),
  });
}

// ---- 7. an identity check, the session countdown and its expiry

// Where the identity check's page ends: the address the platform named with the page's, on the
// platform's host.
std::string identityCheckEnd(const std::string& pageUrl) {
  const auto path = pageUrl.find("/kyc/flow/");
  return path == std::string::npos ? std::string() : pageUrl.substr(0, path) + "/kyc/complete";
}

bool identityPageLoaded(DemoApp& app) {
  auto page = app.host().find(byId("kycWebView"));
  return page.exists() && !page.loadedUrl().value_or("").empty() && !busy(app);
}

// The countdown shown before an idle session ends, and the alert once it has ended.
constexpr const char* kCountdownTitle = "Your session is about to end";
constexpr const char* kExpiredTitle = "Session expired";
constexpr double kWhileIdle = 20;

std::vector<Step> identityCheckAndExpiry() {
  return joined({
      startingATransfer("Mexico", kMexicoSpanish, "200", "BANK_ACCOUNT"),
      {
          {.screen = "identity-check",
           .waitingFor = "the identity check's introduction",
           .shown = [](DemoApp& app) { return shows(app, "KYCOnboardingContinueButton") && !busy(app); },
           .act = {tapOn("KYCOnboardingContinueButton")}},
          // The identity vendor's pages run in the web view; the walk stands in for the person
          // going through them by taking the page to the address the flow ends at.
          {.screen = "identity-page",
           .waitingFor = "the identity check's page",
           .shown = identityPageLoaded,
           .act = {[](DemoApp& app) {
             auto page = app.host().find(byId("kycWebView"));
             const auto end = identityCheckEnd(page.loadedUrl().value_or(""));
             if (end.empty()) return false;
             page.simulateNavigation(end);
             return true;
           }}},
          // The transfer goes on. The sender pauses here, and the host's idle limit (its shortest,
          // 61 seconds) runs out: the walk has the screens' time pass twenty times as fast, so
          // the minute of the countdown takes three seconds.
          {.screen = "recipients",
           .waitingFor = "the saved recipients after the identity check",
           .shown = [](DemoApp& app) { return shows(app, "recipientRow-rcp-1001") && !presenting(app) && !busy(app); },
           .act = {[](DemoApp& app) {
             app.limitSession(61);
             return true;
           }}},
          {.screen = "session-countdown",
           .waitingFor = "the countdown before the session ends",
           .shown = [](DemoApp& app) { return presenting(app) && showsText(app, kCountdownTitle); },
           .act = {nothing()},
           .clockSpeed = kWhileIdle},
          {.screen = "session-expired",
           .waitingFor = "the end of the session",
           .shown = [](DemoApp& app) { return presenting(app) && showsText(app, kExpiredTitle); },
           .act = {tapOnText("Close")},
           .clockSpeed = kWhileIdle},
      },
  });
}

}  // namespace

std::vector<Journey> journeys() {
  return {
      {.number = 1,
       .title = "a first transfer by a sender without recipients, to a new bank account",
       .world = [](SeedData& data) {
         data.recipients.clear();
         data.termsAccepted = false;
       },
       .steps = firstTransfer()},
      {.number = 7,
       .title = "an identity check the platform asks for, then the session's countdown and expiry",
       .world = [](SeedData& data) { data.sender["kycStatus"] = "ID_REQUIRED"; },
       .steps = identityCheckAndExpiry()},
      {.number = 8,
       .title = "the first transfer again in Spanish, with day-first dates and a dark appearance",
       .world = [](SeedData& data) {
         data.recipients.clear();
         data.termsAccepted = false;
       },
       .look = {.language = "es_MX", .dateFormat = "dd/MM/yyyy", .dark = true},
       .steps = firstTransfer()},
      {.number = 2,
       .title = "a saved recipient paid by cash pickup, with the missing-information form",
       .steps = cashPickup()},
      {.number = 3,
       .title = "a transfer by mobile wallet and one by push to card",
       .world = [](SeedData& data) {
         // The recipients have no wallet or card account yet: the journey adds them.
         for (auto& recipient : data.recipients) {
           auto& accounts = recipient["recipientAccounts"];
           for (auto it = accounts.begin(); it != accounts.end();) {
             const auto method = (*it)["transferMethod"];
             it = method == "MOBILE_WALLET" || method == "PUSH_TO_CARD" ? accounts.erase(it) : it + 1;
           }
         }
       },
       .steps = walletAndCard()},
      {.number = 4,
       .title = "managing recipients: list, search, profile, delete an account, delete a recipient",
       .steps = managingRecipients()},
      {.number = 5, .title = "funding cards: list, details, delete, add", .steps = fundingCards()},
      {.number = 6,
       .title = "history and pending transfers: details, receipt, sharing, cancelling", .steps = transfers()},
  };
}

}  // namespace demo
