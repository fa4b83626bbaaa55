// Journey 6, history and pending transfers: a transfer's status, details and receipt; a pending
// transfer's status, the sharing sheet and its cancellation; and the host's latest-transfer row,
// which opens the module on that transfer's details.
#include "journeys/journeys.hpp"
#include "journeys/journey_steps.hpp"

namespace demo {
namespace {

// Seeded transfers: the newest pending one and the newest of the history.
constexpr const char* kPendingTransfer = "trf-5006";
// trf-5004 is looked for in the history list and trf-5006 in the pending list; rows carry the id
// "transferRow-" followed by the transfer id.
constexpr const char* kHistoryTransfer = "trf-5004";

// Builds the row id from the transfer id, so "trf-5004" gives "transferRow-trf-5004". Nothing may
// be presented over the list, so a list still under a sheet does not pass.
bool transferListShows(DemoApp& app, const std::string& transferId) {
  return shows(app, "transferListView") && shows(app, "transferRow-" + transferId) && !presenting(app);
}

}  // namespace

// The journey goes from history to status, details and receipt, then back out screen by screen.
// Next it goes from pending to status, the share sheet and a cancellation, out of the module, and
// back in through the host's latest-transfer row. Screens reached again on the way back set
// picture to false.
Journey transferLists() {
  return {
      .number = 6,
      .title = "history and pending transfers: details, receipt, sharing, cancelling",
      .steps = joined({
          intoTheModule(tapOn("transferHistoryButton")),
          {
              {.screen = "transfer-history",
               .waitingFor = "the transfer history",
               .shown = [](DemoApp& app) { return transferListShows(app, kHistoryTransfer); },
               .act = {tapOn(std::string("transferRow-") + kHistoryTransfer)}},
              {.screen = "transfer-status",
               .waitingFor = "the completed transfer's status",
               .shown = [](DemoApp& app) {
                 // Waits for busy to clear, so the details button is tapped only once the status
                 // has finished loading.
                 return shows(app, "transferStatusBadge") && !presenting(app) && !busy(app);
               },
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
                 // The cancel button tells the pending transfer's status apart from a completed
                 // transfer's status, which shows the badge too.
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
                 // The share content must be gone as well as any presentation, so the status is
                 // only taken once the dragged-away sheet has left.
                 return shows(app, "cancelTransferButton") && !presenting(app) &&
                        !shows(app, "shareTransferDetailsContent");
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
                 // After cancelling, the cancel button is not checked. The badge and the reference
                 // number text, with no confirmation over them, mark the cancelled status.
                 return shows(app, "transferStatusBadge") && shows(app, "referenceNumberText") && !presenting(app);
               },
               .act = {tapOn("transferStatusBackButton")}},
              {.screen = "pending-after-cancel",
               .waitingFor = "the pending transfers without the cancelled one",
               .shown = [](DemoApp& app) {
                 // The pending row must be absent. The list view is required and busy must be
                 // clear, so that absence is not just the list still loading.
                 return shows(app, "transferListView") && !presenting(app) && !busy(app) &&
                        !shows(app, std::string("transferRow-") + kPendingTransfer);
               },
               .act = {tapOn("transferListBackButton")}},
              closingFromHome("the pending transfers"),
              // The host's latest-transfer row opens the module again, on that transfer's details.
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
      }),
  };
}

}  // namespace demo
