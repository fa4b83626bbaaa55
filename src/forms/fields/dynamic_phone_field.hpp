#pragma once
// The phone field a screen places itself (the mobile-wallet account): the PhoneNumberField, plus
// reports of changes. Whenever the number or the calling code differs from the last rendering,
// the value's message is cleared and the change is reported; the first rendering reports nothing
// (so the default calling code the field fills in is not reported).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/fields/phone_number_field.hpp"
#include "platform/ui/view.hpp"

namespace tivaro {

class DynamicPhoneField final : public platform::View {
 public:
  DynamicPhoneField(platform::Binding<std::shared_ptr<PhoneFieldValue>> maf, std::optional<Country> country,
                    platform::Binding<bool> isLoading, std::function<void(const std::string&)> onChangeNumber,
                    std::function<void()> onTapField,
                    std::function<void(const std::optional<CountryCallingCode>&)> onChangeCountryCallingCode,
                    const ConnectionObserver& connection);

  platform::Node body() override;

 private:
  platform::Binding<std::shared_ptr<PhoneFieldValue>> maf_;
  std::optional<Country> country_;
  platform::Binding<bool> isLoading_;
  std::function<void(const std::string&)> onChangeNumber_;
  std::function<void()> onTapField_;
  std::function<void(const std::optional<CountryCallingCode>&)> onChangeCountryCallingCode_;
  const ConnectionObserver& connection_;
};

}  // namespace tivaro
