#include "ui/font_registration.hpp"

#include "platform/font_registry.hpp"
#include "platform/print.hpp"

namespace tivaro {

void registerSFFont(std::string_view fileName) {
  switch (platform::FontRegistry::shared().registerFont(fileName)) {
    case platform::FontRegistration::registered:
      return;
    case platform::FontRegistration::notFound:
      platform::print("UIFont+:  Failed to register font - path for resource not found.");
      return;
    case platform::FontRegistration::notAFont:
      platform::print("UIFont+:  Failed to register font - font could not be loaded.");
      return;
    case platform::FontRegistration::alreadyRegistered:
      platform::print(
          "UIFont+:  Failed to register font - register graphics font failed - this font may have "
          "already been registered in the main bundle.");
      return;
  }
}

}  // namespace tivaro
