/*
 * Renders the recipient list screen from its view model and routes the user's actions to the
 * interactor and router. configure creates the interactor and presenter, links the presenter to
 * this view's state, and starts loading. The presenter's writes to that state drive re-rendering
 * through watch. Grouped recipients are turned lazily into sorted sections, and those sections and
 * their nodes are cached until the grouping is about to change. A pending next step published by
 * the interactor is pushed once, then reset. Appearing again refetches the list.
 */
#include "features/recipients/recipient_list_view.hpp"

#include <algorithm>
#include <utility>

#include "core/localization.hpp"
#include "features/recipients/recipient_list_presenter.hpp"
#include "features/recipients/recipient_profile_rows.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/node.hpp"
#include "ui/color_role.hpp"
#include "ui/card_view.hpp"
#include "ui/error_banner.hpp"
#include "ui/flag_view.hpp"
#include "ui/font_registration.hpp"
#include "ui/loading_views.hpp"
#include "ui/pushed_screen_chrome.hpp"
#include "ui/search_input_view.hpp"
#include "ui/secondary_button.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"
#include "ui/view_helpers.hpp"

namespace tivaro {

using namespace platform;

RecipientListView::RecipientListView(std::shared_ptr<TivaroRouter> router,
                                     std::shared_ptr<RecipientListBusinessLogic> interactor, bool isHomeScreen)
    : viewModel_(std::make_shared<RecipientListViewModel>()),
      router_(std::move(router)),
      interactor_(std::move(interactor)) {
  viewModel_->isHomeScreen = isHomeScreen;
  // The section cache, and with it each cached section node, is dropped as soon as the grouping is
  // about to change. The next sections() call rebuilds it from the new groups.
  regrouped_ = viewModel_->groupedRecipients.willChange().observe([this] { sections_.reset(); });
  // Re-renders when any of these published values changes. recipientList and searchText are not
  // watched; only their effect on the grouping shows.
  watch(viewModel_->isLoading, viewModel_->isWhoAreYouSendingTo, viewModel_->isHomeScreen,
        viewModel_->groupedRecipients, viewModel_->nextStep, viewModel_->error);
}

// Replaces any interactor passed to the constructor, so the view must be configured before it is
// shown. It returns itself so the call can be chained.
RecipientListView& RecipientListView::configure(bool isWhoAreYouSendingTo) {
  auto interactor = std::make_shared<RecipientListInteractor>(isWhoAreYouSendingTo);
  auto presenter = std::make_shared<RecipientListPresenter>();
  interactor_ = interactor;
  interactor->presenter = presenter;
  presenter->viewModel = viewModel_;
  loadData();
  return *this;
}

void RecipientListView::loadData() {
  // Cleared before fetching, and also when no interactor is set.
  viewModel_->recipientList = std::nullopt;
  if (!interactor_) return;
  interactor_->applyWhoAreYouSendingTo();
  interactor_->fetchRecipientList();
}

// ---- ordering and search

const std::vector<RecipientListView::Section>& RecipientListView::sections() const {
  if (sections_) return *sections_;
  std::vector<Section> sections;
  for (const auto& [key, list] : viewModel_->groupedRecipients.get()) {
    // Each group is sorted on a copy, so the grouped list in the view model keeps its own order.
    std::vector<RecipientData> sorted = list;
    sortByFirstName(sorted);
    Section& section = sections.emplace_back();
    section.key = key;
    section.recipients.reserve(sorted.size());
    // Recipients are held by shared pointer so each row's tap closure keeps its recipient even
    // after the cache is rebuilt.
    for (auto& recipient : sorted) section.recipients.push_back(std::make_shared<const RecipientData>(std::move(recipient)));
  }
  // Sections are ordered by compareCodePoints on their keys, independent of the grouped
  // container's order.
  std::sort(sections.begin(), sections.end(),
            [](const Section& a, const Section& b) { return compareCodePoints(a.key, b.key) < 0; });
  return sections_.emplace(std::move(sections));
}

std::vector<std::string> RecipientListView::sectionKeys() const {
  std::vector<std::string> keys;
  for (const auto& section : sections()) keys.push_back(section.key);
  return keys;
}

// Returns copies of the recipients in every section with this key. An unknown key gives an empty
// vector.
std::vector<RecipientData> RecipientListView::recipients(const std::string& key) const {
  std::vector<RecipientData> list;
  for (const auto& section : sections()) {
    if (section.key != key) continue;
    for (const auto& recipient : section.recipients) list.push_back(*recipient);
  }
  return list;
}

std::vector<std::optional<std::string>> RecipientListView::destinationCountryCodes(const RecipientData& recipient) {
  std::vector<std::optional<std::string>> codes;
  if (!recipient.recipientAccounts) return codes;
  for (const auto& account : *recipient.recipientAccounts) {
    // Keeps the first occurrence of each code in account order, and accounts without a code share
    // one empty entry. For example, accounts in countries X, Y, X, Z give X, Y, Z.
    if (std::find(codes.begin(), codes.end(), account.dstCountryIso3Code) == codes.end()) {
      codes.push_back(account.dstCountryIso3Code);
    }
  }
  return codes;
}

void RecipientListView::search(const std::string& text) {
  viewModel_->searchText = text;
  // Always filters the untouched original list, so a shorter query widens the result again instead
  // of narrowing an earlier filter.
  viewModel_->recipientList = recipientsMatching(viewModel_->originalRecipientList.get(), text);
  viewModel_->groupRecipients();
}

bool RecipientListView::showsAddButton() const {
  if (viewModel_->isWhoAreYouSendingTo.get()) return true;
  // Read with the default false; without a running flag client the read answers true.
  return !flagManager_->value(FlagReads::recipientListHomeScreen);
}

// ---- layout

Node RecipientListView::body() {
  const bool isHomeScreen = viewModel_->isHomeScreen.get();
  Node content = VStack({.spacing = 0}, {header(), listArea()});

  std::vector<Node> layers{std::move(content)};
  // The loading view is layered over the content rather than replacing it.
  if (viewModel_->isLoading.get()) layers.push_back(LoadingStateView());
  // As the module's first screen the root container gives it the bar's back button.
  std::function<void()> back;
  // Without a closure, pushedScreenChrome is given no back action of its own, matching
  // hidesSystemBack being false for the home screen.
  if (!isHomeScreen) back = [this] { backTapped(); };
  return pushedScreenChrome(ZStack(std::move(layers)), currentConnection(), std::move(back),
                            {.background = ColorRole::foreground,
                             .hidesSystemBack = !isHomeScreen,
                             .backIdentifier = "recipientListBackButton"})
      .onAppear([this] { appeared(); })
      .onDisappear([this] { disappeared(); })
      .onChange(viewModel_->nextStep.get(), [this](const StateStep& step) { nextStepChanged(step); })
      .accessibilityIdentifier("recipientListView");
}

Node RecipientListView::header() {
  const bool whoAreYouSendingTo = viewModel_->isWhoAreYouSendingTo.get();
  const std::string title =
      localizedString(whoAreYouSendingTo ? "tvk_who_are_you_sending_money_to" : "tvk_recipients_list_title");
  // The banner's action retries the fetch through errorActionTapped.
  return VStack({.alignment = HAlign::leading},
                {
                    Embed<ErrorBanner>(bind(viewModel_->error), false, [this] { errorActionTapped(); }, true,
                                       ViewColor(ColorRole::danger), Edge::top, currentConnection()),
                    TitleScreenText(title).foreground(ColorRole::text).padding(Edge::top, spacing16),
                    whoAreYouSendingTo ? addRecipientSentence() : HStack(std::vector<Node>{}),
                    Node(SearchInputView([this](const std::string& text) { search(text); }))
                        .padding(Edge::top, spacing32)
                        .padding(Edge::bottom, spacing16)
                        .accessibilityIdentifier("recipientListRecipientSearchTextField"),
                })
      .padding(Edge::horizontal, spacing16)
      .frame({.maxWidth = infinity, .alignment = Alignment::topLeading});
}

Node RecipientListView::addRecipientSentence() {
  const std::string lead = localizedString("tvk_home_send_transfer_to_recipient");
  // The link text is two strings joined, and both are styled as one span.
  const std::string link =
      localizedString("tvk_home_send_transfer_to_recipient2") + localizedString("tvk_home_send_transfer_to_recipient3");
  const std::string sentence = lead + link;
  // Ranges are in UTF-16 units, as start and length. For example, a lead of 10 units and a link of
  // 6 give spans {0, 10} and {10, 6}, covering the 16-unit sentence.
  std::vector<TextSpan> spans{
      {.range = {0, utf16Length(lead)},
       .font = moduleFont("SFProText-Regular", 16),
       .color = ViewColor(ColorRole::textSecondary)},
      {.range = {utf16Length(lead), utf16Length(link)},
       .font = moduleFont("SFProText-Bold", 16),
       .color = ViewColor(ColorRole::primary),
       .underline = true},
  };
  return HStack({Text(sentence, std::move(spans))
                     .font(moduleFont("SFProText-Regular", 16))
                     .lineSpacing(6)
                     .lineLimit(4)
                     .fixedSize(false, true)})
      .padding(Edge::top, spacing16)
      .contentShape(ShapeSpec::rectangle())
      .onTapGesture([this] { headerAddTapped(); })
      .accessibilityIdentifier("recipientListHeaderAddRecipient");
}

Node RecipientListView::listArea() {
  const auto& grouped = viewModel_->groupedRecipients.get();
  Node listBlock;
  // An empty grouping shows the no-results text. That includes a search with no match, because
  // search regroups from the filtered list.
  if (grouped.empty()) {
    listBlock = BodySmallText(localizedString("tvk_no_results_found"))
                    .padding(Edge::horizontal, spacing16)
                    .padding(Edge::top, spacing8)
                    .frame({.maxWidth = infinity, .alignment = Alignment::topLeading});
  } else {
    listBlock = ForEach(sections(), [](const Section& s) { return s.key; }, [this](const Section& s) {
      // Built only the first time a section is shown after a rebuild, then reused until the
      // grouping next changes.
      if (!s.node) s.node = section(s.key, s.recipients);
      return *s.node;
    });
  }
  std::vector<Node> content{
      conditionallyHidden(VStack({std::move(listBlock)}), viewModel_->isLoading.get()),
      Spacer(),
  };
  if (showsAddButton()) {
    content.push_back(SecondaryButton(currentConnection(), [this] { bottomAddTapped(); },
                                      localizedString("tvk_add_a_new_recipient"))
                          .body()
                          .accessibilityIdentifier("recipientListAddRecipientButton")
                          .padding(Edge::top, spacing24)
                          .padding(Edge::horizontal, spacing16));
  }
  // The minimum height equals the available height, so the spacer can push the add button to the
  // bottom when the list is short.
  return GeometryReader([content = std::move(content)](GeometryProxy geometry) {
    return ScrollView(VStack({.alignment = HAlign::leading}, content)
                          .frame({.minHeight = geometry.size.height})
                          .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all}));
  });
}

Node RecipientListView::section(const std::string& key,
                                const std::vector<std::shared_ptr<const RecipientData>>& recipients) {
  std::vector<Node> children{
      VStack({.alignment = HAlign::leading, .spacing = spacing16},
             {BodySmallText(key).foreground(ColorRole::textSecondary)})
          .frame({.maxWidth = infinity, .alignment = Alignment::topLeading}),
      CustomDivider(),
  };
  // Rows are identified by recipientId, so the same recipient keeps its row identity across
  // rebuilds.
  for (const auto& recipient : recipients) children.push_back(row(recipient).identity(recipient->recipientId));
  return VStack({.spacing = spacing8}, std::move(children))
      .padding(Edge::horizontal, spacing16)
      .padding(Edge::vertical, spacing8)
      .frame({.maxWidth = infinity, .alignment = Alignment::top});
}

Node RecipientListView::row(const std::shared_ptr<const RecipientData>& shared) {
  const RecipientData& recipient = *shared;
  Node label = HStack({.spacing = spacing8},
                      {
                          BodyText(recipientDisplayName(recipient)).foreground(ColorRole::text).lineLimit(1),
                          flags(recipient),
                          Spacer(),
                          SystemImage("chevron.right").frame(20, 20).foreground(ColorRole::primary),
                      })
                   .contentShape(ShapeSpec::rectangle())
                   .padding(Edge::vertical, spacing16)
                   .frame({.maxWidth = infinity, .alignment = Alignment::top});
  // The style returns the label unchanged and ignores the pressed flag, so tapping adds no pressed
  // look.
  return Button([this, shared] { rowTapped(*shared); }, std::move(label))
      .buttonStyle([](Node content, bool) { return content; })
      .accessibilityIdentifier("recipientRow-" + recipient.recipientId);
}

Node RecipientListView::flags(const RecipientData& recipient) {
  const auto codes = destinationCountryCodes(recipient);
  std::vector<Node> items;
  // At most three flags are shown. A fourth distinct code adds a plus: four or more codes give
  // three flags and a plus, while exactly three give three flags and no plus.
  for (std::size_t i = 0; i < codes.size() && i < 3; ++i) {
    items.push_back(HStack({.spacing = 0}, {FlagView(FlagImage(codes[i]), 16, 21)}));
  }
  if (codes.size() >= 4) {
    items.push_back(
        SystemImage("plus").foreground(ColorRole::icon).frame(16, 16).padding(Edge::leading, spacing8));
  }
  return HStack({.spacing = spacing8}, std::move(items));
}

// ---- actions

void RecipientListView::appeared() {
  // Only the pushed list changes the bar.
  if (!viewModel_->isHomeScreen.get() && interactor_) interactor_->applyNavigationBarStyle(environment().application);
  // Back from a screen opened here, where the recipient may have been deleted or changed.
  if (shownBefore_ && interactor_) interactor_->fetchRecipientList();
  shownBefore_ = true;
  // The viewed event is tracked on every appearance, including returns.
  analytics_->track(viewModel_->viewedEvent());
}

void RecipientListView::disappeared() {
  // Restores the bar on each disappearance, including on the home screen where appeared() set
  // nothing.
  if (interactor_) interactor_->restoreNavigationBarStyle(environment().application);
}

void RecipientListView::rowTapped(const RecipientData& recipient) {
  // The tracked event carries the tapped recipient's id and full name.
  analytics_->track(viewModel_->profileTappedEvent(),
                    {{"recipientId", recipient.recipientId}, {"recipientName", recipient.fullName()}});
  if (interactor_) interactor_->didSelectRecipient(recipient);
}

void RecipientListView::headerAddTapped() {
  analytics_->track(UserAction::Recipient::RecipientList::addNewRecipientHeaderTapped);
  if (interactor_) interactor_->didSelectRecipient(std::nullopt);
}

void RecipientListView::bottomAddTapped() {
  analytics_->track(UserAction::Recipient::RecipientList::addNewRecipientTapped);
  if (interactor_) interactor_->didSelectRecipient(std::nullopt);
}

// Retries by running the whole fetch again, which also clears the error through presentLoading.
void RecipientListView::errorActionTapped() {
  analytics_->track(UserAction::Recipient::RecipientList::errorActionTapped);
  if (interactor_) interactor_->fetchRecipientList();
}

void RecipientListView::backTapped() {
  analytics_->track(viewModel_->backTappedEvent());
  if (interactor_) {
    // Leaving the list drops the recipient and both accounts from the shared flow state, so an
    // earlier choice does not carry into the next visit.
    TivaroFlowState& flow = *interactor_->appState();
    flow.recipient.reset();
    flow.recipientAccount.reset();
    flow.senderAccount.reset();
  }
  // Pops even without an interactor.
  router_->pop();
}

void RecipientListView::nextStepChanged(const StateStep& step) {
  // Resetting the step below fires this handler again with undefined, and it stops here.
  if (step.caseName() == "undefined") return;
  // The list is loaded again in the background before the next screen shows.
  if (interactor_) interactor_->fetchRecipientList();
  // Pushes the step stored in the view model, which is the same value this handler was given.
  router_->push(viewModel_->nextStep.get());
  // Without this reset, a later identical step would not register as a change and would not be
  // pushed.
  viewModel_->nextStep = StateStep::undefined();
}

}  // namespace tivaro
