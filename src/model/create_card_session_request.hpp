#pragma once
// Body of the request that opens a card-onboarding session: whose card is added and how the
// hosted card-entry page looks. Only ever encoded; every key is always written. The card screens
// fill it from the selected language and the host's colours.
#include <cstdint>
#include <string>

#include "platform/data/json.hpp"

namespace tivaro {

struct CreateCardSessionRequest {
  // Font of the page's texts or of its input fields.
  struct CustomizationTexts {
    std::string family;
    std::int64_t size = 0;  // points
    std::string weight;     // a numeric font weight as text, such as "400"

    void encode(platform::JsonWriter& writer) const;
  };

  struct Customization {
    std::string primaryColor;  // "#" and six upper-case hexadecimal digits
    std::string submitButtonLabel;
    std::string locale;  // "es-MX" or "en-US"
    CustomizationTexts texts;
    CustomizationTexts inputs;
    std::int64_t submitBorderRadius = 0;
    std::string title;
    std::string description;

    void encode(platform::JsonWriter& writer) const;
  };

  std::string entityMode;  // "SENDER" or "RECIPIENT"
  Customization customization;

  void encode(platform::JsonWriter& writer) const;
};

}  // namespace tivaro
