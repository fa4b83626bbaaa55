/*
 * Builds the printed messages for a module resource that is absent, unreadable or fails to decode,
 * and each message names the resource so the fault can be traced.
 */
#include "core/resource_loader.hpp"

namespace tivaro {
namespace {
constexpr std::string_view kDash = " \u2013 ";  // the en dash the messages use
}  // namespace

std::string resourceMissingMessage(std::string_view name) {
  return "Failed to locate " + std::string(name) + " in bundle.";
}

std::string resourceUnreadableMessage(std::string_view name) {
  return "Failed to load " + std::string(name) + " from bundle.";
}

std::string resourceDecodeFailureMessage(std::string_view name, const platform::JsonError& error) {
  const std::string prefix = "Failed to decode " + std::string(name) + " from bundle";
  // Key, type and missing-value failures add the decoder's description after the dash; a corrupted
  // document gets a fixed phrase with no detail.
  switch (error.kind) {
    case platform::JsonErrorKind::keyNotFound:
      return prefix + " due to missing key '" + error.key + "' not found" + std::string(kDash) + error.description;
    case platform::JsonErrorKind::typeMismatch:
      return prefix + " due to type mismatch" + std::string(kDash) + error.description;
    case platform::JsonErrorKind::valueNotFound:
      return prefix + " due to missing " + error.expectedType + " value" + std::string(kDash) + error.description;
    case platform::JsonErrorKind::dataCorrupted:
      return prefix + " because it appears to be invalid JSON";
    case platform::JsonErrorKind::invalidValue:
      break;
  }
  // Invalid values, and any kind the switch does not return for, end with the error's own message
  // after a colon.
  return prefix + ": " + error.message();
}

}  // namespace tivaro
