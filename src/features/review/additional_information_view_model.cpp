/*
 * Backs the screen's validation and its explanatory sentence. The sentence chooses a localized
 * template by delivery method and fills it with the recipient's full name and a country name. The
 * country name is looked up through the alpha-2 table and the platform's region names. The flow
 * state's quote is read only when no account is present.
 */
#include "features/review/additional_information_view_model.hpp"

#include "core/localization.hpp"
#include "core/tivaro_configuration.hpp"
#include "features/recipient_accounts/country_iso2_by_iso3.hpp"
#include "platform/text/locale.hpp"
#include "platform/text/text.hpp"

namespace tivaro {

std::string regionDisplayName(std::string_view iso3Code) {
  const auto& table = countryIso2ByIso3();
  const auto it = table.find(platform::uppercased(iso3Code));
  if (it == table.end()) return {};
  // The locale follows the configured language, so the country name matches the language of the
  // surrounding text.
  const char* locale = TivaroConfiguration::shared().isSpanish() ? "es_MX" : "en_US";
  return platform::regionDisplayName(it->second, locale).value_or(std::string());
}

AdditionalInformationViewModel::AdditionalInformationViewModel(ViewModelEnvironment environment)
    : ViewModel(environment) {}

bool AdditionalInformationViewModel::validateFields() {
  const bool valid = validateFormFields(transferFields);
  // Only a failure touches isLoading; a success leaves it as it was.
  if (!valid) isLoading = false;
  return valid;
}

std::string AdditionalInformationViewModel::informationMessage() const {
  const auto& recipientData = recipient.get();
  // A missing recipient gives an empty name, which is still substituted into the template.
  const std::string name = recipientData ? recipientData->fullName() : std::string();
  const auto& accountData = account.get();
  if (!accountData) {
    const auto& quote = appState_->quote;
    if (quote && quote->transferMethod == "CASH_PICKUP") {
      return localizedString("tvk_additional_information_cash_pickup",
                             {name, regionDisplayName(quote->destinationCountryISO3Code)});
    }
    return {};
  }
  const std::string method = accountData->transferMethod.value_or("");
  const std::string country = regionDisplayName(accountData->dstCountryIso3Code.value_or(""));
  if (method == "BANK_ACCOUNT") return localizedString("tvk_additional_information_bank_transfer", {name, country});
  if (method == "PUSH_TO_CARD") {
    return localizedString("tvk_additional_information_deposit_via_debit_card", {name, country});
  }
  if (method == "MOBILE_WALLET") {
    return localizedString("tvk_additional_information_mobile_wallet",
                           {accountData->mobileWalletProvider(), name, country});
  }
  // Any other method, or an account without a method, gives an empty sentence.
  return {};
}

}  // namespace tivaro
