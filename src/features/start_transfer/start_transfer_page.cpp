/*
 * Builds the start-transfer page from the shared view-model state on each render and sends every
 * user decision out through the Callbacks it was given. Each render copies the newest Callbacks
 * into one shared object, and the closures that fire later (field edits, sheet dismissal, the
 * delayed end of verification) hold only a weak pointer to it. Those closures therefore reach the
 * latest callbacks while the page lives and do nothing afterwards. The state is read through its
 * published fields, and the loading, error and selected-quote flags decide which of the quote area
 * and continue section appear.
 */
#include "features/start_transfer/start_transfer_page.hpp"

#include <algorithm>
#include <utility>

#include "core/localization.hpp"
#include "features/start_transfer/kyc_sheet_content.hpp"
#include "features/start_transfer/quote_adjusments_view.hpp"
#include "features/start_transfer/quote_view.hpp"
#include "features/start_transfer/start_transfer_error_view.hpp"
#include "flow/view_model.hpp"
#include "forms/fields/country_dropdown.hpp"
#include "forms/fields/tvk_currency_field.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/async/scheduler.hpp"
#include "platform/text/number_format.hpp"
#include "ui/color_role.hpp"
#include "ui/loading_views.hpp"
#include "ui/primary_button.hpp"
#include "ui/text_styles.hpp"

namespace tivaro {

using namespace platform;

namespace {

constexpr Duration kAfterVerification{1.2};

using Callbacks = StartTransferPage::Callbacks;

// A callback of the page's latest render, called only while the page is there.
template <auto Member, class... Args>
auto latest(std::weak_ptr<Callbacks> weak) {
  // Args are given explicitly at the call site, e.g. latest<&Callbacks::onSelectCountry, const
  // Country&>, because they cannot be deduced from the member pointer alone.
  return [weak = std::move(weak)](Args... args) {
    // Locking on every call, rather than once when the closure is made, is what lets a closure
    // created during an old render still reach the callbacks copied in by the newest render.
    const auto callbacks = weak.lock();
    if (!callbacks) return;
    const auto& callback = (*callbacks).*Member;
    // An unset std::function member is skipped, so the page can be given a partial Callbacks.
    if (callback) callback(args...);
  };
}

// A flag of the state that outlives neither the state nor its own reads.
Binding<bool> bindWeak(const std::shared_ptr<StartTransferViewModel::State>& state,
                       Published<bool> StartTransferViewModel::State::*flag) {
  // Only a weak pointer is captured, so a sheet or field holding the binding does not keep the
  // state alive.
  const std::weak_ptr<StartTransferViewModel::State> weak = state;
  return Binding<bool>(
      [weak, flag] {
        const auto s = weak.lock();
        // Once the state is gone, the getter reports false, e.g. the sheet reads as hidden.
        return s && ((*s).*flag).get();
      },
      [weak, flag](const bool& value) {
        // Once the state is gone, writes are dropped silently.
        if (const auto s = weak.lock()) (*s).*flag = value;
      });
}

const std::optional<Quote>& selectedQuote(const StartTransferViewModel::State& state) {
  // A function-local static gives the returned reference something to point at when there is no
  // selection; a local empty optional would dangle.
  static const std::optional<Quote> none;
  const auto& selected = state.selectedQuote.get();
  return selected ? selected->quote : none;
}

}  // namespace

StartTransferPage::StartTransferPage(std::shared_ptr<StartTransferViewModel::State> state,
                                     std::shared_ptr<Analytics> analytics, Callbacks callbacks)
    : state_(std::move(state)), analytics_(std::move(analytics)), callbacks_(std::move(callbacks)) {
  // Lists all eleven published fields that body and its helpers read; mobileWalletProviders and
  // quoteBy are not read by the page and are not listed.
  watch(state_->viewTitle, state_->countries, state_->selectedCountry, state_->srcAmount, state_->dstAmount,
        state_->quotes, state_->selectedQuote, state_->isLoading, state_->isDebouncing, state_->error, state_->showKyc);
}

// Shown in the send field whenever srcAmount is empty, i.e. before any quote has been selected.
Amount StartTransferPage::defaultSendAmount() { return Amount{10000, Currency::defaultSourceCurrency()}; }

// Shown in the receive field whenever dstAmount is empty.
Amount StartTransferPage::defaultReceiveAmount() { return Amount{0, Currency{"", "", "$", 2}}; }

std::size_t StartTransferPage::quotedCount(const std::vector<QuoteByMethod>& quotes) {
  // For example, three delivery methods where one came back with only an error give 2, shown as
  // "2" plus the localized "available" text.
  return static_cast<std::size_t>(
      std::count_if(quotes.begin(), quotes.end(), [](const QuoteByMethod& q) { return q.quote.has_value(); }));
}

bool StartTransferPage::isSameCurrency(const std::optional<QuoteByMethod>& selected) {
  // An empty selection or one without a quote counts as not the same currency, so the fee footnote
  // then gets the foreign-taxes sentence.
  return selected && selected->quote &&
         selected->quote->destinationCurrencyISO3Code == selected->quote->sourceCurrencyIso3Code;
}

// The assignment before the return copies this render's callbacks into the shared object, so every
// weak closure built below, or by earlier renders, calls these callbacks.
Node StartTransferPage::body() {
  *latest_.get() = callbacks_;
  // The zero-height Spacer pushes the continue section to the bottom of the column, and the
  // sheet's visibility is two-way bound to showKyc through the weak binding.
  return VStack({.alignment = HAlign::leading}, {formColumn(), Spacer(0.0), continueSection()})
      .onTapGesture([hideKeyboard = environment().hideKeyboard] {
        // The environment may not provide hideKeyboard, so it is checked before the call.
        if (hideKeyboard) hideKeyboard();
      })
      .sheet(bindWeak(state_, &StartTransferViewModel::State::showKyc), kycSheet(),
             {.onDismiss = latest<&Callbacks::onHideKyc>(latest_.get())});
}

// The country dropdown is disabled while any request is loading, so a second country cannot be
// chosen mid-request.
Node StartTransferPage::formColumn() {
  const auto& state = *state_;
  return VStack({.alignment = HAlign::leading},
                {
                    PageHeader(state.viewTitle.get()).padding(Edge::top, 16).fixedSize(false, true),
                    Embed<CountryDropdown>(state.countries.get(), state.selectedCountry.get(),
                                           latest<&Callbacks::onSelectCountry, const Country&>(latest_.get()))
                        .disabled(state.isLoading.get())
                        .padding(Edge::vertical, 16),
                    If(state.selectedCountry.get().has_value(), [this] { return amountFields(); }),
                    quoteArea(),
                })
      .aspectRatio(std::nullopt, ContentMode::fit)
      .padding(Edge::horizontal, 18)
      .background(ColorRole::foreground, {.ignoresSafeAreaEdges = Edge::all});
}

Node StartTransferPage::amountFields() {
  const auto& state = *state_;
  const bool loading = state.isLoading.get();
  // The fields get a weak binding to isLoading, while the plain loading value captured above
  // drives disabled() for this render.
  const Binding<bool> isLoading = bindWeak(state_, &StartTransferViewModel::State::isLoading);
  const std::weak_ptr<Callbacks> callbacks = latest_.get();
  auto onDebounceChange = latest<&Callbacks::onDebounceChange, bool>(callbacks);
  // Only gaining focus is tracked; losing focus is ignored, and the event is dropped if Analytics
  // has been released.
  auto focusEvent = [weak = std::weak_ptr<Analytics>(analytics_)](const char* event) {
    return [weak, event](bool focused) {
      if (!focused) return;
      if (const auto analytics = weak.lock()) analytics->track(event);
    };
  };

  const Amount send = state.srcAmount.get().value_or(defaultSendAmount());
  const auto& quote = selectedQuote(state);
  // The identity follows the selected quote's history id, or, without one, the send amount's text,
  // e.g. "send 250" for an unquoted 250, so it changes each time a new quote or amount arrives.
  const std::string sendIdentity = quote && quote->quoteHistoryId ? *quote->quoteHistoryId : shortestDecimalText(send.value);
  const Amount receive = state.dstAmount.get().value_or(defaultReceiveAmount());

  // The fields report plain text, while the callbacks take an optional string; this wraps each
  // report as a present optional.
  auto fill = [](auto forward) {
    return [forward](const std::string& text) { forward(std::optional<std::string>(text)); };
  };
  return VStack({.alignment = HAlign::leading},
                {
                    Embed<TVKCurrencyField>(
                        isLoading, send, localizedString("tvk_you_send_amount"), Country::defaultSourceCountry(),
                        fill(latest<&Callbacks::onFillSendAmount, const std::optional<std::string>&>(callbacks)),
                        focusEvent(sendFieldTappedEvent), onDebounceChange, "sendAmountTextField")
                        .identity("send " + sendIdentity)
                        .disabled(loading),
                    Embed<TVKCurrencyField>(
                        isLoading, receive, localizedString("tvk_recipient_get"), *state.selectedCountry.get(),
                        fill(latest<&Callbacks::onFillReceiveAmount, const std::optional<std::string>&>(callbacks)),
                        focusEvent(receiveFieldTappedEvent), onDebounceChange, "recipientAmountTextField")
                        .identity("receive " + shortestDecimalText(receive.value))
                        .padding(Edge::top, 16)
                        .disabled(loading),
                });
}

Node StartTransferPage::quoteArea() {
  const auto& state = *state_;
  // Precedence is loading spinner first, then the quote list (only with no error and a selection),
  // then the error card, otherwise nothing.
  if (state.isLoading.get()) {
    return HStack({.alignment = VAlign::center},
                  {Spacer(), Embed<LoadingSpinnerView>().aspectRatio(std::nullopt, ContentMode::fit).padding(Edge::vertical, 16),
                   Spacer()})
        .accessibilityIdentifier("quoteLoadingRow");
  }
  const auto& selected = state.selectedQuote.get();
  if (!state.error.get() && selected) {
    const std::string count = std::to_string(quotedCount(state.quotes.get())) + " " + localizedString("tvk_available");
    std::vector<Node> rows{
        HStack({.alignment = VAlign::center},
               {
                   BodySmallText(localizedString("tvk_Delivery")).foreground(ColorRole::textSecondary),
                   Spacer(),
                   CalloutText(count).foreground(ColorRole::textSecondary).accessibilityIdentifier("deliveryCountText"),
               })
            .padding(Edge::top, 16),
    };
    // A selection without a quote still shows the delivery header and count, but no quote card or
    // adjustment rows.
    if (selected->quote) {
      rows.push_back(Embed<QuoteView>(*selected, state.quotes.get(),
                                      latest<&Callbacks::onSelectQuote, const QuoteByMethod&>(latest_.get())));
      rows.push_back(QuoteAdjusmentsView(*selected->quote, 24)
                         .background(RoundedRectangle(8, true).fill(ColorRole::background))
                         .padding(Edge::bottom, 16)
                         .padding(Edge::top, 12));
    }
    return VStack({.alignment = HAlign::leading}, std::move(rows));
  }
  if (const auto& error = state.error.get()) {
    // The error is passed as a constant binding, so the error view only displays it; retry goes
    // out through onRetry.
    return Embed<StartTransferErrorView>(Binding<std::optional<APIFailure>>::constant(error), true,
                                         latest<&Callbacks::onRetry>(latest_.get()))
        .padding(Edge::vertical, 16);
  }
  return EmptyView();
}

Node StartTransferPage::continueSection() {
  const auto& state = *state_;
  const auto& selected = state.selectedQuote.get();
  const auto& quote = selectedQuote(state);
  // Nothing is shown without a quote, during loading, or on an error.
  if (!quote || state.isLoading.get() || state.error.get()) return EmptyView();

  // After the guard above, only isDebouncing can still make this true, so the button is disabled
  // while an amount edit is still settling.
  const bool disabled = !selected || !quote || state.error.get() || state.isDebouncing.get();
  auto onContinue = latest<&Callbacks::onContinue, bool>(latest_.get());
  // The foreign-taxes sentence is appended only when the quote pays out in a different currency
  // from the one it is paid in.
  std::string fee = localizedString("tvk_fee_tooltip_mobile");
  if (!isSameCurrency(selected)) fee += localizedString("tvk_foreign_taxes_may_apply");
  auto footnote = [](const char* mark, Node text) {
    return HStack({.alignment = VAlign::top, .spacing = 0}, {DisclousureText(mark), std::move(text)})
        .fixedSize(false, true)
        .foreground(ColorRole::textSecondary)
        .padding(Edge::horizontal, 16);
  };
  return VStack({.alignment = HAlign::leading},
                {
                    PrimaryButton(*ViewModelEnvironment{}.resolved().connection, Binding<bool>::constant(disabled),
                                  [onContinue] { onContinue(true); }, localizedString("tvk_continue_button"))
                        .body()
                        .accessibilityIdentifier("continueButton")
                        .padding(Edge::top, 16)
                        .padding(Edge::horizontal, 18),
                    footnote("¹", DisclousureText(localizedString("tvk_transfer_availability_date_iOS",
                                                                  {quote->deliveryTimeText()}))
                                      .fixedSize(false, true)
                                      .foreground(ColorRole::textSecondary))
                        .padding(Edge::vertical, 16),
                    footnote("²", DisclousureText(std::move(fee))).padding(Edge::bottom, 32),
                });
}

std::function<Node()> StartTransferPage::kycSheet() {
  const auto callbacks = std::weak_ptr<Callbacks>(latest_.get());
  // The environment's scheduler is preferred, falling back to the main scheduler when none is set.
  Scheduler* scheduler = environment().scheduler ? environment().scheduler : &mainScheduler();
  auto onFinish = [callbacks, scheduler](bool ok) {
    // Not cancelled with the page: it finds nothing to call once the page is gone.
    scheduler
        ->schedule(kAfterVerification,
                   [callbacks, ok] {
                     // Success continues with fromButton false, so no continue-tap event is
                     // tracked; failure hides the sheet through onHideKyc.
                     if (ok) {
                       latest<&Callbacks::onContinue, bool>(callbacks)(false);
                     } else {
                       latest<&Callbacks::onHideKyc>(callbacks)();
                     }
                   })
        .release();
  };
  // The sheet content is built once and captured; each time the sheet is shown, it receives the
  // environment's dismiss action along with onFinish.
  return [content = kycSheetContent(), onFinish] {
    return EnvironmentReader(
        [content, onFinish](const Environment& environment) { return content(environment.dismiss, onFinish); });
  };
}

}  // namespace tivaro
