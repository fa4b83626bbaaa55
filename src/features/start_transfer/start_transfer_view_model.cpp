/*
 * Drives the start-transfer flow: it loads destination countries and sender details, then requests
 * quotes for the chosen country and amount. For the country matching kPhilippines, it fetches
 * mobile wallet providers before quoting. Every quote request takes a generation from
 * supersedeQuotes, and a response whose generation is no longer current still logs analytics but
 * leaves the state untouched. Failures store the error and the Action that caused it, so
 * retryLastAction can repeat it. Continuing either opens the identity sheet or fetches transfer
 * and recipient fields, stores the choice in the app state and publishes nextStep. All network
 * work runs on the IO scheduler and delivers on the main scheduler, and weak callbacks drop
 * results once the model is gone.
 */
#include "features/start_transfer/start_transfer_view_model.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>
#include <utility>

#include "core/localization.hpp"
#include "core/tivaro_configuration.hpp"
#include "features/start_transfer/quote_ordering.hpp"
#include "platform/async/weak_callback.hpp"

namespace tivaro {

using platform::Completion;
using QuoteType = Quote::QuoteType;

namespace {

// Compared against iso3Code to choose the wallet-provider path in selectCountry and the wallet
// ordering in applyQuotes.
constexpr std::string_view kPhilippines = "PHL";
// The KYC status that makes continueTransfer open the verification sheet first.
constexpr std::string_view kIdRequired = "ID_REQUIRED";
// The send amount quoted when a country is chosen before any quote exists.
constexpr std::string_view kDefaultAmount = "100";

APIFailure retrieveQuoteFailure() {
  // The generic failure used when no country is selected or when no option came back with a quote.
  return APIFailure::failure(
      APIError{localizedString("tvk_error_message_retrieve_quote"), std::nullopt, std::nullopt, std::nullopt});
}

// The digits of an amount as typed, without its separators, form a whole number of 64 bits.
// A sign is refused: the amount goes into a quote request.
bool isQuotableAmount(const std::string& text) {
  // Examples: "1,234.50" becomes "123450" and passes; "" and "." leave no digits and fail; "-5"
  // fails on the '-'; twenty nines pass the digit check but from_chars reports out of range, so
  // they fail too.
  std::string digits;
  for (const char c : text) {
    if (c != '.' && c != ',') digits.push_back(c);
  }
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Both checks are needed: the error catches overflow, and the end position confirms every digit
  // was consumed.
  return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

StartTransferViewModel::State::State() : viewTitle(localizedString("tvk_start_a_transfer")) {}

StartTransferViewModel::StartTransferViewModel(ViewModelEnvironment environment) : ViewModel(environment) {
  const auto& recipients = appState_->recipientList;
  // An absent recipient list gives false; only a loaded but empty list makes this the starting
  // page.
  isStartingPage_ = recipients && recipients->empty();
}

void StartTransferViewModel::updateViewTitle() {
  const auto& recipient = appState_->recipient;
  // Without a recipient, the title stays the one set by the State constructor.
  if (!recipient) return;
  state->viewTitle = localizedString("tvk_start_a_transfer") + " " + localizedString("tvk_to_recipient") + " \n" +
                     recipient->fullName();
}

void StartTransferViewModel::fetchCountries() {
  // The sender-details request starts alongside the countries request, and neither waits for the
  // other.
  state->isLoading = true;
  fetchSenderDetails();
  using Self = StartTransferViewModel;
  fetchCountriesUC_->execute()
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<Self>(), [](Self& m, std::vector<Country> list) { m.applyCountries(list); }),
            platform::weakCallback(weakSelf<Self>(),
                                   [](Self& m, const Completion<APIFailure>& completion) {
                                     // With a recipient account, a successful finish leaves
                                     // isLoading alone, since applyCountries then picks that
                                     // account's country and starts a quote request that manages
                                     // loading itself.
                                     m.handleCompletion(completion, Action::countries(),
                                                        m.appState_->recipientAccount.has_value(),
                                                        EventOperation::getCountries);
                                   }))
      .store(requests_);
}

void StartTransferViewModel::applyCountries(const std::vector<Country>& countries) {
  state->isLoading = false;
  state->countries = countries;
  analytics()->logEvent(EventOperation::getCountries, EventOutcome::success());

  // A recipient account pins the destination: the list shrinks to its country, so the dropdown
  // offers only that one.
  if (const auto& account = appState_->recipientAccount) {
    const auto match = std::find_if(countries.begin(), countries.end(),
                                    [&](const Country& c) { return c.iso3Code == account->dstCountryIso3Code; });
    if (match != countries.end()) {
      const Country country = *match;
      // selectCountry runs before the list is narrowed, so the quote request starts first.
      selectCountry(country);
      state->countries = std::vector<Country>{country};
      return;
    }
  }
  // With no recipient match, a single country is chosen automatically; with several, the user must
  // pick one.
  if (countries.size() == 1) selectCountry(countries.front());
}

void StartTransferViewModel::fetchSenderDetails() {
  using Self = StartTransferViewModel;
  fetchSenderDetailsUC_->execute()
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<Self>(),
                                   [](Self& m, SenderDetails details) {
                                     std::optional<std::string> fundingSource;
                                     if (details.customerFundingSource) {
                                       fundingSource = std::string(rawValue(*details.customerFundingSource));
                                     }
                                     // The KYC status written here is what continueTransfer later
                                     // reads from the shared configuration.
                                     TivaroConfiguration::shared().applySenderDetails(details.senderId,
                                                                                      details.kycStatus, fundingSource);
                                     m.analytics()->logEvent(EventOperation::getSendersAuthenticated,
                                                             EventOutcome::success("id=" + details.senderId));
                                   }),
            platform::weakCallback(weakSelf<Self>(),
                                   [](Self& m, const Completion<APIFailure>& completion) {
                                     // The sender-details failure is only logged; it never sets
                                     // isLoading or an error.
                                     if (!completion.isFailure()) return;
                                     // Not the sender's concern: the screen works without it.
                                     const APIFailure& failure = completion.error();
                                     m.analytics()->logEvent(EventOperation::getSendersAuthenticated,
                                                             EventOutcome::failure(failure.error.message),
                                                             failure.request);
                                   }))
      .store(requests_);
}

void StartTransferViewModel::selectCountry(const Country& country) {
  state->selectedCountry = country;
  std::string amount(kDefaultAmount);
  // Re-choosing a country keeps the current quote's send amount; any comma in it becomes a dot,
  // e.g. "100,50" becomes "100.50".
  if (const auto& selected = state->selectedQuote.get(); selected && selected->quote) {
    amount = selected->quote->formattedSendAmount();
    std::replace(amount.begin(), amount.end(), ',', '.');
  }
  if (country.iso3Code == kPhilippines) {
    fetchMobileWalletProviders(amount);
  } else {
    fetchQuotes(QuoteType::sendAmount, amount);
  }
}

void StartTransferViewModel::fetchMobileWalletProviders(const std::string& amount) {
  // The generation is taken before the request, so a newer country or amount choice makes this
  // response stale.
  const auto generation = supersedeQuotes();
  state->isLoading = true;
  using Self = StartTransferViewModel;
  fetchMobileWalletProvidersUC_->execute()
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<Self>(),
                                   [generation, amount](Self& m, std::vector<MobileWalletProvider> providers) {
                                     // The success event is logged even when the response is
                                     // stale.
                                     m.analytics()->logEvent(EventOperation::getRecipientAccountFields,
                                                             EventOutcome::success());
                                     if (!m.isCurrent(generation)) return;
                                     m.state->mobileWalletProviders = std::move(providers);
                                     // The quote request started here supersedes the generation
                                     // again, so only it decides the result.
                                     m.fetchQuotes(QuoteType::sendAmount, amount);
                                   }),
            platform::weakCallback(weakSelf<Self>(),
                                   [generation, amount](Self& m, const Completion<APIFailure>& completion) {
                                     // keepLoading is true because success is followed by a quote
                                     // request that keeps the spinner running.
                                     m.handleCompletion(completion, Action::mobileWalletProviders(amount), true,
                                                        EventOperation::getRecipientAccountFields,
                                                        m.isCurrent(generation));
                                   }))
      .store(requests_);
}

void StartTransferViewModel::sendAmountChanged(const std::optional<std::string>& text) {
  amountChanged(text, QuoteType::sendAmount);
}

void StartTransferViewModel::receiveAmountChanged(const std::optional<std::string>& text) {
  amountChanged(text, QuoteType::receiveAmount);
}

void StartTransferViewModel::amountChanged(const std::optional<std::string>& text, QuoteType by) {
  // Absent or unquotable text does nothing: no request is made and isLoading keeps its value.
  if (!text || !isQuotableAmount(*text)) return;
  state->isLoading = true;
  // quoteBy is remembered so applyFields can pass the side the user last typed on to the app
  // state.
  state->quoteBy = by;
  fetchQuotes(by, *text);
}

void StartTransferViewModel::fetchQuotes(QuoteType by, const std::string& amount) {
  const auto generation = supersedeQuotes();
  const auto& country = state->selectedCountry.get();
  // Without a country, no request is made; the generic quote error is shown instead.
  if (!country) {
    resetQuotes();
    state->isLoading = false;
    state->error = retrieveQuoteFailure();
    return;
  }
  // Clearing the error and the quote list before the request means a stale error card does not
  // show while loading, whereas selectedQuote is kept.
  resetQuotes();
  state->isLoading = true;

  using Self = StartTransferViewModel;
  const std::string countryCode = country->iso3Code;
  fetchQuotesUC_->execute(by, amount, countryCode)
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<Self>(),
                                   [generation, by, countryCode](Self& m, std::vector<QuoteByMethod> options) {
                                     m.applyQuotes(options, by, countryCode, generation);
                                   }),
            platform::weakCallback(weakSelf<Self>(),
                                   [generation, by, amount](Self& m, const Completion<APIFailure>& completion) {
                                     m.handleCompletion(completion, Action::quotes(by, amount), false,
                                                        EventOperation::getQuote, m.isCurrent(generation));
                                   }))
      .store(requests_);
}

void StartTransferViewModel::applyQuotes(const std::vector<QuoteByMethod>& options, QuoteType by,
                                         const std::string& country, std::uint64_t generation) {
  // Each option is logged, including for a stale generation, before the staleness check.
  for (const auto& option : options) {
    if (option.error) {
      analytics()->logEvent(EventOperation::getQuote, EventOutcome::failure(option.error->error.message),
                            option.error->request);
    } else {
      analytics()->logEvent(EventOperation::getQuote,
                            EventOutcome::success("transferMethod=" + std::string(rawValue(option.method.id))));
    }
  }
  if (!isCurrent(generation)) return;

  const auto& account = appState_->recipientAccount;
  const std::vector<QuoteByMethod> ordered = country == kPhilippines
                                                 ? orderWalletQuotes(options, account, state->mobileWalletProviders)
                                                 : orderQuotes(options, account);
  const auto hasQuote = [](const QuoteByMethod& o) { return o.quote.has_value(); };
  if (std::none_of(ordered.begin(), ordered.end(), hasQuote)) {
    // When every option lacks a quote, the first ordered option's own error is shown if it has
    // one; otherwise the generic failure is.
    state->error = !ordered.empty() && ordered.front().error ? *ordered.front().error : retrieveQuoteFailure();
    return;
  }
  state->quotes = ordered;

  // The method chosen before stays chosen when it was quoted again (whatever the wallet provider).
  auto picked = ordered.begin();
  if (const auto& selected = state->selectedQuote.get()) {
    const auto same = std::find_if(ordered.begin(), ordered.end(), [&](const QuoteByMethod& o) {
      // Only method ids are compared, so a different wallet provider of the same method still
      // counts as the same choice.
      return o.quote && o.method.id == selected->method.id;
    });
    if (same != ordered.end()) picked = same;
  }
  selectQuote(*picked, by);
}

void StartTransferViewModel::selectQuote(const QuoteByMethod& quote, std::optional<QuoteType> quoteBy) {
  state->selectedQuote = quote;
  // Choosing an entry without a quote still selects it but leaves both amounts as they were.
  if (!quote.quote) return;
  state->srcAmount = quote.quote->sendAmount;
  state->dstAmount = quote.quote->receiveAmount;
  // The app state's quoteBy is updated only when a side is given, as it is from applyQuotes.
  if (quoteBy) appState_->quoteBy = *quoteBy;
}

void StartTransferViewModel::handleCompletion(const Completion<APIFailure>& completion, const Action& action,
                                              bool keepLoading, EventOperation operation, bool current) {
  if (!completion.isFailure()) {
    // On success, only a current, non-keepLoading request clears the spinner; stale or chained
    // requests leave it.
    if (current && !keepLoading) state->isLoading = false;
    return;
  }
  const APIFailure& failure = completion.error();
  // A stale failure neither shows its error nor becomes the retry target, but it is still logged.
  if (current) {
    state->isLoading = false;
    state->error = failure;
    lastAction_ = action;
  }
  analytics()->logEvent(operation, EventOutcome::failure(failure.error.message), failure.request);
}

void StartTransferViewModel::retryLastAction() {
  // With Action::Kind::none, for example before any failure, retry does nothing.
  switch (lastAction_.kind) {
    case Action::Kind::quotes: fetchQuotes(lastAction_.by, lastAction_.amount); break;
    case Action::Kind::mobileWalletProviders: fetchMobileWalletProviders(lastAction_.amount); break;
    case Action::Kind::countries: fetchCountries(); break;
    case Action::Kind::fields: continueTransfer(); break;
    case Action::Kind::none: break;
  }
}

void StartTransferViewModel::resetQuotes() {
  state->error = std::nullopt;
  state->quotes = std::vector<QuoteByMethod>{};
}

void StartTransferViewModel::setDebouncing(bool value) { state->isDebouncing = value; }

void StartTransferViewModel::hideKyc() { state->showKyc = false; }

void StartTransferViewModel::cancelRequests() {
  requests_.cancelAll();
  // Superseding as well as cancelling makes any result already queued on the main scheduler count
  // as stale.
  supersedeQuotes();
  state->isLoading = false;
}

void StartTransferViewModel::continueTransfer() {
  if (!state->selectedQuote.get()) return;
  // The sheet opens once; when continue comes again while it is showing, as after verification,
  // the flow proceeds even if the status still reads kIdRequired.
  if (TivaroConfiguration::shared().kycStatus() == kIdRequired && !state->showKyc.get()) {
    state->showKyc = true;
    return;
  }
  // The sheet is hidden before fetching fields, so a failure there shows the error on the page.
  hideKyc();
  fetchFieldsAndContinue();
}

void StartTransferViewModel::fetchFieldsAndContinue() {
  const auto& selected = state->selectedQuote.get();
  // A selection without a quote cannot continue.
  if (!selected || !selected->quote) return;
  const Quote quote = *selected->quote;
  const TransferType method = selected->method;
  const std::string methodId(rawValue(method.id));
  state->isLoading = true;

  using Self = StartTransferViewModel;
  using Forms = std::tuple<TransferFields, std::vector<FieldSets>>;
  // zip delivers only when both the transfer fields and the recipient fields have arrived; either
  // failure goes to the completion handler.
  platform::zip(fetchTransferFieldsUC_->execute(quote.destinationCountryISO3Code, quote.destinationCurrencyISO3Code,
                                                methodId),
                fetchRecipientFieldsUC_->execute(quote.destinationCountryISO3Code, quote.destinationCurrencyISO3Code,
                                                 methodId))
      .subscribeOn(ioScheduler())
      .receiveOn(mainScheduler())
      .sink(platform::weakCallback(weakSelf<Self>(),
                                   [quote, method](Self& m, Forms forms) {
                                     m.applyFields(quote, method, std::get<0>(forms), std::get<1>(forms));
                                   }),
            platform::weakCallback(weakSelf<Self>(),
                                   [](Self& m, const Completion<APIFailure>& completion) {
                                     m.handleCompletion(completion, Action::fields(), false,
                                                        EventOperation::getRecipientFields);
                                   }))
      .store(requests_);
}

void StartTransferViewModel::applyFields(const Quote& quote, const TransferType& method,
                                         const TransferFields& transferFields,
                                         const std::vector<FieldSets>& recipientFields) {
  analytics()->logEvent(EventOperation::getRecipientFields,
                        EventOutcome::success("country=" + quote.destinationCountryISO3Code +
                                              ";transferMethod=" + std::string(rawValue(method.id))));
  // A corridor of the same method to another country would price and route the transfer wrongly.
  std::optional<Corridor> usedCorridor;
  // The first corridor matching both the quote's transfer method and its destination country is
  // used; with none, the choice is stored without a corridor.
  for (const auto& corridor : fetchQuotesUC_->corridors()) {
    if (corridor.transferMethod == quote.transferMethod &&
        corridor.destinationCountry.iso3Code == quote.destinationCountryISO3Code) {
      usedCorridor = corridor;
      break;
    }
  }
  std::optional<OptionsSet> walletProvider;
  // The wallet provider comes from the current selection, which can differ from the quote captured
  // when the request started.
  if (const auto& selected = state->selectedQuote.get()) walletProvider = selected->provider;
  appState_->setTransferChoice(method, quote, state->quoteBy.get(), usedCorridor, transferFields.transfer,
                               transferFields.cashPickup, recipientFields, walletProvider);
  // Publishing nextStep is what makes the view push the next screen.
  nextStep = appState_->nextStep();
}

}  // namespace tivaro
