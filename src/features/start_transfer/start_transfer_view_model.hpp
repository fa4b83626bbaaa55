#pragma once
// The model behind the start-transfer screen: loads the destinations and the sender's details,
// asks for one quote per delivery method whenever the destination or an amount changes, orders
// and preselects the options, remembers the last failed request for the screen's retry, and on
// continue stops for identity verification when the sender needs it, otherwise loads the
// transfer and recipient forms, stores the choice in the flow state and publishes the next step.
// Main thread only.
//
// Requests that overlap: every quote-starting operation (an amount, a destination, the wallet
// providers, a retry) supersedes the ones before it; the answers of a superseded request change
// nothing, so the options shown are always those of the last amount and destination asked for.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/logger.hpp"
#include "flow/inject.hpp"
#include "flow/state_step.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "flow/view_model.hpp"
#include "model/country.hpp"
#include "model/mobile_wallet_provider.hpp"
#include "model/quote.hpp"
#include "platform/async/cancellable.hpp"
#include "platform/async/publisher.hpp"
#include "platform/async/published.hpp"
#include "services/quote_use_cases.hpp"
#include "services/recipient_use_cases.hpp"
#include "services/sender_use_cases.hpp"
#include "services/transfer_use_cases.hpp"

namespace tivaro {

class StartTransferViewModel final : public ViewModel {
 public:
  // What the screen shows; the page binds to these.
  class State {
   public:
    State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    platform::Published<bool> isLoading{false};
    platform::Published<bool> isDebouncing{false};
    platform::Published<std::optional<APIFailure>> error;
    platform::Published<bool> showKyc{false};
    platform::Published<std::vector<Country>> countries;
    platform::Published<std::vector<QuoteByMethod>> quotes;  // ordered
    platform::Published<std::string> viewTitle;
    platform::Published<std::optional<Country>> selectedCountry;
    platform::Published<std::optional<QuoteByMethod>> selectedQuote;
    platform::Published<std::optional<Amount>> srcAmount;
    platform::Published<std::optional<Amount>> dstAmount;
    // Which amount the sender typed last.
    platform::Published<Quote::QuoteType> quoteBy{Quote::QuoteType::sendAmount};
    // The wallet providers loaded for the Philippines (not shown by themselves).
    std::vector<MobileWalletProvider> mobileWalletProviders;
  };

  // The request the screen's retry runs again.
  struct Action {
    enum class Kind { quotes, mobileWalletProviders, countries, fields, none };
    Kind kind = Kind::none;
    Quote::QuoteType by = Quote::QuoteType::sendAmount;  // quotes
    std::string amount;                                  // quotes, mobileWalletProviders

    static Action quotes(Quote::QuoteType by, std::string amount) { return {Kind::quotes, by, std::move(amount)}; }
    static Action mobileWalletProviders(std::string amount) {
      return {Kind::mobileWalletProviders, Quote::QuoteType::sendAmount, std::move(amount)};
    }
    static Action countries() { return {Kind::countries, Quote::QuoteType::sendAmount, {}}; }
    static Action fields() { return {Kind::fields, Quote::QuoteType::sendAmount, {}}; }
    friend bool operator==(const Action&, const Action&) = default;
  };

  // Resolves the flow state and the six use cases (each fatal when unregistered).
  explicit StartTransferViewModel(ViewModelEnvironment environment = {});

  const std::shared_ptr<State> state = std::make_shared<State>();
  // The step to go to once the choice is stored; `undefined` until then.
  platform::Published<StateStep> nextStep{StateStep::undefined()};
  const Action& lastAction() const { return lastAction_; }
  // The sender has no recipient yet (the list was loaded and is empty): this is the first screen.
  bool isStartingPage() const { return isStartingPage_; }

  // "tvk_start_a_transfer", and with a chosen recipient " tvk_to_recipient \n" and the name.
  void updateViewTitle();
  // The destinations, with the sender details beside them. A recipient account narrows the list
  // to its destination and selects it; a single destination is selected.
  void fetchCountries();
  // Stores the sender id, KYC status and account-funding flag; a failure is only reported.
  void fetchSenderDetails();
  // Quotes the destination by send amount: the chosen quote's send amount, else "100". The
  // Philippines first load their wallet providers.
  void selectCountry(const Country& country);
  void fetchMobileWalletProviders(const std::string& amount);
  // An amount typed in whole units ("1.234,56"): ignored when absent or when its digits, without
  // "." and ",", are not an unsigned whole number of at most 64 bits; otherwise quoted as typed.
  void sendAmountChanged(const std::optional<std::string>& text);
  void receiveAmountChanged(const std::optional<std::string>& text);
  // The option shown as chosen; with `quoteBy` (a quote answer) the flow state's quoteBy too.
  void selectQuote(const QuoteByMethod& quote, std::optional<Quote::QuoteType> quoteBy = std::nullopt);
  void retryLastAction();
  // Identity verification first when the sender must show documents; then the forms.
  void continueTransfer();
  void setDebouncing(bool value);
  void hideKyc();
  // Drops every request still running: their answers reach neither the state, the flow state
  // nor `nextStep` (the screen's back action).
  void cancelRequests();

  void fetchQuotes(Quote::QuoteType by, const std::string& amount);
  void resetQuotes();

  const std::shared_ptr<TivaroFlowState>& appState() const { return appState_.wrappedValue(); }
  const std::shared_ptr<FetchQuotesUseCase>& fetchQuotesUC() const { return fetchQuotesUC_.wrappedValue(); }

 private:
  // How a request of this screen ended. A superseded request (not `current`) only reports.
  void handleCompletion(const platform::Completion<APIFailure>& completion, const Action& action, bool keepLoading,
                        EventOperation operation, bool current = true);
  void amountChanged(const std::optional<std::string>& text, Quote::QuoteType by);
  void applyCountries(const std::vector<Country>& countries);
  void applyQuotes(const std::vector<QuoteByMethod>& options, Quote::QuoteType by, const std::string& country,
                   std::uint64_t generation);
  void fetchFieldsAndContinue();
  void applyFields(const Quote& quote, const TransferType& method, const TransferFields& transferFields,
                   const std::vector<FieldSets>& recipientFields);
  // A new quote generation: answers of the earlier ones are dropped.
  std::uint64_t supersedeQuotes() { return ++quoteGeneration_; }
  bool isCurrent(std::uint64_t generation) const { return generation == quoteGeneration_; }

  Action lastAction_;
  bool isStartingPage_ = false;
  std::uint64_t quoteGeneration_ = 0;

  Inject<TivaroFlowState> appState_;
  Inject<FetchCountriesUseCase> fetchCountriesUC_;
  Inject<FetchQuotesUseCase> fetchQuotesUC_;
  Inject<FetchTransferFieldsUseCase> fetchTransferFieldsUC_;
  Inject<FetchRecipientFieldsUseCase> fetchRecipientFieldsUC_;
  Inject<FetchSenderDetailsUseCase> fetchSenderDetailsUC_;
  Inject<FetchMobileWalletProvidersUseCase> fetchMobileWalletProvidersUC_;
  // The requests of this screen; cancelRequests() empties it.
  platform::CancellableBag requests_;
};

constexpr std::string_view injectionName(const StartTransferViewModel*) { return "StartTransferViewModel"; }

}  // namespace tivaro
