/*
 * Checks how CreateTransferUseCase turns a quote, a corridor, a recipient and optional extras into
 * the TransferRequest it gives the repository. A capturing repository stands in for the real one.
 * It records each request passed to createTransfer and answers "trf-new", and every other method
 * fails with invalidURL, so each execute leaves exactly one request to inspect. Small builders
 * make quotes, corridors, recipients and accounts with fixed values. The tests cover amounts read
 * back in minor units under several locales, how the fee is derived, which optional fields are
 * sent, the amount-text parser and the request-field builder.
 */
#include "services/create_transfer_use_case.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text/locale.hpp"

namespace tivaro {
namespace {

// Keeps the request the use case hands over; answers with a fixed id.
class CapturingTransferRepository final : public TransferRepositoryProtocol {
 public:
  // Only createTransfer is exercised; any of these fetch or cancel methods being reached would
  // show up as an invalidURL failure instead of a result.
  std::shared_ptr<Requestable> service() const override { return nullptr; }
  APIPublisher<GetRecipientFields> fetchTransferFields(std::string_view, std::string_view, std::string_view) override {
    return APIPublisher<GetRecipientFields>::fail(APIFailure::invalidURL());
  }
  APIPublisher<std::shared_ptr<Transfer>> cancelTransfer(std::string_view, std::string_view) override {
    return APIPublisher<std::shared_ptr<Transfer>>::fail(APIFailure::invalidURL());
  }
  APIPublisher<std::shared_ptr<Transfer>> fetchTransfer(std::string_view) override {
    return APIPublisher<std::shared_ptr<Transfer>>::fail(APIFailure::invalidURL());
  }
  APIPublisher<std::shared_ptr<Transfers>> fetchTransfers() override {
    return APIPublisher<std::shared_ptr<Transfers>>::fail(APIFailure::invalidURL());
  }
  APIPublisher<std::string> createTransfer(std::shared_ptr<Tivaro::TransferRequest> request) override {
    requests.push_back(std::move(request));
    // A publisher that already holds its value, so a sink attached to execute's result sees
    // "trf-new" before execute's caller moves on.
    return APIPublisher<std::string>::just("trf-new");
  }

  // Requests in call order; a test that calls execute several times reads the newest with back().
  std::vector<std::shared_ptr<Tivaro::TransferRequest>> requests;
};

const Currency kUSD{"US Dollar", "USD", "$", 2};
const Currency kMXN{"Mexican Peso", "MXN", "$", 2};
const Currency kCOP{"Colombian Peso", "COP", "$", 0};

// Destination country follows the receive currency: "COP" gives "COL", anything else gives "MEX".
// Each adjustment becomes a USD "Transfer fee", the total cost equals the send amount, and by
// default there is one 299.0 fee and the history id "qh-42".
Quote quote(Amount send, Amount receive, std::vector<double> adjustments = {299.0},
            std::optional<std::string> historyId = std::string("qh-42")) {
  Quote q;
  q.sourceCurrencyIso3Code = send.currency.iso3Code;
  q.destinationCountryISO3Code = receive.currency.iso3Code == "COP" ? "COL" : "MEX";
  q.destinationCurrencyISO3Code = receive.currency.iso3Code;
  q.sendAmount = send;
  q.receiveAmount = receive;
  q.rate = 17.05;
  for (const double fee : adjustments) q.adjustments.push_back({"Transfer fee", {fee, kUSD}});
  q.totalCost = send;
  q.quoteHistoryId = std::move(historyId);
  q.transferMethod = "BANK_ACCOUNT";
  return q;
}

// An empty source or destination list leaves the corridor with no currency on that side, which the
// last two amount cases use to make the amount's own currency decide the decimal places.
Corridor corridor(std::vector<Currency> source, std::vector<Currency> destination) {
  Corridor c;
  c.destinationCountry = {std::nullopt, "Mexico", "MEX"};
  c.sourceCurrency = std::move(source);
  c.destinationCurrency = std::move(destination);
  c.transferMethod = "BANK_ACCOUNT";
  return c;
}

RecipientData recipient() {
  RecipientData r;
  r.recipientId = "rcp-1001";
  return r;
}

RecipientAccount account(std::optional<std::string> id) {
  RecipientAccount a;
  a.recipientAccountId = std::move(id);
  return a;
}

// In every case the expected request amount equals the value of the quote amount on the chosen
// side, so formatting it for the locale and reading it back must lose nothing. For example, 10050
// USD with 2 places stays 10050 under both "en_US" and "de_DE", and 500000 COP with 0 places stays
// 500000.
TEST(CreateTransferUseCase, TheAmountIsTheShownAmountReadBackInMinorUnits) {
  struct Case {
    std::string name;
    std::string locale;
    Quote quote;
    bool byReceive;
    Corridor corridor;
    std::int64_t amount;
  };
  const Case cases[] = {
      {"100.50 with 2 places", "en_US", quote({10050, kUSD}, {171353, kMXN}), false, corridor({kUSD}, {kMXN}), 10050},
      {"decimal comma", "de_DE", quote({10050, kUSD}, {171353, kMXN}), false, corridor({kUSD}, {kMXN}), 10050},
      {"decimal comma, no grouping", "de_DE", quote({123456789, kUSD}, {1, kMXN}), false, corridor({kUSD}, {kMXN}),
       123456789},
      {"received amount", "es_MX", quote({10050, kUSD}, {171353, kMXN}), true, corridor({kUSD}, {kMXN}), 171353},
      {"0-place currency", "en_US", quote({12787, kUSD}, {500000, kCOP}), true, corridor({kUSD}, {kCOP}), 500000},
      // Without a corridor currency on that side the amount's own currency gives the places.
      {"no corridor currency, 2 places", "en_US", quote({10050, kUSD}, {171353, kMXN}), false, corridor({}, {kMXN}),
       10050},
      {"no corridor currency, 0 places", "en_US", quote({12787, kUSD}, {1500, kCOP}), true, corridor({kUSD}, {}), 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The locale only lasts for this case, so each case's text is written and read under its own
    // separators.
    platform::ScopedLocale locale(c.locale);
    auto repository = std::make_shared<CapturingTransferRepository>();
    CreateTransferUseCase useCase(repository);
    std::optional<std::string> id;
    // Send side unless byReceive; no recipient account, no extra fields and no source account. The
    // returned sink is kept in a variable for the rest of the loop body.
    auto sink = useCase.execute(c.quote, c.byReceive, c.corridor, recipient(), std::nullopt, {}, std::nullopt)
                    .sink([&](std::string value) { id = value; });
    // The test relies on the id arriving synchronously, because the capturing repository answers
    // with an already-completed publisher.
    EXPECT_EQ(id, "trf-new");
    ASSERT_EQ(repository->requests.size(), 1u);
    const auto& request = *repository->requests[0];
    EXPECT_EQ(request.amount(), c.amount);
    EXPECT_EQ(request.quoteBy(), c.byReceive ? "RECEIVE_AMOUNT" : "SEND_AMOUNT");
  }
}

TEST(CreateTransferUseCase, FeeIdsAndOptionalFields) {
  auto repository = std::make_shared<CapturingTransferRepository>();
  CreateTransferUseCase useCase(repository);
  // All calls share one repository, so the request just made is always the last one recorded.
  const auto send = [&](const Quote& q, const std::optional<RecipientAccount>& a,
                        const std::vector<Tivaro::RequestField>& fields, std::optional<std::string> source) {
    auto sink = useCase.execute(q, false, corridor({kUSD}, {kMXN}), recipient(), a, fields, source).sink({});
    return repository->requests.back();
  };
  const Amount usd{10050, kUSD};
  const Amount mxn{171353, kMXN};

  // The fee is the first adjustment's value cut to an integer. With no adjustments it is 0, with
  // {299.0, 100.0} only 299.0 counts, and 299.9 gives 299 because the fraction is dropped rather
  // than rounded.
  EXPECT_EQ(send(quote(usd, mxn, {}), std::nullopt, {}, std::nullopt)->fee(), 0);
  EXPECT_EQ(send(quote(usd, mxn, {299.0, 100.0}), std::nullopt, {}, std::nullopt)->fee(), 299);
  EXPECT_EQ(send(quote(usd, mxn, {299.9}), std::nullopt, {}, std::nullopt)->fee(), 299);

  // No history id is sent as the empty text; no account, no account id; no fields, no list.
  const auto bare = send(quote(usd, mxn, {299.0}, std::nullopt), std::nullopt, {}, std::nullopt);
  EXPECT_EQ(bare->quoteHistoryId(), std::string());
  EXPECT_EQ(bare->recipientAccountId(), std::nullopt);
  EXPECT_EQ(bare->fields(), std::nullopt);
  EXPECT_EQ(bare->sourceAccountId(), std::nullopt);
  // An account that carries no id sends no recipient account id, the same as passing no account at
  // all.
  EXPECT_EQ(send(quote(usd, mxn), account(std::nullopt), {}, std::nullopt)->recipientAccountId(), std::nullopt);

  const std::vector<Tivaro::RequestField> fields{{"SOURCE_OF_FUNDS", "Source of funds", "DROPDOWN", "SALARY", "Salary"}};
  const auto full = send(quote(usd, mxn), account("acc-1101"), fields, "sa-3001");
  EXPECT_EQ(full->dstCountryIso3Code(), "MEX");
  EXPECT_EQ(full->dstCurrencyIso3Code(), "MXN");
  EXPECT_EQ(full->srcCurrencyIso3Code(), "USD");
  EXPECT_EQ(full->transferMethod(), "BANK_ACCOUNT");
  EXPECT_EQ(full->recipientId(), "rcp-1001");
  EXPECT_EQ(full->recipientAccountId(), "acc-1101");
  EXPECT_EQ(full->fields(), fields);
  EXPECT_EQ(full->quoteHistoryId(), "qh-42");
  EXPECT_EQ(full->sourceAccountId(), "sa-3001");
}

// Any text that is not a whole finite number gives 0 rather than an error. This includes the empty
// text, trailing letters, "inf" and "1e400", which is beyond double range. "0,5" with 3 places
// gives 500 even under "en_US", so the comma is read as a decimal separator there too (0.5 ×
// 1000).
TEST(CreateTransferUseCase, AmountTextsThatCannotBeReadGiveZero) {
  platform::ScopedLocale locale("en_US");
  EXPECT_EQ(minorUnitsOfAmountText("", 2), 0);
  EXPECT_EQ(minorUnitsOfAmountText("12a", 2), 0);
  EXPECT_EQ(minorUnitsOfAmountText("inf", 2), 0);
  EXPECT_EQ(minorUnitsOfAmountText("1e400", 2), 0);
  EXPECT_EQ(minorUnitsOfAmountText("7", 0), 7);
  EXPECT_EQ(minorUnitsOfAmountText("0,5", 3), 500);
}

// Each choice becomes one RequestField in the same order. When a chosen field is present, its
// type, value and label fill the last three texts; when it is absent they are all empty. An empty
// choice list gives an empty list.
TEST(MakeRequestFields, OneFieldPerChoiceWithEmptyTextsWhenNothingIsChosen) {
  const std::vector<CashPickupFields> choices = {
      {"PAYER", "Pickup network", true, "OXXO", CashPickupField{"PAYER", "DROPDOWN", "OXXO", "OXXO", 2}},
      {"PAYER_LOCATION", "Pickup location", false, "", std::nullopt},
  };
  EXPECT_EQ(makeRequestFields(choices),
            (std::vector<Tivaro::RequestField>{{"PAYER", "Pickup network", "DROPDOWN", "OXXO", "OXXO"},
                                               {"PAYER_LOCATION", "Pickup location", "", "", ""}}));
  EXPECT_TRUE(makeRequestFields({}).empty());
}

}  // namespace
}  // namespace tivaro
