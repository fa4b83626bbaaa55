#pragma once
// The module's public entry class and the host's delegate.
//
// A host configures the module through Tivaro::shared(), launches it with its navigation
// controller (or a callback that receives the root view) and a delegate, and closes it. The
// delegate supplies the sender's access token on every launch and submits the transfers the
// sender confirms. Everything here is main-thread only: call it from main-queue tasks, and call
// the blocks the module hands over on the main queue too.
//
//   auto delegate = std::make_shared<MyDelegate>();   // implements TivaroDelegate
//   auto& tivaro = tivaro::Tivaro::shared();
//   tivaro.setEnvironment(tivaro::TivaroEnvironment::sandbox);
//   tivaro.languageSelected("es_MX");
//   tivaro.launch([&](tivaro::platform::Node root) { viewHost.show(root); }, delegate, {},
//                 [] { closed(); });
//
// The root view is a platform::Node and the host's navigation a platform::HostNavigation (a
// platform::ViewHost is one); "tivaro/host_navigation.hpp" brings in both.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tivaro/export.hpp"
#include "tivaro/rsp.hpp"
#include "tivaro/tivaro_appearance.hpp"
#include "tivaro/tivaro_date_formats.hpp"
#include "tivaro/tivaro_environment.hpp"
#include "tivaro/transfer_method.hpp"

namespace tivaro {

namespace platform {
class HostNavigation;
class Node;
}  // namespace platform

class TivaroDelegate;

class TIVARO_API Tivaro {
 public:
  class TransferRequest;
  class RequestField;

  using Action = std::function<void()>;
  // Receives the root view, type-erased.
  using OnLoad = std::function<void(platform::Node)>;

  // The one instance the module works with (created on first use). Launch through it: the
  // session timer and transfer submission only work for launches made through it.
  static Tivaro& shared();

  // A separate instance with nothing launched.
  Tivaro();
  ~Tivaro();
  Tivaro(const Tivaro&) = delete;
  Tivaro& operator=(const Tivaro&) = delete;

  // ---- settings (kept across launches)

  TivaroEnvironment environment() const;
  void setEnvironment(TivaroEnvironment environment);
  // The raw-value form: 0 production, 1 sandbox; any other value is ignored.
  void setEnvironment(int rawValue);

  std::shared_ptr<TivaroAppearance> appearance() const;
  void setAppearance(std::shared_ptr<TivaroAppearance> appearance);

  // "es_MX" or "es-MX" in any case selects Spanish; anything else English.
  void languageSelected(std::string_view locale);
  // "yyyy-MM-dd", "dd/MM/yyyy", "MM/dd/yyyy" or "MMM dd, yyyy"; anything else the locale's style.
  void dateFormatSelected(std::string_view pattern);

  // The module's version text.
  static std::string sdkVersion();

  // ---- launch
  //
  // Each launch keeps the delegate, prepares a fresh session and asks the delegate for the token
  // at once (inside the call). When the delegate calls the success block with the token, the
  // root view is made on the next main-queue turn and pushed onto `navigation` (animated) or
  // handed to `onLoad`; each call of the success block does this again. The failure block ends
  // the launch without a view. `onDismiss` is called once when a shown root view closes;
  // `onLaunch` is kept but never called. `rsp` pins the remittance service provider and
  // `singleMethod` the one delivery method offered; absent values clear earlier ones.

  void launch(std::shared_ptr<platform::HostNavigation> navigation, std::shared_ptr<TivaroDelegate> delegate,
              Action onLaunch = {}, Action onDismiss = {}, std::optional<RSP> rsp = std::nullopt,
              std::optional<TransferMethod> singleMethod = std::nullopt);
  void launch(OnLoad onLoad, std::shared_ptr<TivaroDelegate> delegate, Action onLaunch = {},
              Action onDismiss = {}, std::optional<RSP> rsp = std::nullopt,
              std::optional<TransferMethod> singleMethod = std::nullopt);

  // The raw-value forms: blocks may be empty; `rsp` and `singleMethod` are raw values (0 to 3),
  // and a value outside 0 to 3 counts as absent.
  void launchObjc(std::shared_ptr<platform::HostNavigation> navigation, std::shared_ptr<TivaroDelegate> delegate,
                  Action onLaunch, Action onDismiss, int rsp, int singleMethod);
  void launchObjc(std::shared_ptr<platform::HostNavigation> navigation, std::shared_ptr<TivaroDelegate> delegate,
                  Action onLaunch, Action onDismiss);

  // Straight into the details of one transfer; clears any pinned provider and method.
  void launchTransferDetails(std::shared_ptr<platform::HostNavigation> navigation,
                             std::shared_ptr<TivaroDelegate> delegate, std::string transferId,
                             Action onLaunch = {}, Action onDismiss = {});
  void launchTransferDetailsObjc(std::shared_ptr<platform::HostNavigation> navigation,
                                 std::shared_ptr<TivaroDelegate> delegate, std::string transferId,
                                 Action onLaunch, Action onDismiss);

  // ---- close

  // Closes the module's screens (on the next main-queue turn) when a root view is shown.
  void close();
  // Arms an inactivity close: a session of `seconds` (at least 61; shorter ones are ignored),
  // restarted by user activity and warned about one minute before its end. Takes effect once the
  // root view exists (checked every 2 seconds). `onExpireDo` is kept but never called: the module
  // shows its own expiry alert.
  void close(double afterSeconds, Action onExpireDo);

 private:
  struct Impl;
  friend class TivaroInternals;
  explicit Tivaro(std::shared_ptr<Impl> impl);
  std::shared_ptr<Impl> impl_;
};

// One filled form field of a transfer.
class TIVARO_API Tivaro::RequestField {
 public:
  RequestField() = delete;  // a field always carries its five texts
  RequestField(std::string id, std::string name, std::string type, std::string value, std::string displayText);

  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  const std::string& value() const { return value_; }
  const std::string& displayText() const { return displayText_; }

  // Writes "id", "name", "type", "value" and "displayText" into the JSON object `to`.
  void encode(nlohmann::json& to) const;
  // Reads the five texts; nothing when one is missing, null or not a text (`error`, when given,
  // then receives the reason).
  static std::optional<RequestField> decode(const nlohmann::json& from, std::string* error = nullptr);

  friend bool operator==(const RequestField&, const RequestField&) = default;

 private:
  std::string id_;
  std::string name_;
  std::string type_;
  std::string value_;
  std::string displayText_;
};

// A transfer the sender confirmed, handed to the host for submission. Amounts are in minor
// units of their currency.
class TIVARO_API Tivaro::TransferRequest {
 public:
  TransferRequest() = delete;  // a request always carries its values
  TransferRequest(std::string dstCountryIso3Code, std::string dstCurrencyIso3Code,
                  std::string srcCurrencyIso3Code, std::string transferMethod, std::string quoteBy,
                  std::int64_t amount, std::int64_t fee, std::string recipientId,
                  std::optional<std::string> recipientAccountId,
                  std::optional<std::vector<RequestField>> fields,
                  std::optional<std::string> quoteHistoryId,
                  std::optional<std::string> sourceAccountId);

  const std::string& dstCountryIso3Code() const { return dstCountryIso3Code_; }
  const std::string& dstCurrencyIso3Code() const { return dstCurrencyIso3Code_; }
  const std::string& srcCurrencyIso3Code() const { return srcCurrencyIso3Code_; }
  // A delivery-method id ("BANK_ACCOUNT", "CASH_PICKUP", "PUSH_TO_CARD", "MOBILE_WALLET").
  const std::string& transferMethod() const { return transferMethod_; }
  // "SEND_AMOUNT" or "RECEIVE_AMOUNT".
  const std::string& quoteBy() const { return quoteBy_; }
  std::int64_t amount() const { return amount_; }
  std::int64_t fee() const { return fee_; }
  const std::string& recipientId() const { return recipientId_; }
  const std::optional<std::string>& recipientAccountId() const { return recipientAccountId_; }
  const std::optional<std::vector<RequestField>>& fields() const { return fields_; }
  const std::optional<std::string>& quoteHistoryId() const { return quoteHistoryId_; }
  const std::optional<std::string>& sourceAccountId() const { return sourceAccountId_; }
  // The host may set the funding account before submitting.
  void setSourceAccountId(std::optional<std::string> sourceAccountId) { sourceAccountId_ = std::move(sourceAccountId); }

  // Writes the fields into the JSON object `to`, under their own names; absent optional fields
  // are left out (never null).
  void encode(nlohmann::json& to) const;
  // The compact JSON text, with "/" written as "\/"; key order is not fixed. Nothing when the
  // record cannot be encoded.
  std::optional<std::string> toJSON() const;

 private:
  std::string dstCountryIso3Code_;
  std::string dstCurrencyIso3Code_;
  std::string srcCurrencyIso3Code_;
  std::string transferMethod_;
  std::string quoteBy_;
  std::int64_t amount_;
  std::int64_t fee_;
  std::string recipientId_;
  std::optional<std::string> recipientAccountId_;
  std::optional<std::vector<RequestField>> fields_;
  std::optional<std::string> quoteHistoryId_;
  std::optional<std::string> sourceAccountId_;
};

// Implemented by the host. The module calls it on the main queue; the host calls the blocks on
// the main queue too, once each (a second call repeats the module's reaction).
class TIVARO_API TivaroDelegate {
 public:
  virtual ~TivaroDelegate() = default;

  // Asked once per launch, inside the launch call: call `success` with the sender's access
  // token, or `failure` when there is none (the launch then shows nothing).
  virtual void onAuthTokenRequestWithSuccess(std::function<void(std::string token)> success,
                                             std::function<void()> failure) = 0;

  // Asked once per transfer the sender submits: submit `request` with the host's credentials and
  // call `success` with the new transfer's id, or `failure` with an error message and code. The
  // code reaches the module unchanged ("QuoteAmountChanged" makes it fetch a new quote).
  virtual void onSubmitTransferWithTransferRequest(
      std::shared_ptr<Tivaro::TransferRequest> request, std::function<void(std::string transferId)> success,
      std::function<void(std::string message, std::string code)> failure) = 0;

  // Optional; the module never calls it.
  virtual void onSDKClose() {}
};

}  // namespace tivaro
