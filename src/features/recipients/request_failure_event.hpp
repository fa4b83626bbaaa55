#pragma once
// A failed request as the recipient screens report it: the failure's generic description as the
// details (never the platform's message) and its request id, the empty text when it has none.
#include "core/logger.hpp"
#include "services/analytics.hpp"
#include "services/api_error.hpp"

namespace tivaro {

void logRequestFailure(Analytics& analytics, EventOperation operation, const APIFailure& failure);

}  // namespace tivaro
