/*
 * Builds what the card steps send when adding a card on the hosted page.
 * `createCardSessionRequest` fills the session body from the shared configuration's colours, the
 * localized texts and the fixed page font. `createURL` checks the session id first and, only if it
 * is accepted, pins the key window's style. It then appends the fourteen colour parameters, the
 * language, the dark-mode flag and the layout switches to the environment's card-page host. The
 * only state involved is the shared configuration and the application's key window.
 */
#include "features/sender/card_session/card_session.hpp"

#include <utility>

#include "core/deployment_settings.hpp"
#include "core/localization.hpp"
#include "core/tivaro_configuration.hpp"
#include "platform/ui/application.hpp"
#include "services/endpoint_url.hpp"
#include "tivaro/tivaro_appearance.hpp"
#include "ui/color_hex.hpp"

namespace tivaro {
namespace {

// The page's own font settings: the same on every platform the page is shown on.
constexpr const char* kPageFontFamily = "SF Pro Display";

// `hexString` gives "#RRGGBB"; the leading "#" is swapped for its URL escape so it does not start
// a fragment. For example "#1A2B3C" becomes "%231A2B3C".
std::string colorParameter(TVKDynamicColor& role) {
  std::string hex = hexString(role.color());
  return "%23" + hex.substr(1);
}

}  // namespace

CreateCardSessionRequest createCardSessionRequest(bool isSender) {
  auto& colors = *TivaroConfiguration::shared().appearance()->colors();
  CreateCardSessionRequest request;
  // The page is told whose card it is collecting; the title and description below follow the same
  // choice.
  request.entityMode = isSender ? "SENDER" : "RECIPIENT";
  auto& customization = request.customization;
  customization.primaryColor = hexString(colors.primary.color());
  customization.submitButtonLabel = localizedString("tvk_continue_button");
  customization.locale = localeIdentifier();
  // Font family, point size and weight: body texts are 14 at "400", inputs are 18 at "500".
  customization.texts = {kPageFontFamily, 14, "400"};
  customization.inputs = {kPageFontFamily, 18, "500"};
  customization.submitBorderRadius = 10;
  customization.title = localizedString(isSender ? "tvk_add_new_debit_card" : "tvk_push_to_card_label");
  customization.description = localizedString(isSender ? "tvk_sender_card_disclaimer" : "tvk_Funds_Credited");
  return request;
}

std::string createURL(std::string_view operation, platform::Application* application) {
  // Rejected before the window is touched, so a bad id returns the empty text and leaves the
  // window's style unchanged.
  if (!isSafePathSegment(operation)) return {};

  // The page draws in the style the module is shown in now, so the window keeps it from here on.
  const auto style = application ? application->interfaceStyle() : platform::currentInterfaceStyle();
  if (platform::Window* window = application ? application->keyWindow() : nullptr) {
    window->setOverrideUserInterfaceStyle(style == platform::InterfaceStyle::dark ? platform::InterfaceStyle::dark
                                                                                   : platform::InterfaceStyle::light);
  }

  auto& colors = *TivaroConfiguration::shared().appearance()->colors();
  // The first entry opens the query with "?" and every later one adds "&", so this order must stay
  // as it is.
  const std::pair<const char*, TVKDynamicColor*> roles[] = {
      {"?primary=", &colors.primary},
      {"&primaryLight=", &colors.primaryLight},
      {"&text=", &colors.text},
      {"&textSecondary=", &colors.textSecondary},
      {"&foreground=", &colors.foreground},
      {"&background=", &colors.background},
      {"&inputLine=", &colors.inputLine},
      {"&divider=", &colors.divider},
      {"&icon=", &colors.icon},
      {"&success=", &colors.success},
      {"&danger=", &colors.danger},
      {"&dangerLight=", &colors.dangerLight},
      {"&buttonText=", &colors.buttonText},
      {"&buttonColor=", &colors.buttonColor},
  };

  std::string url = deploymentSettings()->cardPageBaseURL(TivaroConfiguration::shared().environment());
  url += "/v2/add-card/";
  url += operation;
  for (const auto& [parameter, role] : roles) {
    url += parameter;
    url += colorParameter(*role);
  }
  url += "&lng=" + localeIdentifier();

  // Read from the first connected scene, not from the style pinned above. With no application or
  // no scene it stays false.
  bool darkMode = false;
  if (application && !application->connectedScenes().empty()) {
    darkMode = application->connectedScenes().front().interfaceStyle() == platform::InterfaceStyle::dark;
  }
  url += darkMode ? "&darkMode=true" : "&darkMode=false";
  // Fixed switches for the page's layout, the same for both steps.
  url += "&showStep=0&hideTitle=1&alignTop=1";
  return url;
}

}  // namespace tivaro
