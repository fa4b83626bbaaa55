/*
 * Holds the transfer being put together and picks the next screen from lastStep and the fields
 * already filled. nextStep dispatches on the case of lastStep to three helpers, which test
 * corridor, recipient, missing fields, delivery account, funding and additional information in a
 * fixed order. Among the rules, only computeMissingFields writes state, so stepAfterTransferChoice
 * can rewrite missingFields.
 */
#include "flow/tivaro_flow_state.hpp"

#include <algorithm>
#include <utility>

namespace tivaro {

namespace {

using TransferId = TransferType::TransferId;

// An absent set, or one without a field list, counts as having no required field, so the caller
// skips the additional-information or cash screen.
bool hasRequiredField(const std::optional<FieldSets>& set) {
  if (!set || !set->fields) return false;
  return std::any_of(set->fields->begin(), set->fields->end(), [](const RecipientFields& f) { return f.isRequired; });
}

}  // namespace

TivaroFlowState::TivaroFlowState(const TivaroConfiguration& configuration) : configuration_(&configuration) {}

void TivaroFlowState::setTransferChoice(TransferType method, std::optional<Quote> quote, Quote::QuoteType quoteBy,
                                        std::optional<Corridor> usedCorridor, std::optional<FieldSets> transferFields,
                                        std::optional<FieldSets> transferCashPickupFields,
                                        std::optional<std::vector<FieldSets>> recipientFields,
                                        std::optional<OptionsSet> walletProvider) {
  // Every argument overwrites its field, an absent one included; the recipient, its account and
  // the filled fields are left alone.
  this->method = std::move(method);
  this->quote = std::move(quote);
  this->quoteBy = quoteBy;
  this->usedCorridor = std::move(usedCorridor);
  this->transferFields = std::move(transferFields);
  this->transferCashPickupFields = std::move(transferCashPickupFields);
  this->recipientFields = std::move(recipientFields);
  this->walletProvider = std::move(walletProvider);
}

void TivaroFlowState::clearTransferChoice() {
  // cashPickupFields, the recipient and its account are kept; quoteBy returns to its initial
  // sendAmount.
  transferFields.reset();
  transferCashPickupFields.reset();
  recipientFields.reset();
  filledTransferFields.reset();
  quote.reset();
  method.reset();
  usedCorridor.reset();
  quoteBy = Quote::QuoteType::sendAmount;
}

void TivaroFlowState::reset() {
  // Unlike clearTransferChoice, this keeps filledTransferFields but drops the wallet provider, the
  // cash-pickup choices and the recipient.
  recipient.reset();
  recipientAccount.reset();
  senderAccount.reset();
  transferFields.reset();
  transferCashPickupFields.reset();
  recipientFields.reset();
  cashPickupFields.reset();
  transfer.reset();
  quote.reset();
  method.reset();
  usedCorridor.reset();
  quoteBy = Quote::QuoteType::sendAmount;
  walletProvider.reset();
  isNewSenderFlow = false;
  isOpenFromTransferList = false;
}

StateStep TivaroFlowState::nextStep() {
  using K = StateStep::Kind;
  // Only the case of lastStep matters; a screen without its own rule yields undefined, which asks
  // for no navigation.
  switch (lastStep.kind()) {
    case K::recipientList:
      // A chosen recipient with cash pickup goes straight to the transfer-choice rules, and any
      // other method opens the profile first; without a recipient and with no method yet, the
      // transfer choice comes first.
      if (recipient) {
        if (methodIs(TransferId::cashPickup)) return stepAfterTransferChoice(recipientList && !recipientList->empty());
        return StateStep::recipientProfile();
      }
      if (!method) return StateStep::startTransfer();
      return stepAfterTransferChoice(false);
    case K::startTransfer: return stepAfterTransferChoice(recipientList && !recipientList->empty());
    case K::senderAccountList:
      if (!senderAccount) return StateStep::senderAccount();
      return hasRequiredTransferFields() ? StateStep::additionalInfo() : StateStep::review();
    case K::missing:
    case K::recipient: return stepAfterRecipient();
    case K::recipientProfile:
      if (method && recipient) return stepAfterTransferChoice(false);
      return StateStep::startTransfer();
    case K::cash:
    case K::bank:
    case K::card:
    case K::mobileWallet:
    case K::pany: return stepAfterDeliveryAccount();
    case K::home:
    case K::transferHistory:
    case K::pendintTransferList:
    case K::senderAccount:
    case K::visaBranding:
    case K::additionalInfo:
    case K::review:
    case K::transfer:
    case K::transferDetails:
    case K::receipt:
    case K::finish:
    case K::undefined: return StateStep::undefined();
  }
  // Reached only for a kind outside the enumerators, since the switch lists all 23 cases.
  return StateStep::undefined();
}

StateStep TivaroFlowState::stepAfterTransferChoice(bool hasRecipients) {
  // The checks run in this order: corridor, recipient, missing recipient fields, the method's
  // delivery account, then funding, pay-anywhere and additional information.
  if (!usedCorridor) return StateStep::startTransfer();
  if (!recipient) return hasRecipients ? StateStep::recipientList(true) : StateStep::recipient();
  // An absent schema is checked as no sets, so nothing is missing; a recipient without a field
  // list also yields nothing missing.
  if (computeMissingFields(recipient, recipientFields.value_or(std::vector<FieldSets>{}))) {
    return StateStep::missing(*missingFields);
  }
  if (method) {
    switch (method->id) {
      case TransferId::bankTransfer:
        // Example: a saved bank account whose method and destination country match skips the bank
        // screen; an account for another country reopens it.
        if (!recipientAccountIsReady(TransferId::bankTransfer)) return StateStep::bank();
        break;
      case TransferId::cashPickup:
        // Only the presence of the cash-pickup set counts, not whether a field is required, so
        // pay-anywhere below is reached only when that set is absent and account funding is off.
        if (transferCashPickupFields) return StateStep::cash();
        break;
      case TransferId::pushToCard:
        if (!recipientAccountIsReady(TransferId::pushToCard)) return StateStep::card();
        break;
      case TransferId::mobileWallet:
        if (!recipientAccountIsReady(TransferId::mobileWallet)) return StateStep::mobileWallet();
        break;
      case TransferId::undefined: break;
    }
  }
  // Account funding goes to the funding cards before the additional information.
  if (configuration_->accountFunding()) return StateStep::senderAccountList(false);
  if (methodIs(TransferId::cashPickup)) return StateStep::pany();
  return hasRequiredTransferFields() ? StateStep::additionalInfo() : StateStep::review();
}

StateStep TivaroFlowState::stepAfterRecipient() const {
  // Only presence is checked here: any bank account passes, whatever its method or country, unlike
  // recipientAccountIsReady.
  if (methodIs(TransferId::bankTransfer) && !recipientAccount) return StateStep::bank();
  if (methodIs(TransferId::pushToCard) && (!recipientAccount || !recipientAccount->recipientAccountId)) {
    return StateStep::card();
  }
  if (recipientAccount && recipientAccount->recipientAccountId && recipientAccount->recipientAccountId->empty()) {
    return StateStep::card();
  }
  if (hasRequiredCashPickupFields()) return StateStep::cash();
  // Every mobile-wallet transfer gets the wallet screen here, with no readiness check.
  if (methodIs(TransferId::mobileWallet)) return StateStep::mobileWallet();
  if (methodIs(TransferId::cashPickup)) return StateStep::pany();
  // Here the additional information comes before account funding; that screen goes on to review.
  if (hasRequiredTransferFields()) return StateStep::additionalInfo();
  if (configuration_->accountFunding()) return StateStep::senderAccountList(false);
  return StateStep::review();
}

StateStep TivaroFlowState::stepAfterDeliveryAccount() const {
  if (configuration_->accountFunding()) return StateStep::senderAccountList(false);
  return hasRequiredTransferFields() ? StateStep::additionalInfo() : StateStep::review();
}

bool TivaroFlowState::hasRequiredTransferFields() const { return hasRequiredField(transferFields); }

bool TivaroFlowState::hasRequiredCashPickupFields() const { return hasRequiredField(transferCashPickupFields); }

bool TivaroFlowState::computeMissingFields(const std::optional<RecipientData>& recipient,
                                           const std::vector<FieldSets>& fieldSets) {
  std::vector<FieldSets> missing;
  // Example: a set whose displayed fields have ids a, b and c, for a recipient carrying a and c,
  // is kept with field b alone; a set whose fields are all carried is dropped.
  for (const FieldSets& set : fieldSets) {
    FieldSets shown = set.displayedFieldSet();
    if (!shown.fields) continue;
    std::vector<RecipientFields> lacking;
    // Without a recipient or its field list, nothing is collected, so every set is dropped.
    if (recipient && recipient->fields) {
      const std::vector<AdditionalField>& known = *recipient->fields;
      for (RecipientFields& field : *shown.fields) {
        const bool covered = std::any_of(known.begin(), known.end(),
                                         [&](const AdditionalField& f) { return f.id == field.fieldId; });
        if (!covered) lacking.push_back(std::move(field));
      }
    }
    if (lacking.empty()) continue;
    shown.fields = std::move(lacking);
    missing.push_back(std::move(shown));
  }
  missingFields = std::move(missing);
  return !missingFields->empty();
}

FlowDraftSnapshot TivaroFlowState::draftSnapshot() const {
  GetRecipientFields fields;
  // An absent schema becomes an empty list, so the snapshot cannot tell absent from empty.
  fields.fieldSets = recipientFields.value_or(std::vector<FieldSets>{});
  return FlowDraftSnapshot{recipient, recipientAccount, transferFields, transferCashPickupFields, std::move(fields),
                           method,    quote,            usedCorridor,   walletProvider};
}

bool TivaroFlowState::methodIs(TransferId id) const { return method && method->id == id; }

bool TivaroFlowState::recipientAccountIsReady(TransferId id) const {
  // Without an account or a corridor, the account is never ready; the method is compared through
  // its raw value.
  if (!recipientAccount || !usedCorridor) return false;
  const RecipientAccount& account = *recipientAccount;
  return account.recipientAccountId && !account.recipientAccountId->empty() && account.transferMethod &&
         *account.transferMethod == rawValue(id) && account.dstCountryIso3Code &&
         *account.dstCountryIso3Code == usedCorridor->destinationCountry.iso3Code;
}

}  // namespace tivaro
