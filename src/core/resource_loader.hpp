#pragma once
// Reads a JSON document shipped among the module's own resources ("Countries_en",
// "CountryCallingCodes", "Holidays-2024"...) and decodes it as T with the strict JSON layer.
//
// The resources are compiled into the module, so a failure is a packaging fault. It must not stop
// the host's process: the loader prints a message that names the resource and the cause and
// gives an empty (default-constructed) value, so a country list that cannot be read just leaves
// names to fall back to their codes. Nothing is cached: each call reads and decodes again.
#include <string>
#include <string_view>

#include "platform/data/bundle.hpp"
#include "platform/data/json.hpp"
#include "platform/data/print.hpp"

namespace tivaro {

// "Failed to locate <name> in bundle."
std::string resourceMissingMessage(std::string_view name);

// "Failed to load <name> from bundle.": the resource is there but its bytes cannot be read.
std::string resourceUnreadableMessage(std::string_view name);

// The message for a document that did not decode, by the kind of failure.
std::string resourceDecodeFailureMessage(std::string_view name, const platform::JsonError& error);

// Decodes `text` as the resource `name`; on failure prints the message and returns T{}.
template <class T>
T decodeResourceText(std::string_view name, std::string_view text) {
  auto decoded = platform::decodeJsonText<T>(text);
  if (!decoded) {
    platform::print(resourceDecodeFailureMessage(name, decoded.error()));
    return T{};
  }
  return std::move(decoded).value();
}

// Finds, reads and decodes the resource `name` (no extension; always "json").
template <class T>
T decodeResource(std::string_view name) {
  const auto bundle = platform::Bundle::module();  // keeps the bytes alive while decoding
  const auto text = bundle->data(name, "json");
  if (!text) {
    platform::print(bundle->contains(name, "json") ? resourceUnreadableMessage(name) : resourceMissingMessage(name));
    return T{};
  }
  return decodeResourceText<T>(name, *text);
}

}  // namespace tivaro
