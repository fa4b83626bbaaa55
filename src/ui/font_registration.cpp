/*
 * Registers the module's font files with the shared font registry and reports each kind of failure
 * as one printed line. It also builds fonts by name, using the module font once it is registered
 * and the system font otherwise.
 */
#include "ui/font_registration.hpp"

#include "platform/data/print.hpp"
#include "platform/ui/font_registry.hpp"

namespace tivaro {

void registerSFFont(std::string_view fileName) {
  // Each handled outcome returns without throwing; only `registered` prints nothing.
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

// The module's fonts say their weight and slant in their names ("SFProText-RegularItalic").
platform::Font moduleFont(std::string_view name, double size) {
  // A case-sensitive substring test: "SFProText-BoldItalic" gives bold and italic, but
  // "SFProText-Semibold" gives neither, because it contains "bold", not "Bold".
  const bool bold = name.find("Bold") != std::string_view::npos;
  const bool italic = name.find("Italic") != std::string_view::npos;
  platform::Font font = platform::FontRegistry::shared().isRegistered(name)
                            ? platform::Font::named(std::string(name), size)
                            : platform::Font::system(size);
  // Set after either branch, so the system fallback takes the weight and slant spelled in the
  // requested name.
  font.weight = bold ? platform::FontWeight::bold : platform::FontWeight::regular;
  font.italic = italic;
  return font;
}

}  // namespace tivaro
