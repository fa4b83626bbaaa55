#pragma once
// The sections of the transfer review screen, as builders over its state: the you-pay and
// recipient-gets cards with their fee and exchange-rate notices, and the details group (the
// recipient card, the delivery card of the flow's method and the funding card's payment details).
// They keep no state, take no input besides the notice links and are rebuilt on every render.
//
//   TransferReviewSections sections{state, flowState, tracker};
//   sections.interactor = interactor;   // converts the transfer form values for their rows
//   VStack({sections.youPayCard(), sections.recipientGetsCard(), sections.detailsSection()})
//
// Identifiers: "youPayCard", "recipientGetsCard", "exchangeRateRow", "youPayFlag",
// "recipientGetsFlag", "recipientDetailsCard", "deliveryDetailsCard" (holding one of
// "cashPickupDetails", "bankAccountDetails", "pushToCardDetails", "mobileWalletDetails"),
// "paymentDetailsCard".
#include <memory>
#include <string>
#include <vector>

#include "features/review/transfer_review_interactor.hpp"
#include "features/review/transfer_review_view_model.hpp"
#include "flow/tivaro_flow_state.hpp"
#include "model/label_value_pair.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

class TrackerManager;

struct TransferReviewSections {
  // Without a tracker the notices use the process-wide one.
  TransferReviewSections(std::shared_ptr<TransferReviewViewState> viewState,
                         std::shared_ptr<TivaroFlowState> appFlowState,
                         std::shared_ptr<TrackerManager> tracker = nullptr);

  // What the sender pays: amount, fee (with its notice) and total with the United States flag.
  platform::Node youPayCard() const;
  // What arrives: amount, exchange rate (with its notice; no row for a "USD" receive currency)
  // and the receive amount with the destination's flag.
  platform::Node recipientGetsCard() const;
  // The payment title and one row per pair of `paymentDetailPairs`.
  platform::Node paymentDetailsView(const SenderAccount& account) const;
  // The card holder's name and the card number as "* " and its last four, after the brand when
  // the account has one ("VISA * 1234").
  static std::vector<LabelValuePair> paymentDetailPairs(const SenderAccount& account);

  // The recipient card, the delivery card (only for a flow quote of one of the four methods) and
  // the payment card (only with a sender account).
  platform::Node detailsSection() const;
  platform::Node recipientDetailsView() const;
  platform::Node cashPickupDetailsView() const;
  platform::Node bankAccountDetailsView() const;
  platform::Node pushToCardDetailsView() const;
  platform::Node mobileWalletDetailsView() const;
  // The additional transfer information rows, through the interactor's conversion.
  platform::Node transferFieldRows() const;

  std::shared_ptr<TransferReviewViewState> viewState;
  std::shared_ptr<TivaroFlowState> appFlowState;
  // None until the screen is wired; without one there are no transfer rows.
  std::shared_ptr<TransferReviewBusinessLogic> interactor;
  std::shared_ptr<TrackerManager> tracker;
};

// The rows of the sections as captions and values, in the order shown.
// Recipient: the entries whose `skip` is false, values trimmed of blanks and tabs (not of line
// breaks).
std::vector<LabelValuePair> recipientDetailPairs(const std::vector<RecipientKeyValues>& fieldsValue);
// Bank: every field but "BANK", by id; captioned by the field's name, else its id with blanks
// for "_".
std::vector<LabelValuePair> bankAccountDetailPairs(const RecipientAccount& account);
// Card: brand, holder and number (by id), captioned by `AdditionalField::label`.
std::vector<LabelValuePair> pushToCardDetailPairs(const RecipientAccount& account);
// Transfer fields: those whose value as text is not empty, showing their display value (none
// for a text entry).
std::vector<LabelValuePair> transferFieldPairs(const std::vector<AdditionalField>& fields);

}  // namespace tivaro
