/*
 * Writes the cancel request body: the reason and the sender id.
 */
#include "model/cancel_transfer_request.hpp"

namespace tivaro {

void CancelTransferRequest::encode(platform::JsonWriter& writer) const {
  writer.put("cancellationReason", cancellationReason);
  writer.put("senderId", senderId);
}

}  // namespace tivaro
