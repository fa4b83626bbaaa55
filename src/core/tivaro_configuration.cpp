#include "core/tivaro_configuration.hpp"

#include "platform/text/text.hpp"
#include "platform/ui/font_registry.hpp"
#include "tivaro/tivaro_appearance.hpp"

namespace tivaro {

TivaroConfiguration& TivaroConfiguration::shared() {
  // Never destroyed: request and event threads may still read it while the process exits.
  static TivaroConfiguration& record = *new TivaroConfiguration();
  return record;
}

TivaroConfiguration::TivaroConfiguration()
    : snapshot_(std::make_shared<const ConfigurationSnapshot>()),
      appearance_(std::make_shared<TivaroAppearance>()) {}

TivaroConfiguration::~TivaroConfiguration() = default;

std::shared_ptr<const ConfigurationSnapshot> TivaroConfiguration::snapshot() const {
  return snapshot_.load();
}

void TivaroConfiguration::update(const std::function<void(ConfigurationSnapshot&)>& change) {
  // Writers are expected on the main thread only; the compare-exchange keeps a stray second
  // writer from losing an update rather than relying on that.
  auto current = snapshot_.load();
  for (;;) {
    auto next = std::make_shared<ConfigurationSnapshot>(*current);
    change(*next);
    if (snapshot_.compare_exchange_weak(current, std::shared_ptr<const ConfigurationSnapshot>(std::move(next)))) {
      changed_.notify();
      return;
    }
  }
}

void TivaroConfiguration::setEnvironment(TivaroEnvironment value) {
  update([&](ConfigurationSnapshot& s) { s.environment = value; });
}
void TivaroConfiguration::setIsSpanish(bool value) {
  update([&](ConfigurationSnapshot& s) { s.isSpanish = value; });
}
void TivaroConfiguration::setDateFormat(TivaroDateFormats value) {
  update([&](ConfigurationSnapshot& s) { s.dateFormat = value; });
}
void TivaroConfiguration::setToken(std::string value) {
  update([&](ConfigurationSnapshot& s) { s.token = value; });
}
void TivaroConfiguration::setSenderId(std::string value) {
  update([&](ConfigurationSnapshot& s) { s.senderId = value; });
}
void TivaroConfiguration::setKycStatus(std::string value) {
  update([&](ConfigurationSnapshot& s) { s.kycStatus = value; });
}
void TivaroConfiguration::setAccountFunding(bool value) {
  update([&](ConfigurationSnapshot& s) { s.accountFunding = value; });
}

void TivaroConfiguration::languageSelected(std::string_view locale) {
  // Full Unicode lower-casing with the language-neutral rules.
  const std::string lowered = platform::lowercased(locale);
  setIsSpanish(lowered == "es_mx" || lowered == "es-mx");
}

void TivaroConfiguration::dateFormatSelected(std::string_view pattern) {
  auto format = dateFormatFromRawValue(pattern);
  // "locale" itself also lands here, like every unknown text.
  setDateFormat(format.value_or(TivaroDateFormats::locale));
}

void TivaroConfiguration::applySenderDetails(std::string senderId,
                                             const std::optional<std::string>& kycStatus,
                                             const std::optional<std::string>& fundingSource) {
  update([&](ConfigurationSnapshot& s) {
    s.senderId = senderId;
    s.kycStatus = kycStatus.value_or(std::string());
    s.accountFunding = fundingSource == "ACCOUNTFUNDING";
  });
}

std::shared_ptr<TivaroAppearance> TivaroConfiguration::appearance() const { return appearance_; }

void TivaroConfiguration::setAppearance(std::shared_ptr<TivaroAppearance> appearance) {
  // A null appearance would leave every screen without colours: keep the current one.
  if (!appearance) return;
  appearance_ = std::move(appearance);
  changed_.notify();
}

void TivaroConfiguration::resetForTesting() {
  snapshot_.store(std::make_shared<const ConfigurationSnapshot>());
  // As on first use: the fonts are not registered yet, so the new default appearance registers
  // them without notices, and no colour of an earlier test stays resolved.
  platform::FontRegistry::shared().reset();
  appearance_ = std::make_shared<TivaroAppearance>();
  changed_.notify();
}

}  // namespace tivaro
