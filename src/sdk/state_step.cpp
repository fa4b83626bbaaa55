/*
 * Maps each step kind to one fixed case name, and builds the two kinds that carry a flag. Printing
 * and string conversion both read that single name table.
 */
#include "sdk/state_step.hpp"

#include <ostream>

namespace tivaro {

namespace {

// Indexed by the kind's underlying value, so the entries must follow the enum's order exactly.
constexpr std::array<std::string_view, StateStep::kindCount> kCaseNames = {
    "home",           "recipientList", "transferHistory", "pendintTransferList", "startTransfer",
    "senderAccountList", "senderAccount", "recipientProfile", "recipient",         "missing",
    "cash",           "bank",          "card",            "mobileWallet",        "visaBranding",
    "pany",           "additionalInfo", "review",         "transfer",            "transferDetails",
    "receipt",        "finish",        "undefined",
};
// Holds only while undefined stays the last kind, so that every kind indexes inside the table.
static_assert(static_cast<std::size_t>(StateStep::Kind::undefined) + 1 == StateStep::kindCount);

}  // namespace

StateStep StateStep::recipientList(bool whoAreYouSendingTo) {
  StateStep step(Kind::recipientList);
  step.flag_ = whoAreYouSendingTo;
  return step;
}

StateStep StateStep::senderAccountList(bool preview) {
  StateStep step(Kind::senderAccountList);
  step.flag_ = preview;
  return step;
}

// The cast kind is used directly as the array index.
std::string_view StateStep::caseName(Kind kind) { return kCaseNames[static_cast<std::size_t>(kind)]; }

std::string to_string(const StateStep& step) { return std::string(step.caseName()); }

std::ostream& operator<<(std::ostream& out, const StateStep& step) { return out << step.caseName(); }

}  // namespace tivaro
