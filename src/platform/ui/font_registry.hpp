#pragma once
// Fonts registered for the process from the module's resources. A font file is found in the
// bundle under "fonts/" + its file name and answers to one font name: the name that
// "fonts/fonts.json" (file name -> {"name", optional "family"}) gives it, else the PostScript name
// inside the file. A family name answers with that family's regular face.
// The text layer asks the registry for a name's bytes and family to draw with it.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivaro::platform {

class Bundle;

enum class FontRegistration {
  registered,
  alreadyRegistered,  // a font of that name is registered already; the first stays
  notFound,           // no such file among the resources
  notAFont,           // the file is no OpenType or TrueType font
};

std::string_view toString(FontRegistration outcome);

struct RegisteredFont {
  std::string name;          // what text styles ask for: "SFProText-Bold"
  std::string postScriptName;  // as the file names itself; empty if it has none
  std::string family;        // the file's (typographic) family name, e.g. "Inter"
  std::string familyName;    // the family it answers to: the manifest's, else the file's ("SF Pro Text")
  std::string style;         // the file's subfamily name, e.g. "Bold", "Italic"
  std::string resourcePath;  // "fonts/SF-Pro-Text-Bold.otf"
  std::string_view data;     // the file's bytes, kept alive by bundle
  std::shared_ptr<const Bundle> bundle;
};

class FontRegistry {
 public:
  // Reads from the given bundle, or from Bundle::module() at each registration when null.
  explicit FontRegistry(std::shared_ptr<const Bundle> bundle = nullptr);

  // The process's registry.
  static FontRegistry& shared();

  // Registers the resource font file fileName ("SF-Pro-Text-Bold.otf"). Thread-safe.
  FontRegistration registerFont(std::string_view fileName);
  bool isRegistered(std::string_view fontName) const;
  std::optional<RegisteredFont> font(std::string_view fontName) const;
  std::vector<std::string> registeredNames() const;
  // Forgets every registration (tests).
  void reset();

 private:
  std::shared_ptr<const Bundle> bundle_;
  mutable std::mutex mutex_;
  std::vector<RegisteredFont> fonts_;
};

// What a font file says about itself, read from its header and name table.
struct FontFileInfo {
  std::string postScriptName;
  std::string family;
  std::string style;
};

// Nothing unless the bytes start like an OpenType ("OTTO"), TrueType (0x00010000, "true") or
// TrueType collection ("ttcf") file; names the file lacks or that cannot be read are empty.
std::optional<FontFileInfo> readFontFile(std::string_view bytes);

}  // namespace tivaro::platform
