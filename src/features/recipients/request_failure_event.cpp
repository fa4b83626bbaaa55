/*
 * Sends a failed operation to analytics with the failure's description and its request id.
 */
#include "features/recipients/request_failure_event.hpp"

namespace tivaro {

void logRequestFailure(Analytics& analytics, EventOperation operation, const APIFailure& failure) {
  analytics.logEvent(operation, EventOutcome::failure(failure.localizedDescription()),
                     failure.request.value_or(std::string()));
}

}  // namespace tivaro
