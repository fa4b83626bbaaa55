/*
 * Maps each reported operation to the fixed label sent as the record's "operation" field and used
 * as the analytics event name. The labels look like an HTTP method and path, but they are
 * reporting names only. The lifecycle entries (start, the three close reasons, start of
 * authentication and system error) are plain phrases.
 */
#include "core/logger.hpp"

namespace tivaro {

std::string_view wireName(EventOperation operation) {
  // The switch has one case for each of the enum's 33 entries and no default. An entry added
  // without a case here falls through to the empty fallback below, and compilers that warn on
  // unhandled enum cases will flag it.
  switch (operation) {
    case EventOperation::getTransfers: return "GET /transfers";
    case EventOperation::getTransferFields: return "GET /transfer-fields";
    case EventOperation::postTransfers: return "POST /transfers";
    case EventOperation::getTransfersStatus: return "GET /transfers/status";
    case EventOperation::deleteTransfers: return "DELETE /transfers";
    case EventOperation::getCorridors: return "GET /corridors";
    case EventOperation::getAcceptPolicies: return "GET /accept-policies";
    case EventOperation::postAcceptPolicies: return "POST /accept-policies";
    case EventOperation::getRecipientsWithAccounts: return "GET /recipients-with-accounts";
    case EventOperation::getRecipientFields: return "GET /recipient-fields";
    case EventOperation::postRecipients: return "POST /recipients";
    case EventOperation::putRecipients: return "PUT /recipients";
    case EventOperation::deleteRecipients: return "DELETE /recipients";
    case EventOperation::getCountries: return "GET /countries";
    case EventOperation::getQuote: return "GET /quote";
    case EventOperation::getSendersAuthenticated: return "GET /senders/authenticated";
    case EventOperation::postAccounts: return "POST /accounts";
    case EventOperation::getAccountHoldersAccounts: return "GET /accountHolders/accounts";
    case EventOperation::postRecipientsAccount: return "POST /recipients/account";
    case EventOperation::putRecipientsAccount: return "PUT /recipients/account";
    case EventOperation::getRecipientAccountFields: return "GET /recipient-account-fields";
    case EventOperation::deleteRecipientsAccount: return "DELETE /recipients/account";
    case EventOperation::deleteSenderAccount: return "DELETE /sender/account";
    case EventOperation::getDynamic: return "GET /dynamic";
    case EventOperation::postCardOnboardingSessions: return "POST /card-onboarding-sessions";
    case EventOperation::getCardOnboardingSessions: return "GET /card-onboarding-sessions";
    case EventOperation::getSendersVerificationLink: return "GET /senders/verification/link";
    case EventOperation::startSDK: return "Start SDK";
    case EventOperation::sdkCloseInternal: return "SDK Close - Internal";
    case EventOperation::sdkCloseExternal: return "SDK Close - External";
    case EventOperation::sdkCloseInactivity: return "SDK Close - Inactivity";
    case EventOperation::startAuth: return "Start Auth";
    case EventOperation::systemError: return "System Error";
  }
  // Reached only for a value outside the enumerators, such as an integer cast into the enum; the
  // record then carries an empty operation name.
  return "";
}

}  // namespace tivaro
