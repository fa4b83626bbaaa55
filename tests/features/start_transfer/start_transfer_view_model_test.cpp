/*
 * Tests the start-transfer view model against scripted HTTP answers. A sent request stays pending
 * until the test answers or fails it by method and exact target, and settle() then drains the host
 * scheduler and the process main queue so the model's continuations run. JSON helpers build
 * country lists, corridors and quotes whose receive amount is 17 times the send amount. Analytics
 * are read back per operation as "success details" strings. The tests cover first load, quoting
 * per transfer method, retrying the last action, the continue flow that loads form schemas into
 * the shared flow state, and ignoring answers that arrive after a newer request or after
 * cancelling.
 */
#include "features/start_transfer/start_transfer_view_model.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "platform/async/main_queue.hpp"
#include "platform/text/locale.hpp"
#include "support/container_session.hpp"

namespace tivaro {
namespace {

using nlohmann::json;
using QuoteType = Quote::QuoteType;
using Kind = StartTransferViewModel::Action::Kind;

// `places` is the destination currency's decimal places, copied into corridors and receive
// amounts.
struct Destination {
  std::string name;
  std::string country;
  std::string currency;
  int places = 2;
};
const Destination kMexico{"Mexico", "MEX", "MXN"};
const Destination kGuatemala{"Guatemala", "GTM", "GTQ"};
const Destination kPhilippines{"Philippines", "PHL", "PHP"};

// Builds a currency object; every currency gets the same "$" symbol, and its name is the code plus
// " name".
json currency(const std::string& code, int places = 2) {
  return {{"name", code + " name"}, {"iso3Code", code}, {"symbol", "$"}, {"decimalPlaces", places}};
}

json countryList(const std::vector<Destination>& destinations) {
  json list = json::array();
  for (const auto& d : destinations) list.push_back({{"name", d.name}, {"iso3Code", d.country}});
  return list;
}

// Builds one corridor per method, all from USD to the destination's currency.
json corridorList(const Destination& d, const std::vector<std::string>& methods) {
  json list = json::array();
  for (const auto& method : methods) {
    list.push_back({{"destinationCountry", {{"name", d.name}, {"iso3Code", d.country}}},
                    {"sourceCurrency", json::array({currency("USD")})},
                    {"destinationCurrency", json::array({currency(d.currency, d.places)})},
                    {"transferMethod", method}});
  }
  return list;
}

// The receive value is sendMinor × 17; for example, 10000 gives 170000. quoteHistoryId
// "qh-METHOD-AMOUNT" lets tests tell which answer was applied. A non-empty `country` replaces the
// destination country, which the corridor-mismatch test relies on.
json quote(const Destination& d, const std::string& method, std::int64_t sendMinor, const std::string& country = "") {
  const json send = {{"value", sendMinor}, {"currency", currency("USD")}};
  return {{"sourceCurrencyIso3Code", "USD"},
          {"destinationCountryISO3Code", country.empty() ? d.country : country},
          {"destinationCurrencyISO3Code", d.currency},
          {"sendAmount", send},
          {"receiveAmount", {{"value", sendMinor * 17}, {"currency", currency(d.currency, d.places)}}},
          {"rate", 17.0},
          {"adjustments", json::array()},
          {"totalCost", send},
          {"disclosures", json::array()},
          {"deliverySLA", {{"id", "INSTANT"}, {"name", "Instant"}}},
          {"quoteHistoryId", "qh-" + method + "-" + std::to_string(sendMinor)},
          {"transferMethod", method}};
}

// The same `what` always builds equal failures, so tests can compare the shown error with a
// freshly built one. The message "what refused" is what appears in the failure analytics.
APIFailure refused(const std::string& what) {
  return APIFailure::failure(APIError{what + " refused", std::nullopt, std::nullopt, "REFUSED"}, "req-" + what);
}

// The query shared by the recipient-account, transfer and recipient field schemas, always for a
// PERSON recipient.
std::string schemaQuery(const Destination& d, const std::string& method) {
  return "?dstCountryIso3Code=" + d.country + "&dstCurrencyIso3Code=" + d.currency + "&transferMethod=" + method +
         "&recipientType=PERSON";
}

class StartTransferViewModelTest : public ::testing::Test {
 protected:
  // Every test starts with the shared flow state at the start-transfer step.
  StartTransferViewModelTest() { flow().lastStep = StateStep::startTransfer(); }

  StartTransferViewModel& make() {
    // Replaces any earlier model, so state() always refers to the newest one.
    model = std::make_shared<StartTransferViewModel>();
    return *model;
  }
  // The injected flow state, which the model writes on continue and reads for the recipient
  // account.
  TivaroFlowState& flow() { return *Inject<TivaroFlowState>().wrappedValue(); }
  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  StartTransferViewModel::State& state() { return *model->state; }

  // Runs the view models' virtual queue and the process main queue (where the quotes use case
  // keeps its corridors) until both are idle.
  void settle() {
    // The two queues can schedule work onto each other, so they alternate. The loop stops once a
    // main-queue pass runs nothing, with a cap of 20 rounds. The final scheduler pass catches work
    // left by the last round.
    for (int i = 0; i < 20; ++i) {
      session.host.scheduler().runUntilIdle();
      if (platform::mainQueue().runUntilIdle() == 0) break;
    }
    session.host.scheduler().runUntilIdle();
  }
  void answer(const std::string& target, const json& body) {
    // The answer must match a pending request's method and exact target, query included.
    requests().answer(HTTPMethod::GET, target, body.dump());
    settle();
  }
  void fail(const std::string& target, const APIFailure& failure) {
    requests().fail(HTTPMethod::GET, target, failure);
    settle();
  }
  // Counts every request sent to targets with this prefix, whether it is answered, failed or still
  // pending.
  std::size_t sentTo(const std::string& prefix) const {
    std::size_t n = 0;
    for (const auto& r : session.services.requests->sent()) n += r.target.starts_with(prefix) ? 1 : 0;
    return n;
  }
  // `amount` is in minor units; Mexico, BANK_ACCOUNT and 10000 end in
  // "&amount=10000&transferMethod=BANK_ACCOUNT".
  static std::string quoteTarget(const Destination& d, const std::string& method, std::int64_t amount,
                                 const std::string& by = "SEND_AMOUNT") {
    return "/v1/quote?srcCurrencyIso3Code=USD&dstCurrencyIso3Code=" + d.currency + "&dstCountryIso3Code=" + d.country +
           "&quoteBy=" + by + "&amount=" + std::to_string(amount) + "&transferMethod=" + method;
  }

  // The start of the screen: countries and sender details answered.
  void load(const std::vector<Destination>& countries, json sender = senderJson()) {
    // settle() first, so both requests are pending before they are answered. Sender details are
    // answered before the countries.
    model->fetchCountries();
    settle();
    answer(testing::kSenderDetailsPath, sender);
    answer("/v1/countries", countryList(countries));
  }
  static json senderJson() { return {{"senderId", "S-1"}, {"senderType", "PERSON"}, {"fields", json::array()}}; }

  // A destination selected and quoted: corridors for `methods`, each method quoted at `amount`.
  void quoteAll(const Destination& d, const std::vector<std::string>& methods, std::int64_t amount,
                bool corridors = true) {
    // Corridors must come before the quotes, because the quote requests are sent only after the
    // corridors are known.
    if (corridors) answer("/v1/corridors?dstCountryIso3Code=" + d.country, corridorList(d, methods));
    for (const auto& method : methods) answer(quoteTarget(d, method, amount), quote(d, method, amount));
  }

  std::vector<std::string> methodKeys() {
    std::vector<std::string> keys;
    // Keys follow the model's option order, which the tests expect with the most used method
    // first.
    for (const auto& o : state().quotes.get()) keys.push_back(o.methodKey());
    return keys;
  }
  // The analytics of one operation: its "success" and "details" properties, in order.
  std::vector<std::string> events(const std::string& operation) {
    std::vector<std::string> out;
    for (const auto& call : session.services.analyticsClient->tracked()) {
      if (call.text != operation) continue;
      // at() throws if an event lacks either property. A success with no details gives "true ".
      out.push_back(call.properties.at("success") + " " + call.properties.at("details"));
    }
    return out;
  }

  testing::ContainerSession session;
  std::shared_ptr<StartTransferViewModel> model;
};

// ---- first load

TEST_F(StartTransferViewModelTest, ASingleCountryIsSelectedAndQuotedAtAHundredBySendAmount) {
  make();
  EXPECT_EQ(state().viewTitle.get(), "Start a transfer");
  // With a single country, the model selects it and starts quoting it on its own.
  load({kMexico});
  EXPECT_EQ(state().selectedCountry.get()->iso3Code, "MEX");
  // The countries' end clears loading while the quote requests are still pending.
  EXPECT_FALSE(state().isLoading.get());  // the countries' end, while their quotes still load
  quoteAll(kMexico, {"CASH_PICKUP", "BANK_ACCOUNT"}, 10000);

  // The corridors list CASH_PICKUP first, but the options are reordered.
  EXPECT_EQ(methodKeys(), (std::vector<std::string>{"BANK_ACCOUNT", "CASH_PICKUP"}));  // most used first
  EXPECT_EQ(state().selectedQuote.get()->methodKey(), "BANK_ACCOUNT");
  EXPECT_EQ(state().srcAmount.get()->value, 10000);
  // 10000 × 17 = 170000, from the quote helper's fixed rate.
  EXPECT_EQ(state().dstAmount.get()->value, 170000);
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_EQ(state().error.get(), std::nullopt);
  EXPECT_EQ(events("GET /countries"), std::vector<std::string>{"true "});
  // Quote events come in the order the answers arrived.
  EXPECT_EQ(events("GET /quote"),
            (std::vector<std::string>{"true transferMethod=CASH_PICKUP", "true transferMethod=BANK_ACCOUNT"}));
}

TEST_F(StartTransferViewModelTest, ThePhilippinesLoadTheirWalletProvidersBeforeTheQuotes) {
  make();
  load({kPhilippines});
  // No corridors are requested until the wallet-provider schema has been answered.
  EXPECT_EQ(sentTo("/v1/corridors"), 0u);
  answer("/v1/recipient-account-fields" + schemaQuery(kPhilippines, "MOBILE_WALLET"),
         json{{"fieldSets", {{{"fieldSetId", "W"},
                              {"fields", {{{"fieldId", "MOBILE_WALLET_PROVIDER"},
                                           {"isRequired", true},
                                           {"options", {{{"id", "PH010198"}, {"name", "g"}},
                                                        {{"id", "PH010197"}, {"name", "m"}}}}}}}}}}});
  EXPECT_TRUE(state().isLoading.get());
  quoteAll(kPhilippines, {"MOBILE_WALLET", "BANK_ACCOUNT"}, 10000);
  // Each wallet provider option becomes its own option, keyed by its id and placed after
  // BANK_ACCOUNT.
  EXPECT_EQ(methodKeys(), (std::vector<std::string>{"BANK_ACCOUNT", "PH010198", "PH010197"}));
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_EQ(events("GET /recipient-account-fields"), std::vector<std::string>{"true "});
}

// A recipient account whose country is among those received narrows the list to that country.
// Otherwise the whole list stays, and a single remaining country is still selected.
TEST_F(StartTransferViewModelTest, ARecipientAccountNarrowsTheCountriesToItsDestination) {
  struct Case {
    const char* name;
    std::optional<std::string> accountCountry;
    std::vector<Destination> received;
    std::vector<std::string> shown;
    std::optional<std::string> selected;
  };
  const Case cases[] = {
      {"match", "MEX", {kGuatemala, kMexico}, {"MEX"}, "MEX"},
      {"no match, several", "SLV", {kGuatemala, kMexico}, {"GTM", "MEX"}, std::nullopt},
      {"no match, one", "SLV", {kGuatemala}, {"GTM"}, "GTM"},
      {"no account, several", std::nullopt, {kGuatemala, kMexico}, {"GTM", "MEX"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset each round, because the flow state is shared across the cases.
    flow().recipientAccount = std::nullopt;
    if (c.accountCountry) {
      RecipientAccount account;
      account.transferMethod = "BANK_ACCOUNT";
      account.dstCountryIso3Code = c.accountCountry;
      flow().recipientAccount = account;
    }
    make();
    load(c.received);
    std::vector<std::string> shown;
    for (const auto& country : state().countries.get()) shown.push_back(country.iso3Code);
    EXPECT_EQ(shown, c.shown);
    const auto& selected = state().selectedCountry.get();
    EXPECT_EQ(selected ? std::optional(selected->iso3Code) : std::nullopt, c.selected);
    // With an account the countries' end does not end the loading of the quotes it started.
    EXPECT_EQ(state().isLoading.get(), c.selected.has_value());
  }
}

TEST_F(StartTransferViewModelTest, SenderDetailsFillTheConfigurationAndAFailureIsOnlyReported) {
  make();
  // The funding source "ACCOUNTFUNDING" is what turns on accountFunding.
  load({kGuatemala, kMexico}, {{"senderId", "S-9"},
                               {"senderType", "PERSON"},
                               {"fields", json::array()},
                               {"customerFundingSource", "ACCOUNTFUNDING"}});
  const auto configuration = TivaroConfiguration::shared().snapshot();
  EXPECT_EQ(configuration->senderId, "S-9");
  EXPECT_EQ(configuration->kycStatus, "");
  EXPECT_TRUE(configuration->accountFunding);
  EXPECT_EQ(events("GET /senders/authenticated"), std::vector<std::string>{"true id=S-9"});

  // A new model over the same configuration, so the senderId set above is still there.
  make();
  model->fetchCountries();
  settle();
  fail(testing::kSenderDetailsPath, refused("sender"));
  // A sender-details failure shows no error and sets no retry action.
  EXPECT_EQ(state().error.get(), std::nullopt);
  EXPECT_TRUE(state().isLoading.get());  // the countries are still loading
  EXPECT_EQ(model->lastAction().kind, Kind::none);
  // The configuration keeps the earlier sender rather than being cleared.
  EXPECT_EQ(TivaroConfiguration::shared().senderId(), "S-9");
  EXPECT_EQ(events("GET /senders/authenticated").back(), "false sender refused");
}

// ---- amounts and quotes

TEST_F(StartTransferViewModelTest, AmountsAreQuotedAsTypedWhenTheirDigitsFormAnUnsignedWholeNumber) {
  make();
  load({kMexico});
  quoteAll(kMexico, {"BANK_ACCOUNT"}, 10000);
  Corridor mexico;
  // Only the source currency's two places matter for working out the expected amount.
  mexico.sourceCurrency = {Currency{"USD name", "USD", "$", 2}};

  struct Case {
    std::optional<std::string> text;
    bool quoted;
  };
  for (const auto& c : {Case{std::nullopt, false}, Case{"", false}, Case{"12a", false},
                        Case{"99999999999999999999", false}, Case{"-5", false}, Case{"+5", false}, Case{"0", true},
                        Case{"1.234,56", true}, Case{"250", true}}) {
    const std::string name = c.text.value_or("(absent)");
    const auto before = sentTo("/v1/quote");
    model->sendAmountChanged(c.text);
    settle();
    // ASSERT stops the test at the first case whose request count is wrong.
    ASSERT_EQ(sentTo("/v1/quote"), before + (c.quoted ? 1 : 0)) << name;
    if (!c.quoted) continue;
    // The expected target amount comes from the same conversion function the model uses.
    const auto amount = quoteAmount(*c.text, mexico, QuoteType::sendAmount);
    EXPECT_TRUE(state().isLoading.get()) << name;
    // Failing the request sets the retry action and leaves nothing pending for the next case.
    fail(quoteTarget(kMexico, "BANK_ACCOUNT", amount), refused("bank"));
    EXPECT_EQ(model->lastAction(), StartTransferViewModel::Action::quotes(QuoteType::sendAmount, *c.text)) << name;
  }

  // The receive field quotes by the amount received, and the flow state follows the result.
  model->receiveAmountChanged("300");
  settle();
  // The state switches to quoting by receive amount as soon as the request goes out.
  EXPECT_EQ(state().quoteBy.get(), QuoteType::receiveAmount);
  EXPECT_EQ(flow().quoteBy, QuoteType::sendAmount);
  // 300 is asked as 30000 minor units by receive amount. The answer's send value of 1765 is what
  // lands in srcAmount.
  answer(quoteTarget(kMexico, "BANK_ACCOUNT", 30000, "RECEIVE_AMOUNT"), quote(kMexico, "BANK_ACCOUNT", 1765));
  // The flow state follows only once a quote is answered.
  EXPECT_EQ(flow().quoteBy, QuoteType::receiveAmount);
  EXPECT_EQ(state().srcAmount.get()->value, 1765);
}

TEST_F(StartTransferViewModelTest, PerOptionEventsAndThePreselectionOfTheMethodChosenBefore) {
  make();
  load({kMexico});
  quoteAll(kMexico, {"BANK_ACCOUNT", "CASH_PICKUP", "PUSH_TO_CARD"}, 10000);
  // Index 1 is CASH_PICKUP, because the options are ordered BANK_ACCOUNT, CASH_PICKUP,
  // PUSH_TO_CARD.
  model->selectQuote(state().quotes.get()[1]);
  EXPECT_EQ(state().selectedQuote.get()->methodKey(), "CASH_PICKUP");

  // Cash pickup quoted again: it stays chosen.
  model->sendAmountChanged("200");
  settle();
  // Options are cleared while a new round of quotes is pending.
  EXPECT_TRUE(state().quotes.get().empty());
  // Answers arrive out of order, but the option order is still restored.
  answer(quoteTarget(kMexico, "BANK_ACCOUNT", 20000), quote(kMexico, "BANK_ACCOUNT", 20000));
  fail(quoteTarget(kMexico, "PUSH_TO_CARD", 20000), refused("card"));
  answer(quoteTarget(kMexico, "CASH_PICKUP", 20000), quote(kMexico, "CASH_PICKUP", 20000));
  EXPECT_EQ(state().selectedQuote.get()->methodKey(), "CASH_PICKUP");
  EXPECT_EQ(state().srcAmount.get()->value, 20000);
  // PUSH_TO_CARD failed and is still listed, as an unquoted option.
  EXPECT_EQ(methodKeys(), (std::vector<std::string>{"BANK_ACCOUNT", "CASH_PICKUP", "PUSH_TO_CARD"}));
  const auto quoteEvents = events("GET /quote");
  // The last three quote events are in arrival order, the failure included.
  EXPECT_EQ(std::vector<std::string>(quoteEvents.end() - 3, quoteEvents.end()),
            (std::vector<std::string>{"true transferMethod=BANK_ACCOUNT", "false card refused",
                                      "true transferMethod=CASH_PICKUP"}));

  // Cash pickup not quoted: the first of the new order is chosen.
  model->sendAmountChanged("300");
  settle();
  fail(quoteTarget(kMexico, "CASH_PICKUP", 30000), refused("cash"));
  answer(quoteTarget(kMexico, "PUSH_TO_CARD", 30000), quote(kMexico, "PUSH_TO_CARD", 30000));
  answer(quoteTarget(kMexico, "BANK_ACCOUNT", 30000), quote(kMexico, "BANK_ACCOUNT", 30000));
  // With the earlier choice unquoted, the first option of the new order is chosen.
  EXPECT_EQ(state().selectedQuote.get()->methodKey(), "BANK_ACCOUNT");
}

// The first failure to arrive becomes the error. Options are cleared, but the earlier choice
// stays, and retry sends the same requests again.
TEST_F(StartTransferViewModelTest, FailedQuotesShowTheFirstErrorAndRetryRepeatsTheRequest) {
  make();
  load({kMexico});
  quoteAll(kMexico, {"BANK_ACCOUNT", "CASH_PICKUP"}, 10000);

  model->receiveAmountChanged("50");
  settle();
  fail(quoteTarget(kMexico, "CASH_PICKUP", 5000, "RECEIVE_AMOUNT"), refused("cash"));
  fail(quoteTarget(kMexico, "BANK_ACCOUNT", 5000, "RECEIVE_AMOUNT"), refused("bank"));
  EXPECT_EQ(state().error.get(), refused("cash"));  // the first to fail
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_TRUE(state().quotes.get().empty());
  // The selection keeps the quote from the successful 10000 round.
  EXPECT_EQ(state().selectedQuote.get()->methodKey(), "BANK_ACCOUNT");  // the earlier choice stays

  model->retryLastAction();
  settle();
  EXPECT_EQ(state().error.get(), std::nullopt);
  EXPECT_TRUE(requests().isPending(HTTPMethod::GET, quoteTarget(kMexico, "CASH_PICKUP", 5000, "RECEIVE_AMOUNT")));
  EXPECT_TRUE(requests().isPending(HTTPMethod::GET, quoteTarget(kMexico, "BANK_ACCOUNT", 5000, "RECEIVE_AMOUNT")));
}

TEST_F(StartTransferViewModelTest, WithoutADestinationQuotingFailsAtOnce) {
  make();
  // With no selected country there is nothing to quote.
  model->fetchQuotes(QuoteType::sendAmount, "100");
  EXPECT_FALSE(state().isLoading.get());
  EXPECT_EQ(state().error.get()->error.message, "We couldn't get a quote right now. Please try again.");
  // No request was made, so the failure has no request id.
  EXPECT_EQ(state().error.get()->request, std::nullopt);
  EXPECT_EQ(requests().sent().size(), 0u);
  EXPECT_EQ(model->lastAction().kind, Kind::none);
}

// When the country changes, the new destination is quoted at the current send amount, formatted
// with a point in both locales.
TEST_F(StartTransferViewModelTest, ANewDestinationIsQuotedAtTheChosenSendAmountWithAPoint) {
  for (const char* locale : {"en_US", "de_DE"}) {
    SCOPED_TRACE(locale);
    platform::ScopedLocale scoped(locale);
    make();
    load({kGuatemala, kMexico});
    model->selectCountry(state().countries.get()[1]);
    settle();
    answer("/v1/corridors?dstCountryIso3Code=MEX", corridorList(kMexico, {"BANK_ACCOUNT"}));
    // The answer's send value is 25000, whatever amount was asked for.
    answer(quoteTarget(kMexico, "BANK_ACCOUNT", 10000), quote(kMexico, "BANK_ACCOUNT", 25000));

    model->selectCountry(state().countries.get()[0]);
    settle();
    answer("/v1/corridors?dstCountryIso3Code=GTM", corridorList(kGuatemala, {"CASH_PICKUP"}));
    fail(quoteTarget(kGuatemala, "CASH_PICKUP", 25000), refused("cash"));
    // 25000 minor units becomes "250.00" under de_DE as well.
    EXPECT_EQ(model->lastAction(), StartTransferViewModel::Action::quotes(QuoteType::sendAmount, "250.00"));
  }
}

// ---- continue

class StartTransferContinueTest : public StartTransferViewModelTest {
 protected:
  // Mexico quoted by send amount, the bank option chosen.
  void ready(const std::string& method = "BANK_ACCOUNT", const std::string& quotedCountry = "") {
    make();
    load({kMexico});
    answer("/v1/corridors?dstCountryIso3Code=MEX", corridorList(kMexico, {"BANK_ACCOUNT", "CASH_PICKUP"}));
    answer(quoteTarget(kMexico, "BANK_ACCOUNT", 10000), quote(kMexico, "BANK_ACCOUNT", 10000, quotedCountry));
    answer(quoteTarget(kMexico, "CASH_PICKUP", 10000), quote(kMexico, "CASH_PICKUP", 10000, quotedCountry));
    for (const auto& option : state().quotes.get()) {
      if (option.methodKey() == method) model->selectQuote(option);
    }
  }
  std::string transferFields(const std::string& method = "BANK_ACCOUNT") {
    return "/v1/transfer-fields" + schemaQuery(kMexico, method);
  }
  std::string recipientFields(const std::string& method = "BANK_ACCOUNT") {
    return "/v1/recipient-fields" + schemaQuery(kMexico, method);
  }
  // Two field sets: the general transfer fields and the cash-pickup ones, which land in separate
  // flow fields.
  static json transferSchema() {
    return {{"fieldSets",
             {{{"fieldSetId", "TRANSFER_FIELDS"}, {"fields", {{{"fieldId", "PURPOSE"}, {"isRequired", true}}}}},
              {{"fieldSetId", "CASH_PICKUP_FIELDS"}, {"fields", {{{"fieldId", "PAYER"}, {"isRequired", true}}}}}}}};
  }
  static json recipientSchema() {
    return {{"fieldSets", {{{"fieldSetId", "PERSON"}, {"fields", {{{"fieldId", "FIRST_NAME"}, {"isRequired", true}}}}}}}};
  }
  // Replaces the sender details with a kyc status of ID_REQUIRED, which gates continue behind
  // verification.
  void requireDocuments() { TivaroConfiguration::shared().applySenderDetails("S-1", "ID_REQUIRED", std::nullopt); }
};

// Continue loads the transfer and recipient schemas. Only when both are answered does it store the
// choice in the flow state and publish the recipient step.
TEST_F(StartTransferContinueTest, StoresTheChoiceAndPublishesTheNextStep) {
  ready("CASH_PICKUP");
  model->continueTransfer();
  settle();
  EXPECT_TRUE(state().isLoading.get());
  answer(recipientFields("CASH_PICKUP"), recipientSchema());
  // One answer out of two is not enough to move on.
  EXPECT_EQ(model->nextStep.get(), StateStep::undefined());
  answer(transferFields("CASH_PICKUP"), transferSchema());

  EXPECT_FALSE(state().isLoading.get());
  EXPECT_EQ(flow().method, TransferType("CASH_PICKUP"));
  EXPECT_EQ(flow().quote->quoteHistoryId, "qh-CASH_PICKUP-10000");
  EXPECT_EQ(flow().quoteBy, QuoteType::sendAmount);
  ASSERT_TRUE(flow().usedCorridor);
  EXPECT_EQ(flow().usedCorridor->transferMethod, "CASH_PICKUP");
  EXPECT_EQ(flow().transferFields->fieldSetId, "TRANSFER_FIELDS");
  EXPECT_EQ(flow().transferCashPickupFields->fieldSetId, "CASH_PICKUP_FIELDS");
  ASSERT_EQ(flow().recipientFields->size(), 1u);
  EXPECT_EQ(flow().walletProvider, std::nullopt);
  EXPECT_EQ(model->nextStep.get(), StateStep::recipient());
  // The details list the quote's country and method.
  EXPECT_EQ(events("GET /recipient-fields"), std::vector<std::string>{"true country=MEX;transferMethod=CASH_PICKUP"});
}

// With no selected option, continue neither shows verification nor sends a request.
TEST_F(StartTransferContinueTest, NothingToContinueWithDoesNothing) {
  make();
  model->continueTransfer();
  settle();
  EXPECT_FALSE(state().showKyc.get());
  EXPECT_EQ(requests().sent().size(), 0u);
}

// The first continue with documents required only raises the prompt. A second continue while the
// prompt is up hides it and goes on.
TEST_F(StartTransferContinueTest, DocumentsRequiredAskForVerificationFirst) {
  ready();
  requireDocuments();
  model->continueTransfer();
  settle();
  EXPECT_TRUE(state().showKyc.get());
  // Behind the gate, no schema request has been sent.
  EXPECT_EQ(sentTo("/v1/transfer-fields") + sentTo("/v1/recipient-fields"), 0u);

  model->continueTransfer();  // again, with the prompt up: on with the transfer
  settle();
  EXPECT_FALSE(state().showKyc.get());
  EXPECT_TRUE(requests().isPending(HTTPMethod::GET, transferFields()));
  EXPECT_TRUE(requests().isPending(HTTPMethod::GET, recipientFields()));

  // An option without a quote only ever reaches the gate.
  model->selectQuote(QuoteByMethod{TransferType("PUSH_TO_CARD"), std::nullopt, refused("card"), std::nullopt});
  model->continueTransfer();
  EXPECT_TRUE(state().showKyc.get());
  const auto sent = requests().sent().size();
  model->continueTransfer();
  settle();
  EXPECT_FALSE(state().showKyc.get());
  EXPECT_EQ(requests().sent().size(), sent);
}

// A failed recipient-fields request becomes the error and the fields retry. Retrying sends both
// requests again and ignores the abandoned one's late answer.
TEST_F(StartTransferContinueTest, AFailedFormRequestIsShownOnceAndRetriedWithBoth) {
  ready();
  model->continueTransfer();
  settle();
  fail(recipientFields(), refused("fields"));
  EXPECT_EQ(state().error.get(), refused("fields"));
  EXPECT_FALSE(state().isLoading.get());
  // The failure sets the retry action to the form requests.
  EXPECT_EQ(model->lastAction().kind, Kind::fields);
  EXPECT_EQ(events("GET /recipient-fields"), std::vector<std::string>{"false fields refused"});

  model->retryLastAction();
  settle();
  answer(transferFields(), transferSchema());  // the first attempt's, given up with it
  EXPECT_EQ(model->nextStep.get(), StateStep::undefined());
  answer(transferFields(), transferSchema());
  answer(recipientFields(), recipientSchema());
  EXPECT_EQ(model->nextStep.get(), StateStep::recipient());
  EXPECT_EQ(flow().method, TransferType("BANK_ACCOUNT"));
}

// The schemas are asked for the quote's country with the destination currency. With no corridor
// leading to that country, usedCorridor stays empty.
TEST_F(StartTransferContinueTest, TheUsedCorridorMustLeadToTheQuotedCountry) {
  ready("BANK_ACCOUNT", /*quotedCountry=*/"GTM");
  model->continueTransfer();
  settle();
  const Destination quoted{"Guatemala", "GTM", "MXN"};
  answer("/v1/transfer-fields" + schemaQuery(quoted, "BANK_ACCOUNT"), transferSchema());
  answer("/v1/recipient-fields" + schemaQuery(quoted, "BANK_ACCOUNT"), recipientSchema());
  EXPECT_EQ(flow().usedCorridor, std::nullopt);
  EXPECT_EQ(flow().method, TransferType("BANK_ACCOUNT"));
  // The flow returns to the start-transfer step.
  EXPECT_EQ(model->nextStep.get(), StateStep::startTransfer());  // what the flow makes of no corridor
}

// ---- overlapping requests and leaving

TEST_F(StartTransferViewModelTest, AnAnswerToAnEarlierAmountChangesNothing) {
  make();
  load({kMexico});
  quoteAll(kMexico, {"BANK_ACCOUNT"}, 10000);
  model->sendAmountChanged("200");
  settle();
  model->sendAmountChanged("300");
  settle();
  answer(quoteTarget(kMexico, "BANK_ACCOUNT", 30000), quote(kMexico, "BANK_ACCOUNT", 30000));
  EXPECT_EQ(state().srcAmount.get()->value, 30000);
  EXPECT_FALSE(state().isLoading.get());

  answer(quoteTarget(kMexico, "BANK_ACCOUNT", 20000), quote(kMexico, "BANK_ACCOUNT", 20000));
  // The late answer for 20000 leaves the 30000 quote in place.
  EXPECT_EQ(state().srcAmount.get()->value, 30000);
  EXPECT_EQ(state().selectedQuote.get()->quote->quoteHistoryId, "qh-BANK_ACCOUNT-30000");
  EXPECT_EQ(flow().quoteBy, QuoteType::sendAmount);

  // A late failure neither shows nor becomes the retry.
  model->sendAmountChanged("400");
  settle();
  model->sendAmountChanged("500");
  settle();
  answer(quoteTarget(kMexico, "BANK_ACCOUNT", 50000), quote(kMexico, "BANK_ACCOUNT", 50000));
  // The older request fails after the newer one has succeeded.
  fail(quoteTarget(kMexico, "BANK_ACCOUNT", 40000), refused("late"));
  EXPECT_EQ(state().error.get(), std::nullopt);
  EXPECT_EQ(model->lastAction().kind, Kind::none);
  EXPECT_EQ(state().srcAmount.get()->value, 50000);
}

// After cancelRequests, the schema answers store nothing and publish no step.
TEST_F(StartTransferContinueTest, LeavingDuringTheFormRequestLeavesTheFlowStateCleared) {
  ready();
  model->continueTransfer();
  settle();
  model->cancelRequests();
  flow().clearTransferChoice();  // the screen's back
  // Both answers are queued before one settle, so they are delivered together after the cancel.
  requests().answer(HTTPMethod::GET, transferFields(), transferSchema().dump());
  requests().answer(HTTPMethod::GET, recipientFields(), recipientSchema().dump());
  settle();
  EXPECT_EQ(flow().method, std::nullopt);
  EXPECT_EQ(flow().quote, std::nullopt);
  // No step is published for a cancelled continue.
  EXPECT_EQ(model->nextStep.get(), StateStep::undefined());
  EXPECT_FALSE(state().isLoading.get());
}

}  // namespace
}  // namespace tivaro
