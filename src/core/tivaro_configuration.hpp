#pragma once
// The module-wide configuration and session record. Host settings, the token and its claims,
// the provider and method of the launch and the loaded sender values live in an immutable
// snapshot: the main thread writes by publishing a new snapshot, and any thread reads the one
// in force with snapshot() (or a single field through a getter). The appearance is separate and
// main-thread only. The record is created on first use and never reset.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/change_signal.hpp"
#include "tivaro/rsp.hpp"
#include "tivaro/tivaro_date_formats.hpp"
#include "tivaro/tivaro_environment.hpp"
#include "tivaro/transfer_method.hpp"

namespace tivaro {

class TivaroAppearance;

struct ConfigurationSnapshot {
  TivaroEnvironment environment = TivaroEnvironment::production;
  bool isSpanish = false;
  TivaroDateFormats dateFormat = TivaroDateFormats::locale;
  std::optional<std::string> tokenSenderId;  // the token's sender-id claim
  std::optional<std::string> clientId;       // the token's client id, "@clients" removed
  bool isKnownCustomer = false;              // production goes to the second host
  std::optional<RSP> rsp;
  std::optional<TransferMethod> singleMethod;
  std::string token;
  std::string senderId;   // from the loaded sender details
  std::string kycStatus;  // from the loaded sender details
  bool accountFunding = false;

  friend bool operator==(const ConfigurationSnapshot&, const ConfigurationSnapshot&) = default;
};

class TivaroConfiguration {
 public:
  // The one record of the module; created on first use (thread-safe).
  static TivaroConfiguration& shared();

  // A fresh record with the defaults (tests; the module uses shared()).
  TivaroConfiguration();
  ~TivaroConfiguration();
  TivaroConfiguration(const TivaroConfiguration&) = delete;
  TivaroConfiguration& operator=(const TivaroConfiguration&) = delete;

  // Any thread: the values in force, consistent with each other.
  std::shared_ptr<const ConfigurationSnapshot> snapshot() const;

  // Writers (main thread): copy the snapshot, apply `change`, publish the result, then notify
  // `changed()`. Several fields changed in one call become visible together.
  void update(const std::function<void(ConfigurationSnapshot&)>& change);

  // Notified on the main thread after every write (a new snapshot or a new appearance), so views
  // that show configuration values (the sender id) can draw again.
  platform::ChangeSignal& changed() const { return changed_; }

  // Single-field reads (any thread).
  TivaroEnvironment environment() const { return snapshot()->environment; }
  bool isSpanish() const { return snapshot()->isSpanish; }
  TivaroDateFormats dateFormat() const { return snapshot()->dateFormat; }
  std::optional<std::string> tokenSenderId() const { return snapshot()->tokenSenderId; }
  std::optional<std::string> clientId() const { return snapshot()->clientId; }
  bool isKnownCustomer() const { return snapshot()->isKnownCustomer; }
  std::optional<RSP> rsp() const { return snapshot()->rsp; }
  std::optional<TransferMethod> singleMethod() const { return snapshot()->singleMethod; }
  std::string token() const { return snapshot()->token; }
  std::string senderId() const { return snapshot()->senderId; }
  std::string kycStatus() const { return snapshot()->kycStatus; }
  bool accountFunding() const { return snapshot()->accountFunding; }

  // Single-field writes (main thread).
  void setEnvironment(TivaroEnvironment value);
  void setIsSpanish(bool value);
  void setDateFormat(TivaroDateFormats value);
  void setToken(std::string value);
  void setSenderId(std::string value);
  void setKycStatus(std::string value);
  void setAccountFunding(bool value);

  // Spanish exactly for "es_mx" or "es-mx" after full lower-casing; no trimming.
  void languageSelected(std::string_view locale);
  // One of the four patterns (exact match) selects it; any other text selects `locale`.
  void dateFormatSelected(std::string_view pattern);

  // Each time sender details arrive: the sender id, the KYC status (empty when absent) and
  // account funding exactly when the funding source is "ACCOUNTFUNDING".
  void applySenderDetails(std::string senderId, const std::optional<std::string>& kycStatus,
                          const std::optional<std::string>& fundingSource);

  // Main thread only. The default appearance is created with the record.
  std::shared_ptr<TivaroAppearance> appearance() const;
  void setAppearance(std::shared_ptr<TivaroAppearance> appearance);

  // Tests only: every field back to its default, font registrations forgotten and a new
  // default appearance.
  void resetForTesting();

 private:
  std::atomic<std::shared_ptr<const ConfigurationSnapshot>> snapshot_;
  std::shared_ptr<TivaroAppearance> appearance_;
  mutable platform::ChangeSignal changed_;
};

}  // namespace tivaro
