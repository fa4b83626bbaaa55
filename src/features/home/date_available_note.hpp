#pragma once
// The footnote that the "¹" of the date-available row points to, shared by the transfer details
// and the receipt: the mark and the sentence with the quote's delivery time (empty text without
// a transfer, a quote or a known delivery time), as two small texts aligned to the top. Main
// thread (localisation).
#include "model/transfer.hpp"
#include "platform/ui/node.hpp"

namespace tivaro {

platform::Node DateAvailableNote(const Transfer* transfer);

}  // namespace tivaro
