#pragma once
// The event logger interface: every operation of note is reported to the platform's events
// endpoint as a record naming one entry of a fixed operation table. The implementation that
// posts records lives in the service layer; the entry class and the request core only see this.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tivaro {

// The fixed table of reported operations. The wire names are reporting labels, not paths.
enum class EventOperation {
  getTransfers,
  getTransferFields,
  postTransfers,
  getTransfersStatus,
  deleteTransfers,
  getCorridors,
  getAcceptPolicies,
  postAcceptPolicies,
  getRecipientsWithAccounts,
  getRecipientFields,
  postRecipients,
  putRecipients,
  deleteRecipients,
  getCountries,
  getQuote,
  getSendersAuthenticated,
  postAccounts,
  getAccountHoldersAccounts,
  postRecipientsAccount,
  putRecipientsAccount,
  getRecipientAccountFields,
  deleteRecipientsAccount,
  deleteSenderAccount,
  getDynamic,
  postCardOnboardingSessions,
  getCardOnboardingSessions,
  getSendersVerificationLink,
  startSDK,
  sdkCloseInternal,
  sdkCloseExternal,
  sdkCloseInactivity,
  startAuth,
  systemError,
};

inline constexpr int kEventOperationCount = 33;

// The name sent as "operation" and used as the analytics event name.
std::string_view wireName(EventOperation operation);

// How an operation ended. It decides the record's "details" and the analytics "success" flag.
class EventOutcome {
 public:
  enum class Kind { failure, success, info, failureNoDetails, noDetails };

  static EventOutcome failure(std::string text) { return {Kind::failure, std::move(text)}; }
  static EventOutcome success(std::optional<std::string> text = std::nullopt) {
    return {Kind::success, std::move(text)};
  }
  static EventOutcome info(std::optional<std::string> text = std::nullopt) {
    return {Kind::info, std::move(text)};
  }
  static EventOutcome failureNoDetails() { return {Kind::failureNoDetails, std::nullopt}; }
  static EventOutcome noDetails() { return {Kind::noDetails, std::nullopt}; }

  Kind kind() const { return kind_; }
  const std::optional<std::string>& text() const { return text_; }

  // The record's "details": the carried text, or the empty text when there is none.
  std::string details() const { return text_.value_or(std::string()); }
  // Only `success` counts as a success for analytics.
  bool isSuccess() const { return kind_ == Kind::success; }

  friend bool operator==(const EventOutcome&, const EventOutcome&) = default;

 private:
  EventOutcome(Kind kind, std::optional<std::string> text) : kind_(kind), text_(std::move(text)) {}
  Kind kind_;
  std::optional<std::string> text_;
};

using HeaderMap = std::map<std::string, std::string>;

// Both operations may be called from any thread; they never block on the network and never
// report failures to the caller (failures are only printed).
class Logger {
 public:
  virtual ~Logger() = default;

  // Builds one event record for the operation and posts it to the events endpoint.
  // A missing request id is sent as "unavailable".
  virtual void logEvent(EventOperation operation, const EventOutcome& outcome,
                        const std::optional<std::string>& requestId = std::nullopt) = 0;

  // Posts an already encoded record body to `url` with exactly the given headers.
  virtual void logAction(std::string body, std::string url, HeaderMap headers) = 0;
};

// The name the dependency container prints for this service.
constexpr std::string_view injectionName(const Logger*) { return "Logger"; }

}  // namespace tivaro
