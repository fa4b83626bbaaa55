#include "features/home/transfer_list_view.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/localization.hpp"
#include "core/tivaro_date_formatter.hpp"
#include "platform/text/date_format.hpp"
#include "platform/text/number_format.hpp"
#include "platform/text/text.hpp"
#include "services/user_action_events.hpp"
#include "ui/back_button.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr std::string_view kMonthPattern = "MMM yyyy";

std::string withoutNoBreakSpaces(std::string text) {
  static constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  for (auto at = text.find(kNoBreakSpace); at != std::string::npos; at = text.find(kNoBreakSpace, at)) {
    text.erase(at, kNoBreakSpace.size());
  }
  return text;
}

}  // namespace

std::string transferMonthKey(const Transfer& transfer) {
  if (!transfer.createdAt) return "";
  const auto created = parseDate(*transfer.createdAt, TivaroDateFormatter::defaultInputPattern);
  return created ? formatDate(*created, kMonthPattern) : "";
}

std::vector<std::pair<std::string, std::vector<std::shared_ptr<Transfer>>>> transferMonthSections(
    const std::vector<std::shared_ptr<Transfer>>& transfers) {
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<Transfer>>>> groups;
  for (const auto& transfer : transfers) {
    if (!transfer) continue;
    const std::string key = transferMonthKey(*transfer);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
    if (group == groups.end()) group = groups.insert(groups.end(), {key, {}});
    group->second.push_back(transfer);
  }
  // Months that read back sort newest first; any other key (the empty one) keeps its place after
  // them, the empty key last.
  auto month = [](const std::string& key) { return key.empty() ? std::nullopt : parseDate(key, kMonthPattern); };
  std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
    const auto left = month(a.first);
    const auto right = month(b.first);
    if (left && right) return *left > *right;
    if (left != right) return left.has_value();
    return !a.first.empty() && b.first.empty();
  });
  return groups;
}

bool isPendingStatus(const std::optional<std::string>& status) {
  return status && (*status == "Pending" || *status == "Initiated");
}

std::string transferSummaryLine(const Transfer& transfer) {
  const auto& currency = transfer.destinationCurrency;
  const int places = currency ? static_cast<int>(currency->decimalPlaces) : 2;
  const DecimalFormatter formatter{.minimumFractionDigits = places, .maximumFractionDigits = places};
  const std::string amount =
      trimmedWhitespace(withoutNoBreakSpaces(formatter.format(transfer.receiveAmount.value_or(0)).value_or("")));
  const auto& recipient = transfer.recipientDetails;
  return (currency ? currency->symbol : "") + amount + " " + (currency ? currency->iso3Code : "") + " " +
         localizedString("tvk_to_recipient") + " " + (recipient ? recipient->firstName : "") + " " +
         (recipient ? recipient->lastName : "");
}

TransferListView::TransferListView(std::shared_ptr<TransferListViewModel> viewModel,
                                   std::shared_ptr<TransferListInteractor> interactor,
                                   std::shared_ptr<TivaroRouter> router)
    : viewModel_(std::move(viewModel)), interactor_(std::move(interactor)), router_(std::move(router)) {
  watch(viewModel_->transfers, viewModel_->nextStep);
}

Node TransferListView::body() {
  std::vector<Node> content{header()};
  if (!viewModel_->transfers.get().empty()) content.push_back(list());
  return VStack({.alignment = HAlign::leading, .spacing = 0}, std::move(content))
      .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all})
      .navigationTitle("")
      .navigationBarTitleDisplayMode(TitleDisplayMode::inlineTitle)
      .navigationBarBackButtonHidden(true)
      .toolbarItem(ToolbarPlacement::leading,
                   BackButton(currentConnection(), [this] { backTapped(); }, Binding<bool>::constant(false))
                       .body()
                       .accessibilityIdentifier("transferListBackButton"))
      .onAppear([this] { appeared(); })
      .accessibilityIdentifier("transferListView");
}

Node TransferListView::header() {
  const bool history = viewModel_->listType == TransferListType::history;
  std::vector<Node> items{
      TitleScreenText(localizedString(history ? "tvk_transfer_history" : "tvk_pending_transfers"))
          .foreground(ColorRole::text)
          .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
  };
  if (history && viewModel_->transfers.get().empty()) {
    items.push_back(BodyText(localizedString("tvk_no_previous_transfers"))
                        .foreground(ColorRole::textSecondary)
                        .frame({.maxWidth = infinity, .alignment = Alignment::topLeading})
                        .padding(Edge::top, 4)
                        .padding(Edge::bottom, 32));
  }
  return CardView(VStack({.alignment = HAlign::center}, std::move(items)))
      .frame({.maxWidth = infinity, .alignment = Alignment::topLeading});
}

Node TransferListView::list() {
  std::vector<Node> rows;
  if (viewModel_->listType == TransferListType::pending) {
    for (const auto& transfer : viewModel_->transfers.get()) {
      // A transfer cancelled or paid out since the list was made (its status screen refreshes
      // the shared record) is no longer pending.
      if (transfer && transfer->status && !isPendingStatus(transfer->status)) continue;
      if (transfer) rows.push_back(row(transfer).identity(reinterpret_cast<std::uintptr_t>(transfer.get())));
    }
  } else {
    for (const auto& [key, transfers] : transferMonthSections(viewModel_->transfers.get())) {
      rows.push_back(BodySmallText(key)
                         .foreground(ColorRole::textSecondary)
                         .padding(Edge::top, 16)
                         .frame({.maxWidth = infinity, .alignment = Alignment::topLeading})
                         .identity("month-" + key)
                         .accessibilityIdentifier("transferMonth-" + key));
      rows.push_back(CustomDivider().identity("divider-" + key));
      for (const auto& transfer : transfers) rows.push_back(row(transfer).identity(transfer->transferId));
    }
  }
  return ScrollView(VStack({.spacing = 0}, {CardView(VStack({.alignment = HAlign::center}, std::move(rows))), Spacer()}),
                    Axis::vertical, true)
      .onChange(viewModel_->nextStep.get(), [this](const StateStep& step) { nextStepChanged(step); })
      .accessibilityIdentifier("transferListScroll");
}

Node TransferListView::row(const std::shared_ptr<Transfer>& transfer) {
  const std::string date =
      TivaroDateFormatter::format(transfer->createdAt.value_or(""), std::nullopt, DateStyle::mediumStyle);
  Node label = HStack({.alignment = VAlign::center, .spacing = 16},
                      {
                          VStack({.alignment = HAlign::leading, .spacing = 8},
                                 {BodySmallText(date).foreground(ColorRole::textSecondary),
                                  BodyText(transferSummaryLine(*transfer))}),
                          Spacer(),
                          SystemImage("chevron.right").resizable().frame(20, 20).foreground(ColorRole::primary),
                      })
                   .padding(Edge::vertical, 8)
                   .contentShape(ShapeSpec::rectangle());
  return Button([this, transfer] { rowTapped(transfer); }, std::move(label))
      .accessibilityIdentifier("transferRow-" + transfer->transferId);
}

void TransferListView::appeared() {
  if (viewModel_->listType == TransferListType::pending) {
    analytics_->track(UserAction::TransferList::PendingTransfer::viewed);
  } else {
    analytics_->track(UserAction::TransferList::TransferHistory::viewed);
  }
}

void TransferListView::backTapped() {
  if (viewModel_->listType == TransferListType::pending) {
    analytics_->track(UserAction::TransferList::PendingTransfer::backTapped);
  } else {
    analytics_->track(UserAction::TransferList::TransferHistory::backTapped);
  }
  router_->pop();
}

void TransferListView::rowTapped(const std::shared_ptr<Transfer>& transfer) {
  if (viewModel_->listType == TransferListType::pending) {
    analytics_->track(UserAction::TransferList::PendingTransfer::transferTapped, {{"transferId", transfer->transferId}});
  } else {
    analytics_->track(UserAction::TransferList::TransferHistory::transferTapped);
  }
  if (interactor_) interactor_->openTransfer(transfer);
}

void TransferListView::nextStepChanged(const StateStep& step) {
  if (step.caseName() == "undefined") return;
  router_->push(viewModel_->nextStep.get());
  viewModel_->nextStep = StateStep::undefined();
}

}  // namespace tivaro
