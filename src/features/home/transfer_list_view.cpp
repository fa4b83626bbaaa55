/*
 * Draws either the pending-transfer list or the transfer history, and opens a tapped transfer's
 * status screen. The view watches the view model's transfers and next step. On each drawing,
 * refreshRows reuses cached row nodes whose transfer and shown inputs are unchanged. The pending
 * list then hides rows that are no longer pending, and the history list groups rows under month
 * headings, reusing its last card when no row changed. A tap tracks an event and asks the
 * interactor for a step, which the presenter stores in the view model; the change handler pushes
 * that step and resets it to undefined.
 */
#include "features/home/transfer_list_view.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/localization.hpp"
#include "core/tivaro_date_formatter.hpp"
#include "platform/text/date_format.hpp"
#include "platform/text/locale.hpp"
#include "platform/text/number_format.hpp"
#include "platform/text/text.hpp"
#include "services/user_action_events.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Month keys are written and parsed back with this same pattern, which lets groupByMonth order
// them as dates.
constexpr std::string_view kMonthPattern = "MMM yyyy";

// Deletes each occurrence of the sequence. The search resumes at the same index because erasing
// shifts the rest of the text left.
std::string withoutNoBreakSpaces(std::string text) {
  static constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  for (auto at = text.find(kNoBreakSpace); at != std::string::npos; at = text.find(kNoBreakSpace, at)) {
    text.erase(at, kNoBreakSpace.size());
  }
  return text;
}

}  // namespace

// A missing or unparsable createdAt gives the empty key, and those transfers group under it.
std::string transferMonthKey(const Transfer& transfer) {
  if (!transfer.createdAt) return "";
  const auto created = parseDate(*transfer.createdAt, TivaroDateFormatter::defaultInputPattern);
  return created ? formatDate(*created, kMonthPattern) : "";
}

namespace {

// Groups items by month key (each group in list order): months from the newest, then any other
// key, the empty one last.
template <class Item, class KeyOf>
std::vector<std::pair<std::string, std::vector<Item>>> groupByMonth(const std::vector<Item>& items, KeyOf keyOf) {
  // Each item scans the groups found so far; groups keep first-seen order until the sort.
  std::vector<std::pair<std::string, std::vector<Item>>> groups;
  for (const auto& item : items) {
    const std::string& key = keyOf(item);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
    if (group == groups.end()) group = groups.insert(groups.end(), {key, {}});
    group->second.push_back(item);
  }
  // Months that read back sort newest first; any other key (the empty one) keeps its place after
  // them, the empty key last.
  auto month = [](const std::string& key) { return key.empty() ? std::nullopt : parseDate(key, kMonthPattern); };
  // Two parsed months compare newest first, and a parsed month comes before any unparsed key.
  // Among unparsed keys, only a non-empty key before the empty one counts as less; the stable sort
  // keeps list order for the rest.
  std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
    const auto left = month(a.first);
    const auto right = month(b.first);
    if (left && right) return *left > *right;
    if (left != right) return left.has_value();
    return !a.first.empty() && b.first.empty();
  });
  return groups;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::shared_ptr<Transfer>>>> transferMonthSections(
    const std::vector<std::shared_ptr<Transfer>>& transfers) {
  // Null transfers are dropped, and each month key is computed once and carried with its transfer.
  std::vector<std::pair<std::shared_ptr<Transfer>, std::string>> keyed;
  for (const auto& transfer : transfers) {
    if (transfer) keyed.emplace_back(transfer, transferMonthKey(*transfer));
  }
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<Transfer>>>> sections;
  for (auto& [key, group] : groupByMonth(keyed, [](const auto& item) -> const std::string& { return item.second; })) {
    // Each group becomes a section that keeps only its transfers, still in list order.
    auto& section = sections.emplace_back(std::move(key), std::vector<std::shared_ptr<Transfer>>{});
    for (auto& item : group) section.second.push_back(std::move(item.first));
  }
  return sections;
}

// Only these two exact strings count as pending; an absent status returns false here.
bool isPendingStatus(const std::optional<std::string>& status) {
  return status && (*status == "Pending" || *status == "Initiated");
}

// Fraction digits are fixed to the currency's decimal places, or two without a currency, and a
// missing amount formats as 0. For example, "$" with 2 places and amount 5 gives "$5.00 USD "
// followed by the localized phrase and the recipient's names.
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
  // Changes to transfers or nextStep redraw the view.
  watch(viewModel_->transfers, viewModel_->nextStep);
}

Node TransferListView::body() {
  std::vector<Node> content{header()};
  // An empty list adds no list at all; the header then shows the no-transfers text, for the
  // history type only.
  if (!viewModel_->transfers.get().empty()) content.push_back(list());
  return pushedScreenChrome(VStack({.alignment = HAlign::leading, .spacing = 0}, std::move(content)),
                            currentConnection(), [this] { backTapped(); },
                            {.backIdentifier = "transferListBackButton"})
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

// Copies exactly the values the row text shows, so comparing inputs catches a change to a shared
// transfer that needs a new row node.
TransferListView::RowInputs TransferListView::RowInputs::of(const Transfer& transfer) {
  RowInputs inputs;
  inputs.transferId = transfer.transferId;
  inputs.createdAt = transfer.createdAt;
  inputs.receiveAmount = transfer.receiveAmount;
  if (const auto& currency = transfer.destinationCurrency) {
    inputs.currencySymbol = currency->symbol;
    inputs.currencyCode = currency->iso3Code;
    inputs.decimalPlaces = currency->decimalPlaces;
  }
  if (const auto& recipient = transfer.recipientDetails) {
    inputs.firstName = recipient->firstName;
    inputs.lastName = recipient->lastName;
  }
  return inputs;
}

// Row text depends on locale, time zone, language, date format and the localized phrase. When any
// of these differs from the last call, the whole cache is dropped. Rows are then matched by
// position: a slot is reused only when the same transfer object with equal inputs sits at that
// index. Inserting a transfer at the front therefore rebuilds every row. Returns true when any row
// was built or the cache shrank.
bool TransferListView::refreshRows(const std::vector<std::shared_ptr<Transfer>>& transfers) {
  const auto configuration = TivaroConfiguration::shared().snapshot();
  TextSettings settings{currentLocale(), deviceTimeZone(), configuration->isSpanish, configuration->dateFormat,
                        localizedString("tvk_to_recipient")};
  bool changed = false;
  if (!(settings == rowSettings_)) {
    rows_.clear();
    rowSettings_ = std::move(settings);
  }
  const bool pending = viewModel_->listType == TransferListType::pending;
  std::size_t count = 0;
  for (const auto& transfer : transfers) {
    if (!transfer) continue;
    RowInputs inputs = RowInputs::of(*transfer);
    if (count < rows_.size() && rows_[count].transfer == transfer && rows_[count].inputs == inputs) {
      ++count;
      continue;
    }
    CachedRow made;
    made.transfer = transfer;
    made.inputs = std::move(inputs);
    if (!pending) made.monthKey = transferMonthKey(*transfer);
    // Pending rows take the transfer object's address as identity; history rows take transferId.
    made.node = pending ? row(transfer).identity(reinterpret_cast<std::uintptr_t>(transfer.get()))
                        : row(transfer).identity(transfer->transferId);
    if (count < rows_.size()) {
      rows_[count] = std::move(made);
    } else {
      rows_.push_back(std::move(made));
    }
    ++count;
    changed = true;
  }
  // A shorter list trims the surplus cached rows.
  if (rows_.size() != count) {
    rows_.resize(count);
    changed = true;
  }
  return changed;
}

Node TransferListView::list() {
  // The refresh runs before either branch, so the cache stays current for the pending list too.
  const bool changed = refreshRows(viewModel_->transfers.get());
  Node card;
  if (viewModel_->listType == TransferListType::pending) {
    std::vector<Node> rows;
    // A row without a status is kept; only a status that is present and not pending hides it.
    for (const auto& cached : rows_) {
      // A transfer cancelled or paid out since the list was made (its status screen refreshes
      // the shared record) is no longer pending.
      if (cached.transfer->status && !isPendingStatus(cached.transfer->status)) continue;
      rows.push_back(cached.node);
    }
    card = CardView(VStack({.alignment = HAlign::center}, std::move(rows)));
  } else if (historyCard_ && !changed) {
    card = *historyCard_;
  } else {
    std::vector<Node> rows;
    std::vector<const CachedRow*> made;
    for (const auto& cached : rows_) made.push_back(&cached);
    for (const auto& [key, group] :
         groupByMonth(made, [](const CachedRow* cached) -> const std::string& { return cached->monthKey; })) {
      // Heading and divider identities come from the month key, so they stay stable across
      // rebuilds; the empty key gets a heading with empty text.
      rows.push_back(BodySmallText(key)
                         .foreground(ColorRole::textSecondary)
                         .padding(Edge::top, 16)
                         .frame({.maxWidth = infinity, .alignment = Alignment::topLeading})
                         .identity("month-" + key)
                         .accessibilityIdentifier("transferMonth-" + key));
      rows.push_back(CustomDivider().identity("divider-" + key));
      for (const CachedRow* cached : group) rows.push_back(cached->node);
    }
    card = CardView(VStack({.alignment = HAlign::center}, std::move(rows)));
    historyCard_ = card;
  }
  // The step-change handler sits on this scroll view, so it exists only while the list has at
  // least one transfer.
  return ScrollView(VStack({.spacing = 0}, {std::move(card), Spacer()}), Axis::vertical, true)
      .onChange(viewModel_->nextStep.get(), [this](const StateStep& step) { nextStepChanged(step); })
      .accessibilityIdentifier("transferListScroll");
}

Node TransferListView::row(const std::shared_ptr<Transfer>& transfer) {
  // The date is formatted in medium style without an explicit input pattern.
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
  // The closure holds the row's shared transfer, so a tap passes on the very object the row was
  // built from.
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
    // Only the pending list sends the transfer's id with its tap event.
    analytics_->track(UserAction::TransferList::PendingTransfer::transferTapped, {{"transferId", transfer->transferId}});
  } else {
    analytics_->track(UserAction::TransferList::TransferHistory::transferTapped);
  }
  if (interactor_) interactor_->openTransfer(transfer);
}

void TransferListView::nextStepChanged(const StateStep& step) {
  // Resetting the step to undefined fires another change, and this guard ignores it.
  if (step.caseName() == "undefined") return;
  router_->push(viewModel_->nextStep.get());
  viewModel_->nextStep = StateStep::undefined();
}

}  // namespace tivaro
