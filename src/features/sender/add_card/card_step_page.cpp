/*
 * Lays out one card step's page for either account type and draws it again whenever one of the six
 * watched state values changes. The content is the saved-card panel when a card exists, otherwise
 * the hosted card page when a session URL exists, otherwise nothing. An error banner sits above
 * the content, and a loading overlay covers the page while `isLoading` is set.
 */
#include "features/sender/add_card/card_step_page.hpp"

#include <utility>

#include "features/sender/add_card/saved_card_panel.hpp"
#include "features/sender/card_session/card_web_view.hpp"
#include "model/recipient_account.hpp"
#include "model/sender_account.hpp"
#include "ui/color_role.hpp"
#include "ui/error_banner.hpp"
#include "ui/loading_views.hpp"
#include "ui/spacing.hpp"

namespace tivaro {

using namespace platform;

template <class Account>
CardStepPage<Account>::CardStepPage(std::shared_ptr<State> state, Size parentGeometry, Actions actions)
    : state_(std::move(state)), parentGeometry_(parentGeometry), actions_(std::move(actions)) {
  // Only these six published values trigger a redraw; a change to any other state property is not
  // seen until one of them changes.
  watch(state_->isLoading, state_->url, state_->card, state_->error, state_->isButtonEnabled,
        state_->shouldShowCVVDisclaimer);
}

template <class Account>
Node CardStepPage<Account>::body() {
  const auto& card = state_->card.get();
  const auto& url = state_->url.get();
  Node content = EmptyView();
  // The saved card takes priority over the URL, so once an account exists the hosted page is
  // hidden even if a session URL is still set.
  if (card) {
    content = VStack({SavedCardPanel{card->fields, state_->isButtonEnabled.get(), state_->shouldShowCVVDisclaimer.get(),
                                     actions_.onContinue, actions_.onEdit}});
  } else if (url) {
    content = CardWebView{*url, state_->isButtonEnabled.get(), actions_.onCreate, state_->shouldShowCVVDisclaimer.get()};
  }

  // The connection is read from a freshly resolved default environment, not from this view's own
  // environment.
  const ConnectionObserver& connection = *ViewModelEnvironment{}.resolved().connection;
  // The banner is bound to the state's error and hides when its action runs; its retry calls
  // `onRefresh`.
  return VStack({VStack({
                            Embed<ErrorBanner>(bind(state_->error), /*hideOnAction=*/true, actions_.onRefresh,
                                               /*showButton=*/true, ColorRole::danger, Edge::top, connection)
                                .accessibilityIdentifier("errorBanner")
                                .padding(Edge::horizontal, standardPadding),
                            std::move(content),
                        })
                     .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all})})
      .frame({.minWidth = parentGeometry_.width, .minHeight = parentGeometry_.height})
      .overlay(If(state_->isLoading.get(), LoadingStateView()));
}

// The template's body lives in this file, so both account types are instantiated here.
template class CardStepPage<SenderAccount>;
template class CardStepPage<RecipientAccount>;

}  // namespace tivaro
