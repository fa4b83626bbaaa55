/*
 * Builds StateStep values and carries them to and from JSON as an object with exactly one
 * case-name key whose value is a payload object holding "_0" and, for transferDetails, "_1". Case
 * names come from one table indexed by Kind, which both encoding and decoding use. Factories set
 * only the payload member their case needs, and the rest stay default.
 */
#include "flow/state_step.hpp"

#include <optional>
#include <ostream>
#include <utility>

namespace tivaro {

namespace {

// Indexed by Kind's underlying value, so the order must follow the Kind enum; these strings are
// the JSON keys, so renaming one changes what encoded steps decode to.
constexpr std::array<std::string_view, StateStep::kindCount> kCaseNames = {
    "home",           "recipientList", "transferHistory", "pendintTransferList", "startTransfer",
    "senderAccountList", "senderAccount", "recipientProfile", "recipient",         "missing",
    "cash",           "bank",          "card",            "mobileWallet",        "visaBranding",
    "pany",           "additionalInfo", "review",         "transfer",            "transferDetails",
    "receipt",        "finish",        "undefined",
};
// Catches a table whose length differs from the number of kinds, but not two entries in the wrong
// order.
static_assert(static_cast<std::size_t>(StateStep::Kind::undefined) + 1 == StateStep::kindCount);

constexpr std::string_view kInvalidKeyCount = "Invalid number of keys found, expected one.";

// The object under the case key: "_0" and "_1" hold the payload.
struct PayloadObject {
  // Borrowed from the step being encoded; a PayloadObject is only built inside StateStep::encode
  // and does not outlive it.
  const StateStep& step;

  // Kinds not listed here, such as home or undefined, write an empty payload object.
  void encode(platform::JsonWriter& writer) const {
    using K = StateStep::Kind;
    switch (step.kind()) {
      case K::recipientList:
      case K::senderAccountList: writer.put("_0", step.payloadFlag()); break;
      case K::missing: writer.put("_0", step.payloadFieldSets()); break;
      case K::transferHistory:
      case K::pendintTransferList: writer.put("_0", step.payloadTransfers()); break;
      case K::visaBranding:
      case K::transfer:
      case K::receipt: putTransfer(writer); break;
      case K::transferDetails:
        putTransfer(writer);
        writer.put("_1", step.payloadSenderAccount());  // left out when absent
        break;
      default: break;
    }
  }

  // A null transfer records a failure on the writer and writes no "_0".
  void putTransfer(platform::JsonWriter& writer) const {
    if (!step.payloadTransfer()) {
      writer.fail(platform::JsonErrorKind::invalidValue, "Null record.");
      return;
    }
    writer.put("_0", step.payloadTransfer());
  }
};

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

StateStep StateStep::missing(std::vector<FieldSets> fieldSets) {
  StateStep step(Kind::missing);
  step.fieldSets_ = std::move(fieldSets);
  return step;
}

StateStep StateStep::transferHistory(std::vector<std::shared_ptr<Transfer>> transfers) {
  StateStep step(Kind::transferHistory);
  step.transfers_ = std::move(transfers);
  return step;
}

StateStep StateStep::pendintTransferList(std::vector<std::shared_ptr<Transfer>> transfers) {
  StateStep step(Kind::pendintTransferList);
  step.transfers_ = std::move(transfers);
  return step;
}

StateStep StateStep::visaBranding(std::shared_ptr<Transfer> transfer) {
  StateStep step(Kind::visaBranding);
  step.transfer_ = std::move(transfer);
  return step;
}

StateStep StateStep::transfer(std::shared_ptr<Transfer> transfer) {
  StateStep step(Kind::transfer);
  step.transfer_ = std::move(transfer);
  return step;
}

// With no sender account the encoded payload has only "_0".
StateStep StateStep::transferDetails(std::shared_ptr<Transfer> transfer, std::optional<SenderAccount> senderAccount) {
  StateStep step(Kind::transferDetails);
  step.transfer_ = std::move(transfer);
  step.senderAccount_ = std::move(senderAccount);
  return step;
}

StateStep StateStep::receipt(std::shared_ptr<Transfer> transfer) {
  StateStep step(Kind::receipt);
  step.transfer_ = std::move(transfer);
  return step;
}

std::string_view StateStep::caseName(Kind kind) { return kCaseNames[static_cast<std::size_t>(kind)]; }

// Succeeds only for an object with exactly one case-name key; other keys are not counted. Example:
// {"transfer":{…},"receipt":{…}} counts 2 and fails with kInvalidKeyCount, and {} counts 0 and
// fails the same way.
platform::JsonResult<StateStep> StateStep::decode(const platform::JsonReader& reader) {
  if (!reader.isObject()) {
    reader.fail(platform::json_detail::typeMismatch(reader.path(), {}, "Object", reader.json()));
    return reader.finish(StateStep());
  }
  // Holds the last match; it is only used when count is 1.
  std::optional<Kind> found;
  std::size_t count = 0;
  for (std::size_t i = 0; i < kindCount; ++i) {
    if (reader.contains(kCaseNames[i])) {
      found = static_cast<Kind>(i);
      ++count;
    }
  }
  if (count != 1) {
    reader.fail(platform::JsonErrorKind::typeMismatch, std::string(kInvalidKeyCount));
    return reader.finish(StateStep());
  }

  const std::string_view name = caseName(*found);
  const platform::JsonReader payload = reader.child(name);
  // Payload-less cases still need an object, so {"home":{}} decodes and {"home":true} fails.
  if (!payload.isObject()) {
    reader.fail(platform::json_detail::typeMismatch(payload.path(), name, "Object", payload.json()));
    return reader.finish(StateStep());
  }
  StateStep step(*found);
  switch (step.kind_) {
    case Kind::recipientList:
    case Kind::senderAccountList: step.flag_ = payload.required<bool>("_0"); break;
    case Kind::missing: step.fieldSets_ = payload.required<std::vector<FieldSets>>("_0"); break;
    case Kind::transferHistory:
    case Kind::pendintTransferList:
      step.transfers_ = payload.required<std::vector<std::shared_ptr<Transfer>>>("_0");
      break;
    case Kind::visaBranding:
    case Kind::transfer:
    case Kind::receipt: step.transfer_ = payload.required<std::shared_ptr<Transfer>>("_0"); break;
    case Kind::transferDetails:
      step.transfer_ = payload.required<std::shared_ptr<Transfer>>("_0");
      step.senderAccount_ = payload.optional<SenderAccount>("_1");
      break;
    default: break;  // the content of a payload-less case is ignored
  }
  return reader.finish(std::move(step));
}

void StateStep::encode(platform::JsonWriter& writer) const { writer.put(caseName(), PayloadObject{*this}); }

// Only the case name is written; the payload is left out.
std::string to_string(const StateStep& step) { return std::string(step.caseName()); }

std::ostream& operator<<(std::ostream& out, const StateStep& step) { return out << step.caseName(); }

}  // namespace tivaro
