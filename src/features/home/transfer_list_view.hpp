#pragma once
// A list of the sender's transfers handed over by the home screen: the pending ones flat, in the
// order received, or the history in month sections, newest month first (transfers without a
// readable creation date last). A row opens the transfer's status screen. The screen loads
// nothing and shows no error; offline, only its back button ignores taps. Main thread only.
//
//   auto model = std::make_shared<TransferListViewModel>(transfers, TransferListType::history);
//   auto presenter = std::make_shared<TransferListPresenter>();
//   auto interactor = std::make_shared<TransferListInteractor>();
//   interactor->presenter = presenter;
//   auto view = std::make_shared<TransferListView>(model, interactor, router);
//   presenter->viewModel = model;
//
// Identifiers: "transferListView", "transferListBackButton", "transferListScroll",
// "transferRow-<transferId>", "transferMonth-<key>".
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "features/home/transfer_list_interactor.hpp"
#include "features/home/transfer_list_view_model.hpp"
#include "flow/inject.hpp"
#include "flow/tivaro_router.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

// The history's month key of a transfer: its creation date as "MMM yyyy" in the device's locale
// and time zone; the empty text when the date is absent or does not read.
std::string transferMonthKey(const Transfer& transfer);

// The history's sections: transfers grouped by month key, each group in list order; months from
// the newest, then the group with the empty key.
std::vector<std::pair<std::string, std::vector<std::shared_ptr<Transfer>>>> transferMonthSections(
    const std::vector<std::shared_ptr<Transfer>>& transfers);

// "<symbol><amount> <code> <to recipient> <first name> <last name>": the received amount with the
// destination currency's decimal places (2 without a currency) in the device's locale, with every
// blank kept when a part is empty.
std::string transferSummaryLine(const Transfer& transfer);

// The statuses of a pending transfer: "Pending" and "Initiated", exactly.
bool isPendingStatus(const std::optional<std::string>& status);

class TransferListView final : public platform::View {
 public:
  // Resolves Analytics from the launch's container.
  TransferListView(std::shared_ptr<TransferListViewModel> viewModel, std::shared_ptr<TransferListInteractor> interactor,
                   std::shared_ptr<TivaroRouter> router);

  platform::Node body() override;

  const std::shared_ptr<TransferListViewModel>& viewModel() const { return viewModel_; }

 private:
  // What a row's texts and the history's month keys follow besides the transfer: the device's
  // locale and zone, the module's date settings and the wording of the summary line.
  struct TextSettings {
    std::string locale;
    std::string timeZone;
    bool isSpanish = false;
    TivaroDateFormats dateFormat = TivaroDateFormats::locale;
    std::string toRecipient;
    bool operator==(const TextSettings&) const = default;
  };
  // The fields of a transfer a row shows (its status only decides whether a pending row shows).
  struct RowInputs {
    std::string transferId;
    std::optional<std::string> createdAt;
    std::optional<double> receiveAmount;
    std::optional<std::string> currencySymbol;
    std::optional<std::string> currencyCode;
    std::optional<std::int64_t> decimalPlaces;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    static RowInputs of(const Transfer& transfer);
    bool operator==(const RowInputs&) const = default;
  };
  // A row as made for a transfer, and its month key, with what they were made from.
  struct CachedRow {
    std::shared_ptr<Transfer> transfer;
    RowInputs inputs;
    std::string monthKey;
    platform::Node node;  // with its identity
  };

  platform::Node header();
  platform::Node list();
  // The rows of `transfers`, in order, each made again only when its transfer or the text
  // settings changed; returns whether any was made again.
  bool refreshRows(const std::vector<std::shared_ptr<Transfer>>& transfers);
  platform::Node row(const std::shared_ptr<Transfer>& transfer);
  void appeared();
  void backTapped();
  void rowTapped(const std::shared_ptr<Transfer>& transfer);
  void nextStepChanged(const StateStep& step);

  std::shared_ptr<TransferListViewModel> viewModel_;
  // Rows kept between renders, in list order: formatting the dates and amounts of a long list and
  // making its rows again took most of a render. Transfers are shared records that screens opened
  // from here update in place, so a row is kept only while what it shows is unchanged.
  std::vector<CachedRow> rows_;
  TextSettings rowSettings_;
  std::optional<platform::Node> historyCard_;  // the history's card, while no row changed
  std::shared_ptr<TransferListInteractor> interactor_;
  std::shared_ptr<TivaroRouter> router_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
