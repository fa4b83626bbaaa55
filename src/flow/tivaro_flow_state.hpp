#pragma once
// The transfer being put together across screens, and the rules that pick the next screen.
// One instance per launch, shared by every screen; main thread only. No field is published:
// views read what they need when they are built, and the screens write the fields directly.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/tivaro_configuration.hpp"
#include "flow/state_step.hpp"
#include "forms/any_value.hpp"
#include "model/cash_pickup_fields.hpp"
#include "model/corridor.hpp"
#include "model/field_sets.hpp"
#include "model/get_recipient_fields.hpp"
#include "model/options_set.hpp"
#include "model/quote.hpp"
#include "model/recipient_account.hpp"
#include "model/recipient_data.hpp"
#include "model/sender_account.hpp"
#include "model/transfer.hpp"
#include "model/transfer_type.hpp"

namespace tivaro {

// A copy of the transfer being prepared, for screens that must not hold on to the flow state's
// own values.
struct FlowDraftSnapshot {
  std::optional<RecipientData> recipient;
  std::optional<RecipientAccount> recipientAccount;
  std::optional<FieldSets> transferFields;
  std::optional<FieldSets> transferCashPickupFields;
  GetRecipientFields recipientFields;  // no request id; the flow state's recipient field sets
  std::optional<TransferType> method;
  std::optional<Quote> quote;
  std::optional<Corridor> usedCorridor;
  std::optional<OptionsSet> walletProvider;
};

class TivaroFlowState {
 public:
  // The rules read the account-funding flag of `configuration`, which must outlive this object.
  explicit TivaroFlowState(const TivaroConfiguration& configuration = TivaroConfiguration::shared());
  TivaroFlowState(const TivaroFlowState&) = delete;
  TivaroFlowState& operator=(const TivaroFlowState&) = delete;

  // Field sets whose fields the chosen recipient still lacks (written by computeMissingFields).
  std::optional<std::vector<FieldSets>> missingFields;
  // The step last shown: the router keeps it equal to its top; the root screens record their own.
  StateStep lastStep;
  // The sender's recipients as last loaded.
  std::optional<std::vector<RecipientData>> recipientList;
  bool isAFTFlow = false;
  std::optional<RecipientData> recipient;
  std::optional<RecipientAccount> recipientAccount;
  // The chosen funding card.
  std::optional<SenderAccount> senderAccount;
  // The additional-transfer-information field set that came with the transfer choice.
  std::optional<FieldSets> transferFields;
  // The values entered on the additional-information form.
  std::optional<std::vector<std::shared_ptr<AnyValue>>> filledTransferFields;
  // The cash-pickup field set that came with the transfer choice.
  std::optional<FieldSets> transferCashPickupFields;
  // The choices made on the cash-pickup location screen.
  std::optional<std::vector<CashPickupFields>> cashPickupFields;
  // The recipient field schema for the chosen method and corridor.
  std::optional<std::vector<FieldSets>> recipientFields;
  // Only reset() touches it.
  std::shared_ptr<Transfer> transfer;
  std::optional<Quote> quote;
  std::optional<TransferType> method;
  Quote::QuoteType quoteBy = Quote::QuoteType::sendAmount;
  std::optional<Corridor> usedCorridor;
  // The sender had no recipient at the first load.
  bool isNewSenderFlow = false;
  std::optional<OptionsSet> walletProvider;
  // The transfer status screen was opened from a transfer list.
  bool isOpenFromTransferList = false;

  // Stores the quote the sender continued with and what came with it (absent values included).
  void setTransferChoice(TransferType method, std::optional<Quote> quote, Quote::QuoteType quoteBy,
                         std::optional<Corridor> usedCorridor, std::optional<FieldSets> transferFields,
                         std::optional<FieldSets> transferCashPickupFields,
                         std::optional<std::vector<FieldSets>> recipientFields, std::optional<OptionsSet> walletProvider);
  // Forgets the transfer choice and the filled transfer fields; the wallet provider stays.
  void clearTransferChoice();
  // Clears the flow for a new transfer. The loaded recipient list, the AFT flag, the filled
  // transfer fields, the missing fields and lastStep stay.
  void reset();

  // The step after lastStep (payloads play no part). May rewrite missingFields.
  StateStep nextStep();
  // After the transfer choice (and after the recipient list or profile once a method is chosen).
  StateStep stepAfterTransferChoice(bool hasRecipients);
  // After the create/edit recipient and missing-information screens.
  StateStep stepAfterRecipient() const;

  // The field set is present, has a field list and one of its fields is required.
  bool hasRequiredTransferFields() const;
  bool hasRequiredCashPickupFields() const;

  // Reduces each set to its displayed fields, keeps the fields the recipient's additional fields
  // do not carry (none at all when the recipient or its field list is absent), drops empty sets,
  // and stores the result in missingFields (never absent afterwards). True when something is
  // missing. The given sets are not changed.
  bool computeMissingFields(const std::optional<RecipientData>& recipient, const std::vector<FieldSets>& fieldSets);

  FlowDraftSnapshot draftSnapshot() const;

  // The recipient account is saved (non-empty id) for this method and the chosen corridor's
  // destination country: the account steps reuse it only then.
  bool recipientAccountIsReady(TransferType::TransferId id) const;

 private:
  bool methodIs(TransferType::TransferId id) const;
  // After a delivery-account screen or the pay-anywhere notice.
  StateStep stepAfterDeliveryAccount() const;

  const TivaroConfiguration* configuration_;
};

constexpr std::string_view injectionName(const TivaroFlowState*) { return "TivaroFlowState"; }

}  // namespace tivaro
