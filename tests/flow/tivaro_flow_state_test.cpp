/*
 * Exercises TivaroFlowState, the record of the transfer being prepared. nextStep picks the step
 * after lastStep from which members are filled and from the account-funding configuration,
 * rewriting missingFields when it reaches the recipient check. computeMissingFields derives the
 * field sets the recipient still lacks, and the required-field tests look at the transfer and
 * cash-pickup sets. setTransferChoice, clearTransferChoice, reset and draftSnapshot set, clear and
 * copy members. Builders make minimal records, and Flow describes a setup that the table test
 * copies into a fresh state.
 */
#include "flow/tivaro_flow_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/any_value.hpp"
#include "forms/form_factory.hpp"
#include "support/configuration_scope.hpp"
#include "support/flow_fixtures.hpp"

namespace tivaro {
namespace {

using TransferId = TransferType::TransferId;

// ---- record builders ----

TransferType methodOf(const char* code) { return TransferType(std::string_view(code)); }

// The name repeats the code, and the method is always BANK_ACCOUNT whatever the state's method is.
Corridor corridorTo(const char* iso3) {
  Corridor c;
  c.destinationCountry.iso3Code = iso3;
  c.destinationCountry.name = iso3;
  c.transferMethod = "BANK_ACCOUNT";
  return c;
}

// Only the id matters to the missing-field tests: a recipient carrying FIRST_NAME no longer lacks
// that field.
AdditionalField filled(const char* id) {
  AdditionalField f;
  f.type = "TEXT";
  f.id = id;
  f.value = DynamicFieldValue::string("x");
  return f;
}

// A recipient whose additional fields carry these ids; none: no field list at all.
RecipientData recipientWith(std::optional<std::vector<const char*>> fieldIds = std::vector<const char*>{}) {
  RecipientData r;
  r.recipientId = "R-1";
  if (fieldIds) {
    r.fields.emplace();
    for (const char* id : *fieldIds) r.fields->push_back(filled(id));
  }
  return r;
}

// All three are optional so tests can blank each one on its own.
RecipientAccount accountOf(std::optional<std::string> id, std::optional<std::string> method,
                           std::optional<std::string> country) {
  RecipientAccount a;
  a.recipientAccountId = std::move(id);
  a.transferMethod = std::move(method);
  a.dstCountryIso3Code = std::move(country);
  return a;
}

// An optionsSource containing "{ADDRESS_CITY}" makes ADDRESS_CITY a field another depends on.
RecipientFields field(const char* id, bool required, std::optional<std::string> visibility = std::nullopt,
                      std::optional<std::string> optionsSource = std::nullopt) {
  RecipientFields f;
  f.fieldId = id;
  f.fieldType = "TEXT";
  f.isRequired = required;
  f.visibility = std::move(visibility);
  f.optionsSource = std::move(optionsSource);
  return f;
}

FieldSets setOf(const char* id, std::optional<std::vector<RecipientFields>> fields) {
  FieldSets s;
  s.fieldSetId = id;
  s.fields = std::move(fields);
  return s;
}

// One required PAYER field, enough for the required-field tests to report true.
FieldSets requiredSet(const char* id) { return setOf(id, std::vector{field("PAYER", true)}); }
// One optional shown PAYER field: the set exists but has nothing required.
FieldSets optionalSet(const char* id) { return setOf(id, std::vector{field("PAYER", false, "SHOW_AND_OPTIONAL")}); }

// Compares by id, name and fields, to prove computeMissingFields leaves its input as given.
bool sameSets(const std::vector<FieldSets>& a, const std::vector<FieldSets>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].fieldSetId != b[i].fieldSetId || a[i].fieldSetName != b[i].fieldSetName || a[i].fields != b[i].fields) {
      return false;
    }
  }
  return true;
}

// Empty when the set has no field list.
std::vector<std::string> fieldIds(const FieldSets& set) {
  std::vector<std::string> ids;
  if (set.fields) {
    for (const auto& f : *set.fields) ids.push_back(f.fieldId);
  }
  return ids;
}

SenderAccount card(const char* id) {
  SenderAccount a;
  a.accountId = id;
  return a;
}

CashPickupFields cashChoice(const char* id) {
  CashPickupFields c;
  c.id = id;
  return c;
}

Quote quoteFrom(const char* currency, const char* method) {
  Quote q;
  q.sourceCurrencyIso3Code = currency;
  q.transferMethod = method;
  return q;
}

OptionsSet option(const char* id, const char* name) {
  OptionsSet o;
  o.id = id;
  o.name = name;
  return o;
}

// ---- next step ----

struct Flow {
  // Engaged with "" means the undefined method; disengaged means no method at all.
  std::optional<const char*> method{};
  bool corridor = false;   // "MEX"
  bool recipient = false;  // with an empty additional-field list: nothing missing
  std::optional<RecipientAccount> account{};
  std::optional<std::vector<RecipientData>> recipientList{};
  std::optional<FieldSets> transferFields{};
  std::optional<FieldSets> cashPickupFields{};
  std::optional<std::vector<FieldSets>> recipientFields{};
  bool senderAccount = false;
  bool accountFunding = false;
};

// Matches the corridor's "MEX", with an id and the given method: the account the choice chain
// treats as ready.
RecipientAccount readyFor(const char* method) { return accountOf("ACC-1", method, "MEX"); }

// Steps without a rule answer undefined. After recipientList, a recipient with cash pickup runs
// the start-transfer chain. A recipient with any other method, or with none, goes to
// recipientProfile. Without a recipient, no method goes back to startTransfer; with a method it
// creates a recipient even when recipients are loaded. After recipientProfile, method and
// recipient run the choice chain, or else lead back to startTransfer. After senderAccountList, no
// card leads to senderAccount. With a card, required transfer fields lead to additionalInfo, and
// review otherwise.
TEST(TivaroFlowStateNextStep, FollowsTheStepSwitchAndBothRuleChains) {
  using S = StateStep;
  const std::vector<RecipientData> someRecipients{recipientWith()};
  struct Row {
    const char* name;
    StateStep last;
    Flow setup;
    StateStep expected;
    // Checked only for those two kinds, because equality ignores the payload.
    bool flag = false;  // the expected flag of recipientList / senderAccountList
  };
  // A complete bank-transfer choice with a ready account: nothing is left to ask for.
  const Flow ready{.method = "BANK_ACCOUNT", .corridor = true, .recipient = true, .account = readyFor("BANK_ACCOUNT")};
  // Copies ready and applies one change, so each row differs from the complete flow in what it
  // names.
  auto with = [&](std::function<void(Flow&)> change) {
    Flow s = ready;
    change(s);
    return s;
  };

  // The choice chain after startTransfer tests its rules in order. No corridor returns
  // startTransfer. No recipient gives recipient when the list is absent or empty, and
  // recipientList(true) otherwise. A lacking recipient gives missing. Bank, card and wallet need
  // an account with a non-empty id, the same method and the corridor's country, else their own
  // screen; cash with its field set gives cash. Account funding gives senderAccountList(false),
  // before both cash-without-fields (pany) and required transfer fields (additionalInfo);
  // otherwise review. An undefined or absent method skips the account tests.
  const Row rows[] = {
      // Steps without a rule answer undefined, however complete the flow is.
      {"fresh state", S::undefined(), {}, S::undefined()},
      {"home", S::home(), ready, S::undefined()},
      {"transferHistory", S::transferHistory({}), ready, S::undefined()},
      {"pendintTransferList", S::pendintTransferList({}), ready, S::undefined()},
      {"senderAccount", S::senderAccount(), ready, S::undefined()},
      {"visaBranding", S::visaBranding(nullptr), ready, S::undefined()},
      {"additionalInfo", S::additionalInfo(), ready, S::undefined()},
      {"review", S::review(), ready, S::undefined()},
      {"transfer", S::transfer(nullptr), ready, S::undefined()},
      {"transferDetails", S::transferDetails(nullptr, std::nullopt), ready, S::undefined()},
      {"receipt", S::receipt(nullptr), ready, S::undefined()},
      {"finish", S::finish(), ready, S::undefined()},
      {"undefined", S::undefined(), ready, S::undefined()},

      // recipientList
      {"list: recipient, cash pickup runs the start-transfer chain", S::recipientList(false),
       {.method = "CASH_PICKUP", .corridor = true, .recipient = true, .cashPickupFields = optionalSet("CASH_PICKUP_FIELDS")},
       S::cash()},
      {"list: recipient, bank method", S::recipientList(true), ready, S::recipientProfile()},
      {"list: recipient, no method", S::recipientList(true), {.corridor = true, .recipient = true}, S::recipientProfile()},
      {"list: no recipient, no method", S::recipientList(true), {.corridor = true}, S::startTransfer()},
      {"list: no recipient, method: create one even with recipients", S::recipientList(true),
       {.method = "BANK_ACCOUNT", .corridor = true, .recipientList = someRecipients}, S::recipient()},

      // startTransfer, i.e. the chain after the transfer choice
      {"choice 1: no corridor", S::startTransfer(), with([](Flow& s) { s.corridor = false; }), S::startTransfer()},
      {"choice 2: no recipient, no list", S::startTransfer(), {.method = "BANK_ACCOUNT", .corridor = true}, S::recipient()},
      {"choice 2: no recipient, empty list", S::startTransfer(),
       {.method = "BANK_ACCOUNT", .corridor = true, .recipientList = std::vector<RecipientData>{}}, S::recipient()},
      {"choice 2: no recipient, recipients loaded", S::startTransfer(),
       {.method = "BANK_ACCOUNT", .corridor = true, .recipientList = someRecipients}, S::recipientList(true), true},
      {"choice 3: recipient lacks a required field", S::startTransfer(),
       with([](Flow& s) { s.recipientFields = std::vector{setOf("RECIPIENT", std::vector{field("FIRST_NAME", true)})}; }),
       S::missing({})},
      {"choice 4 bank: ready account, nothing else", S::startTransfer(), ready, S::review()},
      {"choice 4 bank: account in another country", S::startTransfer(),
       with([](Flow& s) { s.account = accountOf("ACC-1", "BANK_ACCOUNT", "GTM"); }), S::bank()},
      {"choice 4 bank: account without a country", S::startTransfer(),
       with([](Flow& s) { s.account = accountOf("ACC-1", "BANK_ACCOUNT", std::nullopt); }), S::bank()},
      {"choice 4 bank: account with an empty id", S::startTransfer(),
       with([](Flow& s) { s.account = accountOf("", "BANK_ACCOUNT", "MEX"); }), S::bank()},
      {"choice 4 bank: account without an id", S::startTransfer(),
       with([](Flow& s) { s.account = accountOf(std::nullopt, "BANK_ACCOUNT", "MEX"); }), S::bank()},
      {"choice 4 bank: account of another method", S::startTransfer(),
       with([](Flow& s) { s.account = readyFor("PUSH_TO_CARD"); }), S::bank()},
      {"choice 4 bank: no account", S::startTransfer(), with([](Flow& s) { s.account.reset(); }), S::bank()},
      {"choice 4 card: not ready", S::startTransfer(), with([](Flow& s) { s.method = "PUSH_TO_CARD"; }), S::card()},
      {"choice 4 card: ready", S::startTransfer(),
       with([](Flow& s) { s.method = "PUSH_TO_CARD", s.account = readyFor("PUSH_TO_CARD"); }), S::review()},
      {"choice 4 wallet: not ready", S::startTransfer(), with([](Flow& s) { s.method = "MOBILE_WALLET"; }),
       S::mobileWallet()},
      {"choice 4 wallet: ready", S::startTransfer(),
       with([](Flow& s) { s.method = "MOBILE_WALLET", s.account = readyFor("MOBILE_WALLET"); }), S::review()},
      {"choice 4 cash: with its field set", S::startTransfer(),
       with([](Flow& s) { s.method = "CASH_PICKUP", s.cashPickupFields = optionalSet("CASH_PICKUP_FIELDS"); }), S::cash()},
      {"choice 6 cash: without its field set", S::startTransfer(), with([](Flow& s) { s.method = "CASH_PICKUP"; }),
       S::pany()},
      {"choice 5 before 6: cash without field set, account funding", S::startTransfer(),
       with([](Flow& s) { s.method = "CASH_PICKUP", s.accountFunding = true; }), S::senderAccountList(false)},
      {"choice 5: account funding", S::startTransfer(), with([](Flow& s) { s.accountFunding = true; }),
       S::senderAccountList(false)},
      {"choice 5 before 7: account funding and required transfer fields", S::startTransfer(),
       with([](Flow& s) { s.accountFunding = true; s.transferFields = requiredSet("TRANSFER_FIELDS"); }),
       S::senderAccountList(false)},
      {"choice 7: required transfer fields", S::startTransfer(),
       with([](Flow& s) { s.transferFields = requiredSet("TRANSFER_FIELDS"); }), S::additionalInfo()},
      {"choice 7: only optional transfer fields", S::startTransfer(),
       with([](Flow& s) { s.transferFields = optionalSet("TRANSFER_FIELDS"); }), S::review()},
      {"choice 4: the undefined method skips the account tests", S::startTransfer(),
       with([](Flow& s) { s.method = "", s.account.reset(); }), S::review()},
      {"choice 4: no method skips the account tests", S::startTransfer(),
       with([](Flow& s) { s.method.reset(); s.account.reset(); }), S::review()},

      // senderAccountList
      {"cards: none chosen", S::senderAccountList(false), ready, S::senderAccount()},
      {"cards: chosen, required transfer fields", S::senderAccountList(false),
       with([](Flow& s) { s.senderAccount = true; s.transferFields = requiredSet("TRANSFER_FIELDS"); }),
       S::additionalInfo()},
      {"cards: chosen", S::senderAccountList(false), with([](Flow& s) { s.senderAccount = true; }), S::review()},

      // recipientProfile
      {"profile: method and recipient run the choice chain", S::recipientProfile(),
       with([](Flow& s) { s.account.reset(); }), S::bank()},
      {"profile: method and recipient, nothing left", S::recipientProfile(), ready, S::review()},
      {"profile: no method", S::recipientProfile(), with([](Flow& s) { s.method.reset(); }), S::startTransfer()},
      {"profile: no recipient", S::recipientProfile(), with([](Flow& s) { s.recipient = false; }), S::startTransfer()},

      // recipient and missing, i.e. the chain after the recipient screens
      {"recipient 1: bank, no account", S::recipient(), with([](Flow& s) { s.account.reset(); }), S::bank()},
      {"recipient 1: bank with any account goes on", S::recipient(),
       with([](Flow& s) { s.account = accountOf("ACC-1", "BANK_ACCOUNT", "GTM"); }), S::review()},
      {"recipient 2: card, no account", S::missing({}),
       with([](Flow& s) { s.method = "PUSH_TO_CARD", s.account.reset(); }), S::card()},
      {"recipient 2: card, account without id", S::recipient(),
       with([](Flow& s) { s.method = "PUSH_TO_CARD", s.account = accountOf(std::nullopt, "PUSH_TO_CARD", "MEX"); }),
       S::card()},
      {"recipient 3: empty account id gives card even for a bank", S::recipient(),
       with([](Flow& s) { s.account = accountOf("", "BANK_ACCOUNT", "MEX"); }), S::card()},
      {"recipient 3: from missing too", S::missing({}),
       with([](Flow& s) { s.method = "MOBILE_WALLET", s.account = accountOf("", "MOBILE_WALLET", "MEX"); }), S::card()},
      {"recipient 4: required cash-pickup field, whatever the method", S::recipient(),
       with([](Flow& s) { s.cashPickupFields = requiredSet("CASH_PICKUP_FIELDS"); }), S::cash()},
      {"recipient 4: optional cash-pickup fields do not count", S::recipient(),
       with([](Flow& s) { s.cashPickupFields = optionalSet("CASH_PICKUP_FIELDS"); }), S::review()},
      {"recipient 5: wallet with a ready account", S::recipient(),
       with([](Flow& s) { s.method = "MOBILE_WALLET", s.account = readyFor("MOBILE_WALLET"); }), S::mobileWallet()},
      {"recipient 5: wallet without an account", S::recipient(),
       with([](Flow& s) { s.method = "MOBILE_WALLET", s.account.reset(); }), S::mobileWallet()},
      {"recipient 6: cash pickup", S::missing({}), with([](Flow& s) { s.method = "CASH_PICKUP"; }), S::pany()},
      {"recipient 7 before 8: required transfer fields and account funding", S::recipient(),
       with([](Flow& s) { s.accountFunding = true; s.transferFields = requiredSet("TRANSFER_FIELDS"); }),
       S::additionalInfo()},
      {"recipient 8: account funding", S::missing({}), with([](Flow& s) { s.accountFunding = true; }),
       S::senderAccountList(false)},
      {"recipient 9: review", S::recipient(), ready, S::review()},

      // after a delivery-account screen or the pay-anywhere notice
      {"cash: account funding", S::cash(), with([](Flow& s) { s.accountFunding = true; }), S::senderAccountList(false)},
      {"bank: account funding", S::bank(), with([](Flow& s) { s.accountFunding = true; }), S::senderAccountList(false)},
      {"card: account funding before required fields", S::card(),
       with([](Flow& s) { s.accountFunding = true; s.transferFields = requiredSet("TRANSFER_FIELDS"); }),
       S::senderAccountList(false)},
      {"mobileWallet: required transfer fields", S::mobileWallet(),
       with([](Flow& s) { s.transferFields = requiredSet("TRANSFER_FIELDS"); }), S::additionalInfo()},
      {"pany: review", S::pany(), ready, S::review()},
      {"cash: never pany again", S::cash(), with([](Flow& s) { s.method = "CASH_PICKUP"; }), S::review()},
  };

  // Account funding is a configuration value, not a flow member, so each row sets it before
  // asking.
  testing::ConfigurationScope config;
  // After recipient or missing: bank without account gives bank, but with any account goes on.
  // Card without account or id gives card, and an empty id gives card whatever the method. A
  // required cash-pickup field gives cash, and a wallet always gives mobileWallet. Cash pickup
  // gives pany. Required transfer fields come before account funding, then review. After a
  // delivery screen or pany, account funding precedes required fields, and cash never leads to
  // pany again.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TivaroFlowState state;
    const Flow& s = row.setup;
    if (s.method) state.method = methodOf(*s.method);
    if (s.corridor) state.usedCorridor = corridorTo("MEX");
    if (s.recipient) state.recipient = recipientWith();
    state.recipientAccount = s.account;
    state.recipientList = s.recipientList;
    state.transferFields = s.transferFields;
    state.transferCashPickupFields = s.cashPickupFields;
    state.recipientFields = s.recipientFields;
    if (s.senderAccount) state.senderAccount = card("CARD-1");
    config->setAccountFunding(s.accountFunding);
    state.lastStep = row.last;

    // Evaluated on a fresh state per row, so no row sees another's leftovers.
    const StateStep next = state.nextStep();
    EXPECT_EQ(next, row.expected);
    if (row.expected == StateStep::recipientList(false) || row.expected == StateStep::senderAccountList(false)) {
      EXPECT_EQ(next.payloadFlag(), row.flag);
    }
    // The only row expecting missing comes from startTransfer with a required FIRST_NAME the
    // recipient lacks. The step carries that set, and the state keeps the same single set in
    // missingFields.
    if (row.expected == StateStep::missing({})) {
      ASSERT_EQ(next.payloadFieldSets().size(), 1u);
      EXPECT_EQ(fieldIds(next.payloadFieldSets()[0]), std::vector<std::string>{"FIRST_NAME"});
      ASSERT_TRUE(state.missingFields);
      EXPECT_EQ(state.missingFields->size(), 1u);
    }
  }
}

// When the chain reaches the recipient check, it recomputes missingFields, replacing the stale
// "OLD" list. Here the recipient carries FIRST_NAME, so the result is an empty list and the chain
// goes on to bank for lack of an account.
TEST(TivaroFlowStateNextStep, TheChoiceChainRewritesMissingFields) {
  testing::ConfigurationScope config;
  TivaroFlowState state;
  state.missingFields = std::vector{requiredSet("OLD")};
  state.lastStep = StateStep::startTransfer();
  state.method = methodOf("BANK_ACCOUNT");
  state.usedCorridor = corridorTo("MEX");
  state.recipient = recipientWith(std::vector<const char*>{"FIRST_NAME"});
  state.recipientFields = std::vector{setOf("RECIPIENT", std::vector{field("FIRST_NAME", true)})};
  EXPECT_EQ(state.nextStep(), StateStep::bank());
  ASSERT_TRUE(state.missingFields);
  EXPECT_TRUE(state.missingFields->empty());

  // Without recipient field sets the computation still runs, over an empty list.
  state.missingFields = std::vector{requiredSet("OLD")};
  state.recipientFields.reset();
  EXPECT_EQ(state.nextStep(), StateStep::bank());
  ASSERT_TRUE(state.missingFields);
  EXPECT_TRUE(state.missingFields->empty());

  // Rules that stop before the computation leave it alone.
  state.missingFields = std::vector{requiredSet("OLD")};
  // Without a recipient the chain stops at rule 2 (recipient) before the computation, so "OLD"
  // survives.
  state.recipient.reset();
  EXPECT_EQ(state.nextStep(), StateStep::recipient());
  ASSERT_TRUE(state.missingFields);
  EXPECT_EQ(state.missingFields->size(), 1u);
}

// ---- missing fields ----

TEST(TivaroFlowStateMissingFields, KeepsDisplayedFieldsTheRecipientLacks) {
  struct Case {
    const char* name;
    std::optional<RecipientData> recipient;
    std::vector<FieldSets> sets;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;  // set id, field ids
  };
  const std::string payerUrl = "https://api.example/payers?city={ADDRESS_CITY}";
  const Case cases[] = {
      {"a required field the recipient carries is not missing",
       recipientWith(std::vector<const char*>{"FIRST_NAME"}),
       {setOf("R", std::vector{field("FIRST_NAME", true), field("LAST_NAME", true)})},
       {{"R", {"LAST_NAME"}}}},
      {"an optional field another field depends on is missing",
       recipientWith(std::vector<const char*>{"FIRST_NAME"}),
       {setOf("R", std::vector{field("ADDRESS_CITY", false, "HIDE_AND_OPTIONAL"),
                               field("PAYER", false, "HIDE_AND_OPTIONAL", payerUrl)})},
       {{"R", {"ADDRESS_CITY"}}}},
      {"shown optional fields count, hidden optional ones do not",
       recipientWith(),
       {setOf("R", std::vector{field("NICKNAME", false, "SHOW_AND_OPTIONAL"), field("EMAIL", false, "HIDE_AND_OPTIONAL"),
                               field("PHONE_NUMBER", false)})},
       {{"R", {"NICKNAME"}}}},
      {"a recipient without a field list lacks nothing", recipientWith(std::nullopt),
       {setOf("R", std::vector{field("FIRST_NAME", true)})}, {}},
      {"no recipient lacks nothing", std::nullopt, {setOf("R", std::vector{field("FIRST_NAME", true)})}, {}},
      {"sets without or with empty field lists are dropped; order kept", recipientWith(),
       {setOf("A", std::nullopt), setOf("B", std::vector<RecipientFields>{}), setOf("C", std::vector{field("Z", true)}),
        setOf("D", std::vector{field("FIRST_NAME", false)}), setOf("E", std::vector{field("Y", true), field("X", true)})},
       {{"C", {"Z"}}, {"E", {"Y", "X"}}}},
      {"nothing given", recipientWith(), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TivaroFlowState state;
    // A separate copy, so the input can be compared after the call.
    const std::vector<FieldSets> given = c.sets;
    const bool anyMissing = state.computeMissingFields(c.recipient, given);
    ASSERT_TRUE(state.missingFields.has_value());  // an empty list, never absent
    std::vector<std::pair<std::string, std::vector<std::string>>> got;
    for (const auto& set : *state.missingFields) got.emplace_back(set.fieldSetId, fieldIds(set));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(anyMissing, !c.expected.empty());
    EXPECT_TRUE(sameSets(given, c.sets));
  }
}

// The dependency flag is recomputed, not copied. ADDRESS_CITY is true because PAYER's
// optionsSource names it. FIRST_NAME is false despite arriving true, and PAYER is false. All three
// are kept, as a dependency and two required fields.
TEST(TivaroFlowStateMissingFields, ResultCarriesTheRecomputedDependencyFlag) {
  TivaroFlowState state;
  auto city = field("ADDRESS_CITY", false, "HIDE_AND_OPTIONAL");
  auto name = field("FIRST_NAME", true);
  name.isDependency = true;  // sent by the platform, recomputed to false
  const std::vector<FieldSets> given{setOf("R", std::vector{
      city, name, field("PAYER", true, std::nullopt, "https://api.example/p?c={ADDRESS_CITY}")})};
  ASSERT_TRUE(state.computeMissingFields(recipientWith(), given));
  const auto& fields = *(*state.missingFields)[0].fields;
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].isDependency, true);
  EXPECT_EQ(fields[1].isDependency, false);
  EXPECT_EQ(fields[2].isDependency, false);
  EXPECT_EQ((*given[0].fields)[0].isDependency, std::nullopt);  // the input is untouched
}

// True only for a present set with at least one required field, whatever its visibility. Each test
// reads only its own member, so the other stays false.
TEST(TivaroFlowState, RequiredFieldTests) {
  struct Case {
    const char* name;
    std::optional<FieldSets> set;
    bool expected;
  };
  const Case cases[] = {
      {"absent", std::nullopt, false},
      {"no field list", setOf("S", std::nullopt), false},
      {"empty field list", setOf("S", std::vector<RecipientFields>{}), false},
      {"only optional fields", setOf("S", std::vector{field("A", false, "SHOW_AND_OPTIONAL"), field("B", false)}), false},
      // Counted on the set as given, not on its displayed subset.
      {"one required field", setOf("S", std::vector{field("A", false), field("B", true, "HIDE_AND_REQUIRED")}), true},
  };
  for (const Case& c : cases) {
    TivaroFlowState state;
    state.transferFields = c.set;
    EXPECT_EQ(state.hasRequiredTransferFields(), c.expected) << c.name;
    EXPECT_FALSE(state.hasRequiredCashPickupFields()) << c.name;
    state.transferFields.reset();
    state.transferCashPickupFields = c.set;
    EXPECT_EQ(state.hasRequiredCashPickupFields(), c.expected) << c.name;
    EXPECT_FALSE(state.hasRequiredTransferFields()) << c.name;
  }
}

// ---- setting and clearing ----

// Fills every field with a value that differs from its initial one.
void fillEverything(TivaroFlowState& s) {
  s.missingFields = std::vector{requiredSet("MISSING")};
  s.lastStep = StateStep::review();
  s.recipientList = std::vector{recipientWith()};
  s.isAFTFlow = true;
  s.recipient = recipientWith();
  s.recipientAccount = readyFor("BANK_ACCOUNT");
  s.senderAccount = card("CARD-1");
  s.transferFields = requiredSet("TRANSFER_FIELDS");
  s.filledTransferFields = std::vector<std::shared_ptr<AnyValue>>{testing::noteFormValue()};
  s.transferCashPickupFields = requiredSet("CASH_PICKUP_FIELDS");
  s.cashPickupFields = std::vector{cashChoice("PAYER")};
  s.recipientFields = std::vector{requiredSet("RECIPIENT")};
  s.transfer = std::make_shared<Transfer>();
  s.quote = quoteFrom("USD", "BANK_ACCOUNT");
  s.method = methodOf("BANK_ACCOUNT");
  s.quoteBy = Quote::QuoteType::receiveAmount;
  s.usedCorridor = corridorTo("MEX");
  s.isNewSenderFlow = true;
  s.walletProvider = option("W", "Wallet");
  s.isOpenFromTransferList = true;
}

// Per field: still holds what fillEverything put there.
std::map<std::string, bool> stillFilled(const TivaroFlowState& s) {
  // Keyed by member name, so a mismatch names the member. quoteBy counts as filled only while it
  // is receiveAmount.
  return {
      {"missingFields", s.missingFields.has_value()},
      {"lastStep", s.lastStep == StateStep::review()},
      {"recipientList", s.recipientList.has_value()},
      {"isAFTFlow", s.isAFTFlow},
      {"recipient", s.recipient.has_value()},
      {"recipientAccount", s.recipientAccount.has_value()},
      {"senderAccount", s.senderAccount.has_value()},
      {"transferFields", s.transferFields.has_value()},
      {"filledTransferFields", s.filledTransferFields.has_value()},
      {"transferCashPickupFields", s.transferCashPickupFields.has_value()},
      {"cashPickupFields", s.cashPickupFields.has_value()},
      {"recipientFields", s.recipientFields.has_value()},
      {"transfer", s.transfer != nullptr},
      {"quote", s.quote.has_value()},
      {"method", s.method.has_value()},
      {"quoteBy", s.quoteBy == Quote::QuoteType::receiveAmount},
      {"usedCorridor", s.usedCorridor.has_value()},
      {"isNewSenderFlow", s.isNewSenderFlow},
      {"walletProvider", s.walletProvider.has_value()},
      {"isOpenFromTransferList", s.isOpenFromTransferList},
  };
}

// Starts from a full state and marks the named members cleared. The existence check reports a
// misspelled name instead of silently adding a key.
std::map<std::string, bool> allFilledExcept(std::initializer_list<const char*> cleared) {
  TivaroFlowState full;
  fillEverything(full);
  auto expected = stillFilled(full);
  for (const char* name : cleared) {
    EXPECT_TRUE(expected.count(name)) << name;
    expected[name] = false;
  }
  return expected;
}

TEST(TivaroFlowState, ClearingOperationsFollowTheFieldTable) {
  struct Case {
    const char* name;
    std::function<void(TivaroFlowState&)> operation;
    std::map<std::string, bool> expected;
  };
  // clearTransferChoice clears the eight choice members and filledTransferFields. reset clears the
  // choice members and the recipient, accounts, cash-pickup choices, transfer, wallet and two
  // flags. It keeps missingFields, lastStep, recipientList, isAFTFlow and filledTransferFields.
  const Case cases[] = {
      {"clearTransferChoice", [](TivaroFlowState& s) { s.clearTransferChoice(); },
       allFilledExcept({"transferFields", "transferCashPickupFields", "recipientFields", "filledTransferFields", "quote",
                        "method", "usedCorridor", "quoteBy"})},
      {"reset", [](TivaroFlowState& s) { s.reset(); },
       allFilledExcept({"recipient", "recipientAccount", "senderAccount", "transferFields", "transferCashPickupFields",
                        "recipientFields", "cashPickupFields", "transfer", "quote", "method", "usedCorridor", "quoteBy",
                        "walletProvider", "isNewSenderFlow", "isOpenFromTransferList"})},
  };
  for (const Case& c : cases) {
    TivaroFlowState state;
    fillEverything(state);
    c.operation(state);
    EXPECT_EQ(stillFilled(state), c.expected) << c.name;
    // Cleared quoteBy means back to sendAmount.
    EXPECT_EQ(state.quoteBy, Quote::QuoteType::sendAmount) << c.name;
  }
}

// The arguments are method, quote, quoteBy, corridor, transfer fields, cash-pickup fields,
// recipient fields and wallet provider. Each absent value clears its member, and sendAmount counts
// as cleared for quoteBy. Members outside the eight keep their values.
TEST(TivaroFlowState, SetTransferChoiceStoresTheEightValuesAbsentOnesIncluded) {
  TivaroFlowState state;
  fillEverything(state);
  state.setTransferChoice(methodOf("CASH_PICKUP"), std::nullopt, Quote::QuoteType::sendAmount, std::nullopt,
                          std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(stillFilled(state), allFilledExcept({"quote", "usedCorridor", "transferFields", "transferCashPickupFields",
                                                 "recipientFields", "walletProvider", "quoteBy"}));
  ASSERT_TRUE(state.method);
  // The id follows from the method code: "CASH_PICKUP" gives cashPickup.
  EXPECT_EQ(state.method->id, TransferId::cashPickup);

  state.setTransferChoice(methodOf("MOBILE_WALLET"), quoteFrom("USD", "MOBILE_WALLET"),
                          Quote::QuoteType::receiveAmount, corridorTo("GTM"), requiredSet("TRANSFER_FIELDS"),
                          optionalSet("CASH_PICKUP_FIELDS"), std::vector{requiredSet("RECIPIENT")},
                          option("TIGO", "Tigo"));
  EXPECT_EQ(state.method->id, TransferId::mobileWallet);
  EXPECT_EQ(state.quote->transferMethod, "MOBILE_WALLET");
  EXPECT_EQ(state.quoteBy, Quote::QuoteType::receiveAmount);
  EXPECT_EQ(state.usedCorridor->destinationCountry.iso3Code, "GTM");
  EXPECT_EQ(state.transferFields->fieldSetId, "TRANSFER_FIELDS");
  EXPECT_EQ(state.transferCashPickupFields->fieldSetId, "CASH_PICKUP_FIELDS");
  EXPECT_EQ(state.recipientFields->at(0).fieldSetId, "RECIPIENT");
  EXPECT_EQ(state.walletProvider->id, "TIGO");
}

// An empty state gives an empty snapshot. Recipient fields are wrapped with no request id and an
// empty list. Taken from a full state, the snapshot keeps its values after reset, so it holds
// copies rather than references.
TEST(TivaroFlowState, DraftSnapshotCopiesTheTransferBeingPrepared) {
  TivaroFlowState state;
  FlowDraftSnapshot empty = state.draftSnapshot();
  EXPECT_FALSE(empty.recipient);
  EXPECT_FALSE(empty.recipientFields.requestId);
  EXPECT_TRUE(empty.recipientFields.fieldSets.empty());
  EXPECT_FALSE(empty.method);

  fillEverything(state);
  FlowDraftSnapshot draft = state.draftSnapshot();
  state.reset();  // the snapshot holds copies
  ASSERT_TRUE(draft.recipient);
  EXPECT_EQ(draft.recipient->recipientId, "R-1");
  EXPECT_EQ(draft.recipientAccount->recipientAccountId, "ACC-1");
  EXPECT_EQ(draft.transferFields->fieldSetId, "TRANSFER_FIELDS");
  EXPECT_EQ(draft.transferCashPickupFields->fieldSetId, "CASH_PICKUP_FIELDS");
  EXPECT_FALSE(draft.recipientFields.requestId);
  ASSERT_EQ(draft.recipientFields.fieldSets.size(), 1u);
  EXPECT_EQ(draft.recipientFields.fieldSets[0].fieldSetId, "RECIPIENT");
  // "BANK_ACCOUNT" maps to the bankTransfer id.
  EXPECT_EQ(draft.method->id, TransferId::bankTransfer);
  EXPECT_EQ(draft.quote->sourceCurrencyIso3Code, "USD");
  EXPECT_EQ(draft.usedCorridor->destinationCountry.iso3Code, "MEX");
  EXPECT_EQ(draft.walletProvider->id, "W");
}

}  // namespace
}  // namespace tivaro
