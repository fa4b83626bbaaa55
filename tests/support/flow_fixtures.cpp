/*
 * Builds the flow state and values that tests of later transfer steps start from. The seeders
 * assign only the fields a step reads into a TivaroFlowState, and the value builders return
 * quotes, corridors, recipients and form fields with fixed ids. recordHostSubmissions swaps the
 * container's transfer repository for one whose host callback stores each request with its
 * completion block, so a test can answer it later. The seeders overwrite what they set, so call
 * them before adjusting single fields.
 */
#include "support/flow_fixtures.hpp"

#include <utility>

#include "forms/form_factory.hpp"

namespace tivaro::testing {

void seedDeliveryFlow(TivaroFlowState& flow, const DeliveryChoice& choice) {
  Quote quote;
  quote.destinationCurrencyISO3Code = choice.currency;
  flow.quote = quote;
  Corridor corridor;
  // The country's first member stays empty; only its name and ISO3 code come from the choice.
  corridor.destinationCountry = Country{std::nullopt, choice.countryName, choice.country};
  flow.usedCorridor = corridor;
  RecipientData recipient;
  recipient.recipientId = choice.recipientId;
  recipient.fields = choice.recipientFields;
  flow.recipient = recipient;
  flow.method = TransferType(std::string_view(choice.method));
}

RecipientFields pickupDropdown(const std::string& id, std::optional<std::string> source,
                               std::optional<std::vector<OptionsSet>> options) {
  RecipientFields field;
  field.fieldId = id;
  field.name = id + " name";
  field.fieldType = "DROPDOWN";
  field.isRequired = true;
  if (source) field.optionsSource = kPickupOptionsHost + *source;
  field.options = std::move(options);
  return field;
}

void seedCashPickupFlow(TivaroFlowState& flow, std::vector<RecipientFields> fields) {
  flow.method = TransferType(std::string_view("CASH_PICKUP"));
  FieldSets set;
  set.fieldSetId = "CASH_PICKUP_FIELDS";
  set.fields = std::move(fields);
  flow.transferCashPickupFields = set;
}

DeliveryChoice philippineWalletChoice() {
  const AdditionalField phone{"PHONE_NUMBER", "PHONE_NUMBER", std::nullopt,
                              DynamicFieldValue::phoneNumber(PhoneNumber{"PHL", 63, "9171234567"}), std::nullopt};
  return {.countryName = "Philippines",
          .country = "PHL",
          .currency = "PHP",
          .method = "MOBILE_WALLET",
          .recipientFields = std::vector<AdditionalField>{phone}};
}

Currency usDollars() { return {"US dollar", "USD", "$", 2}; }
Currency mexicanPesos() { return {"Mexican peso", "MXN", "$", 2}; }

Quote mexicoQuote(std::string method, double send, double receive) {
  Quote q;
  q.sourceCurrencyIso3Code = "USD";
  q.destinationCountryISO3Code = "MEX";
  q.destinationCurrencyISO3Code = "MXN";
  q.sendAmount = {send, usDollars()};
  q.receiveAmount = {receive, mexicanPesos()};
  // The total is the send amount plus the same 299-cent fee as the adjustment below. With the
  // defaults, 10000 + 299 = 10299 dollar cents.
  q.totalCost = {send + 299, usDollars()};
  q.rate = 17;
  q.adjustments = {Adjustment{"Fee", {299, usDollars()}}};
  q.transferMethod = std::move(method);
  return q;
}

Corridor mexicoCorridor(std::string method) {
  return Corridor{std::nullopt, Country{std::nullopt, "Mexico", "MEX"}, {usDollars()}, {mexicanPesos()},
                  std::move(method)};
}

RecipientData reviewRecipient() {
  RecipientData recipient;
  recipient.recipientId = "R-1";
  recipient.firstName = "Ana";
  return recipient;
}

RecipientAccount reviewAccount() {
  RecipientAccount account;
  account.recipientAccountId = "A-1";
  account.transferMethod = "BANK_ACCOUNT";
  return account;
}

SenderAccount reviewCard() {
  SenderAccount card;
  card.accountId = "CARD-1";
  return card;
}

void seedReviewFlow(TivaroFlowState& flow) {
  flow.recipient = reviewRecipient();
  flow.recipientAccount = reviewAccount();
  // Called with its default, the quote's method is BANK_ACCOUNT, which matches reviewAccount's
  // transfer method.
  flow.quote = mexicoQuote();
  flow.usedCorridor = mexicoCorridor();
  flow.senderAccount = reviewCard();
}

void recordHostSubmissions(Container& container, std::vector<HostSubmission>& into) {
  container
      .registerService<TransferRepositoryProtocol>([&into](Resolver& r) {
        return std::make_shared<TransferRepository>(
            r.resolve<Requestable>(), [&into](std::shared_ptr<Tivaro::TransferRequest> request, auto done) {
              // The stored `done` block is how the test later completes the transfer, as the host
              // would.
              into.push_back({std::move(request), std::move(done)});
            });
      })
      .inObjectScope(ObjectScope::container);
}

std::shared_ptr<AnyValue> noteFormValue() {
  RecipientFields field;
  field.fieldId = "NOTE";
  field.fieldType = "TEXT";
  std::vector<std::shared_ptr<AnyValue>> form;
  // Index 0 into an empty vector; front() relies on this call having appended the field's value.
  Misc::appendFormValue(0, field, std::nullopt, form, std::nullopt);
  return form.front();
}

}  // namespace tivaro::testing
