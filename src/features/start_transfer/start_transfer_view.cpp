/*
 * Hosts the start-transfer page inside a scroll view and owns its view model. Each page callback
 * is wrapped so it first records an analytics event and then calls the matching view-model
 * operation, only while that model is still alive. The screen watches nextStep and showKyc: a
 * published step is pushed on the router and then reset, and the sheet's opening is tracked.
 * Appearing on screen refreshes the title and starts loading countries. Whether a custom back
 * action exists depends on the view model's starting-page flag.
 */
#include "features/start_transfer/start_transfer_view.hpp"

#include <utility>

#include "flow/view_model.hpp"
#include "ui/pushed_screen_chrome.hpp"

namespace tivaro {

using namespace platform;

namespace {

using Model = StartTransferViewModel;

// A page action that does nothing once the screen's view model is gone.
template <class F>
auto whileShown(std::weak_ptr<Model> weak, F body) {
  // The model is reached through a weak pointer; once it is gone, a late page action is dropped
  // instead of calling into a destroyed model.
  return [weak = std::move(weak), body = std::move(body)](const auto&... args) {
    if (const auto vm = weak.lock()) body(*vm, args...);
  };
}

}  // namespace

StartTransferView::StartTransferView() = default;

// Each handler tracks its event first, then runs the operation.
StartTransferPage::Callbacks StartTransferView::handlers() {
  using Text = std::optional<std::string>;
  // Holding the model weakly keeps the handlers from extending its life beyond the screen's view
  // state.
  const std::weak_ptr<Model> vm = viewModel_.get();
  const auto analytics = analytics_.wrappedValue();
  return {
      .onSelectCountry = whileShown(vm,
                                    [analytics](Model& m, const Country& c) {
                                      // The event carries the country's iso3Code and name before
                                      // the model is told of the selection.
                                      analytics->track(countrySelectedEvent,
                                                       {{"country_id", c.iso3Code}, {"country_name", c.name}});
                                      m.selectCountry(c);
                                    }),
      .onSelectQuote = whileShown(vm,
                                  [analytics](Model& m, const QuoteByMethod& entry) {
                                    const auto& quote = entry.quote;
                                    // An entry without a quote is tracked with empty method and
                                    // quote-id strings.
                                    analytics->track(quoteSelectedEvent,
                                                     {{"transfer_method", quote ? quote->transferMethod : ""},
                                                      {"quote_id", quote ? quote->quoteHistoryId.value_or("") : ""}});
                                    m.selectQuote(entry);
                                  }),
      .onFillSendAmount = whileShown(vm,
                                     [analytics](Model& m, const Text& text) {
                                       // An absent text is logged as an empty amount; the model
                                       // itself ignores text it cannot quote.
                                       analytics->track(sendAmountUpdatedEvent, {{"amount", text.value_or("")}});
                                       m.sendAmountChanged(text);
                                     }),
      .onFillReceiveAmount = whileShown(vm,
                                        [analytics](Model& m, const Text& text) {
                                          analytics->track(receiveAmountUpdatedEvent, {{"amount", text.value_or("")}});
                                          m.receiveAmountChanged(text);
                                        }),
      .onRetry = whileShown(vm,
                            [analytics](Model& m) {
                              analytics->track(errorTappedEvent);
                              m.retryLastAction();
                            }),
      // The continue event belongs to the button, not to the return from verification.
      .onContinue = whileShown(vm,
                               [analytics](Model& m, bool fromButton) {
                                 // onContinue(true) comes from the button and is tracked;
                                 // onContinue(false) comes after verification and is not, yet both
                                 // run continueTransfer.
                                 if (fromButton) analytics->track(continueTappedEvent);
                                 m.continueTransfer();
                               }),
      .onHideKyc = whileShown(vm,
                              [analytics](Model& m) {
                                analytics->track(kycClosedEvent);
                                m.hideKyc();
                              }),
      .onDebounceChange = whileShown(vm, [](Model& m, bool on) { m.setDebouncing(on); }),
  };
}

Node StartTransferView::body() {
  const auto& vm = viewModel_.get();
  // Only nextStep and showKyc are watched here; the page watches the state fields it draws itself.
  watch(vm->nextStep, vm->state->showKyc);
  const auto analytics = analytics_.wrappedValue();
  const auto router = router_.wrappedValue();
  const std::weak_ptr<Model> weak = vm;

  Node page = Embed<StartTransferPage>(vm->state, analytics, handlers())
                  .onChange(vm->state->showKyc.get(),
                            [analytics](bool shown) {
                              // Only the change to shown is tracked, not the sheet closing.
                              if (shown) analytics->track(kycViewedEvent);
                            })
                  .onChange(vm->nextStep.get(), [weak, router](const StateStep& step) {
                    const auto m = weak.lock();
                    // The "undefined" case means there is nothing to navigate to, which includes
                    // the reset written just below.
                    if (!m || step.caseName() == "undefined") return;
                    router->push(step);
                    // Resetting after the push means the same step published again later is still
                    // seen as a change.
                    m->nextStep = StateStep::undefined();
                  });

  Node screen = ScrollView(VStack({.alignment = HAlign::center}, {std::move(page)}), Axis::vertical, true)
                    .onAppear([weak, analytics] {
                      const auto m = weak.lock();
                      if (!m) return;
                      // On the starting page the viewed event is not sent from here.
                      if (!m->isStartingPage()) analytics->track(viewedEvent);
                      m->updateViewTitle();
                      m->fetchCountries();
                    });

  // As the flow's starting page it keeps the platform's back button and has none of its own.
  const bool startingPage = vm->isStartingPage();
  std::function<void()> back;
  // For the starting page, back stays empty and hidesSystemBack is false, so the platform's own
  // back item is used.
  if (!startingPage) {
    // Usable while loading: it drops what is still running.
    back = [weak, analytics, router] {
      const auto m = weak.lock();
      if (!m) return;
      analytics->track(backTappedEvent);
      // Cancelling first, then clearing the app state's transfer choice, means no late response
      // can write into a model that is being left.
      m->cancelRequests();
      m->appState()->clearTransferChoice();
      router->pop();
    };
  }
  return pushedScreenChrome(std::move(screen), *ViewModelEnvironment{}.resolved().connection, std::move(back),
                            {.inlineTitle = false,
                             .hidesSystemBack = !startingPage,
                             .backIdentifier = "startTransferBackButton"})
      .accessibilityIdentifier("startTransferScreen");
}

}  // namespace tivaro
