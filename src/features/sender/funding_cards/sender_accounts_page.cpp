/*
 * Draws the funding-card list from the view model's shared state and re-renders whenever one of
 * the watched fields changes. While loading, the parent-sized loading view replaces all content.
 * Otherwise a card holds the banner, the mode's texts, the card rows and, in a transfer, the add
 * row. In preview mode an add button sits below. The details sheet wraps both cases, and taps and
 * sheet events go to `Handlers`; an unset handler is skipped.
 */
#include "features/sender/funding_cards/sender_accounts_page.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/localization.hpp"
#include "features/sender/funding_cards/sender_card_details_view.hpp"
#include "features/sender/funding_cards/sender_card_row_view.hpp"
#include "platform/ui/binding.hpp"
#include "ui/card_view.hpp"
#include "ui/color_role.hpp"
#include "ui/error_banner.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/secondary_button.hpp"
#include "ui/spacing.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

// Spacing in points: below each row, below the last row, below the subtitle, and above and below
// the add button.
constexpr double kSpaceBelowRow = 16;
constexpr double kSpaceBelowLastRow = 24;
constexpr double kSpaceBelowSubtitle = 32;
constexpr double kSpaceAroundAddButton = 32;

// Four texts: preview with or without cards, and a transfer with or without cards.
const char* subtitleKey(bool isPreview, bool hasCards) {
  if (isPreview) return hasCards ? "tvk_how_would_like_to_pay_title" : "tvk_how_would_like_to_pay_empty_title";
  return hasCards ? "tvk_choose_a_debit_card" : "tvk_add_debit_card_payment_transfer";
}

}  // namespace

SenderAccountsPage::SenderAccountsPage(std::shared_ptr<SenderAccountsViewModel::State> state, Handlers handlers,
                                       Size parentGeometry)
    : state_(std::move(state)), handlers_(std::move(handlers)), parentGeometry_(parentGeometry) {
  // Each of these fields triggers a rebuild of `body` when it changes.
  watch(state_->isLoading, state_->cards, state_->error, state_->details, state_->showDetails, state_->isPreview);
}

Node SenderAccountsPage::cardContainer() {
  const bool isPreview = state_->isPreview.get();
  const auto& cards = state_->cards.get();

  std::vector<Node> content{
      Embed<ErrorBanner>(bind(state_->error), /*hideOnAction=*/false, std::function<void()>(), /*showButton=*/true,
                         ColorRole::danger, Edge::top, currentConnection())
          .accessibilityIdentifier("errorBanner"),
      TitleScreenText(localizedString(isPreview ? "tvk_payment_methods" : "tvk_how_would_you_like_to_pay"))
          .foreground(ColorRole::text)
          .padding(Edge::vertical, standardPadding)
          .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
      BodyText(localizedString(subtitleKey(isPreview, !cards.empty())))
          .foreground(ColorRole::textSecondary)
          .padding(Edge::bottom, isPreview && cards.empty() ? 0 : kSpaceBelowSubtitle),
  };
  // The last card is found by account id; without cards the id is the empty text.
  const std::string lastId = cards.empty() ? std::string() : cards.back().accountId;
  // Rows are keyed by account id, and each tap closure holds its own copy of the card.
  content.push_back(ForEach(cards, [](const SenderAccount& card) { return card.accountId; },
                            [&](const SenderAccount& card) {
                              return Node(SenderCardRowView{card})
                                  .onTapGesture([onSelect = handlers_.onSelectCard, card] {
                                    if (onSelect) onSelect(card);
                                  })
                                  .padding(Edge::bottom, card.accountId == lastId ? kSpaceBelowLastRow : kSpaceBelowRow);
                            }));
  // Adding from the list is offered only during a transfer; preview mode uses the bottom button
  // instead.
  if (!isPreview) {
    content.push_back(Node(SenderCardNewCardView{})
                          .onTapGesture([onAdd = handlers_.onAddCard] {
                            if (onAdd) onAdd();
                          })
                          .accessibilityIdentifier("addNewCard"));
  }
  return CardView(VStack({.alignment = HAlign::leading, .spacing = 0}, std::move(content)));
}

Node SenderAccountsPage::addButton() {
  const std::string title = localizedString("tvk_add_new_debit_card");
  // A primary button when the list is empty and a secondary one otherwise, both under the same
  // "addNewCard" identifier.
  Node button = state_->cards.get().empty()
                    ? PrimaryButton(currentConnection(), Binding<bool>::constant(false), handlers_.onAddCard, title).body()
                    : SecondaryButton(currentConnection(), handlers_.onAddCard, title).body();
  return std::move(button)
      .accessibilityIdentifier("addNewCard")
      .padding(Edge::vertical, kSpaceAroundAddButton)
      .padding(Edge::horizontal, standardPadding);
}

Node SenderAccountsPage::body() {
  // Sized to the parent geometry so the loading view fills the space the content would take.
  Node page = state_->isLoading.get()
                  ? LoadingStateView().frame({.width = parentGeometry_.width, .height = parentGeometry_.height})
                  : VStack({
                               cardContainer(),
                               Spacer(),
                               If(state_->isPreview.get(), [&] { return addButton(); }),
                           })
                        .background(ColorRole::background, {.ignoresSafeAreaEdges = Edge::all});

  // Outside what the loading view replaces, so the sheet stays up while its deletion runs.
  auto details = state_->details.get();
  // `details` is read when the body is built. The sheet binding runs both ways, so a user
  // dismissal also resets `showDetails`.
  return Group({std::move(page)})
      .sheet(bind(state_->showDetails),
             [details, onDelete = handlers_.onDeleteCard, onOpen = handlers_.onOpenModal] {
               // `onOpen` runs each time the sheet's content appears.
               return Node(std::make_shared<SenderCardDetailsView>(details, onDelete)).onAppear([onOpen] {
                 if (onOpen) onOpen();
               });
             },
             SheetOptions{.onDismiss = [onClose = handlers_.onCloseModal] {
               if (onClose) onClose();
             }});
}

}  // namespace tivaro
