#pragma once
// One screen of the module's navigation: every entry of the router's stack, the step the flow
// state remembers and computes, and the step each view model asks for next. Nine cases carry the
// data their screen needs; the others read it from the flow state.
//
// Two steps are equal exactly when their cases are equal, whatever they carry (a recipient list
// for choosing equals one for browsing; two transfer steps for different transfers are equal),
// and a step hashes as its case name. Code that needs the payload reads it explicitly.
#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/field_sets.hpp"
#include "model/sender_account.hpp"
#include "model/transfer.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

class StateStep {
 public:
  // Declaration order; also the order of the case names and of the JSON keys.
  enum class Kind {
    home,
    recipientList,
    transferHistory,
    pendintTransferList,
    startTransfer,
    senderAccountList,
    senderAccount,
    recipientProfile,
    recipient,
    missing,
    cash,
    bank,
    card,
    mobileWallet,
    visaBranding,
    pany,
    additionalInfo,
    review,
    transfer,
    transferDetails,
    receipt,
    finish,
    undefined,
  };
  static constexpr std::size_t kindCount = 23;

  // `undefined`: no navigation asked for.
  StateStep() = default;

  static StateStep home() { return StateStep(Kind::home); }
  // whoAreYouSendingTo: the list is opened to choose the recipient of a transfer.
  static StateStep recipientList(bool whoAreYouSendingTo);
  static StateStep transferHistory(std::vector<std::shared_ptr<Transfer>> transfers);
  static StateStep pendintTransferList(std::vector<std::shared_ptr<Transfer>> transfers);
  static StateStep startTransfer() { return StateStep(Kind::startTransfer); }
  // preview: the list is opened for viewing only, not for choosing a funding card.
  static StateStep senderAccountList(bool preview);
  static StateStep senderAccount() { return StateStep(Kind::senderAccount); }
  static StateStep recipientProfile() { return StateStep(Kind::recipientProfile); }
  static StateStep recipient() { return StateStep(Kind::recipient); }
  // The field sets whose fields the recipient still lacks.
  static StateStep missing(std::vector<FieldSets> fieldSets);
  static StateStep cash() { return StateStep(Kind::cash); }
  static StateStep bank() { return StateStep(Kind::bank); }
  static StateStep card() { return StateStep(Kind::card); }
  static StateStep mobileWallet() { return StateStep(Kind::mobileWallet); }
  static StateStep visaBranding(std::shared_ptr<Transfer> transfer);
  static StateStep pany() { return StateStep(Kind::pany); }
  static StateStep additionalInfo() { return StateStep(Kind::additionalInfo); }
  static StateStep review() { return StateStep(Kind::review); }
  static StateStep transfer(std::shared_ptr<Transfer> transfer);
  static StateStep transferDetails(std::shared_ptr<Transfer> transfer, std::optional<SenderAccount> senderAccount);
  static StateStep receipt(std::shared_ptr<Transfer> transfer);
  static StateStep finish() { return StateStep(Kind::finish); }
  static StateStep undefined() { return StateStep(Kind::undefined); }

  Kind kind() const { return kind_; }
  // "recipientList", "pendintTransferList", "undefined", ...
  std::string_view caseName() const { return caseName(kind_); }
  static std::string_view caseName(Kind kind);

  // The flag of `recipientList` and `senderAccountList`; false for every other case.
  bool payloadFlag() const { return flag_; }
  // The field sets of `missing`; empty for every other case.
  const std::vector<FieldSets>& payloadFieldSets() const { return fieldSets_; }
  // The transfers of `transferHistory` and `pendintTransferList`; empty for every other case.
  const std::vector<std::shared_ptr<Transfer>>& payloadTransfers() const { return transfers_; }
  // The transfer of `visaBranding`, `transfer`, `transferDetails` and `receipt`; null otherwise.
  const std::shared_ptr<Transfer>& payloadTransfer() const { return transfer_; }
  // The funding card of `transferDetails`, when it has one.
  const std::optional<SenderAccount>& payloadSenderAccount() const { return senderAccount_; }

  // One member named after the case, holding an object with the payload under "_0" (and "_1"):
  // {"startTransfer": {}}, {"recipientList": {"_0": true}}. Decoding counts only keys that are
  // case names and needs exactly one of them.
  static platform::JsonResult<StateStep> decode(const platform::JsonReader& reader);
  void encode(platform::JsonWriter& writer) const;

  friend bool operator==(const StateStep& a, const StateStep& b) { return a.kind_ == b.kind_; }

 private:
  explicit StateStep(Kind kind) : kind_(kind) {}

  Kind kind_ = Kind::undefined;
  bool flag_ = false;
  std::vector<FieldSets> fieldSets_;
  std::vector<std::shared_ptr<Transfer>> transfers_;
  std::shared_ptr<Transfer> transfer_;
  std::optional<SenderAccount> senderAccount_;
};

// The case name; used by the view layer's dumps and by test failure messages.
std::string to_string(const StateStep& step);
std::ostream& operator<<(std::ostream& out, const StateStep& step);

}  // namespace tivaro

template <>
struct std::hash<tivaro::StateStep> {
  std::size_t operator()(const tivaro::StateStep& step) const noexcept {
    return std::hash<std::string_view>{}(step.caseName());
  }
};
