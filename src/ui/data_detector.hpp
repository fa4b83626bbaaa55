#pragma once
// Finds web links and phone numbers in a paragraph, as the platform's text detector does; the
// caller chooses the kinds. Ranges are in UTF-16 units of the text, as the view layer's text
// spans are.
//
//   DataDetector{.links = true, .phoneNumbers = true}.matches("Call (555) 123-4567")
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.hpp"

namespace tivaro {

struct DetectedData {
  enum class Kind { link, phoneNumber };
  Kind kind = Kind::link;
  platform::Utf16Range range;
  // Links: the address ("http://" added to a bare "www." or domain address, "mailto:" to an
  // e-mail address, characters outside ASCII percent-encoded).
  std::optional<std::string> url;
  // Phone numbers: the number as written.
  std::optional<std::string> phoneNumber;
};

struct DataDetector {
  bool links = false;
  bool phoneNumbers = false;

  // The results in text order; results never overlap, and a link wins over a phone number.
  std::vector<DetectedData> matches(std::string_view text) const;
};

}  // namespace tivaro
