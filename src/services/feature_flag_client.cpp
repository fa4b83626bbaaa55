/*
 * Builds a FlagContext in place: the constructor sets kind "user" and the key, kind() and
 * trySetValue() amend it, and build() checks the key and kind before returning the context or an
 * error.
 */
#include "services/feature_flag_client.hpp"

#include <utility>

namespace tivaro {

namespace {
bool isValidKind(std::string_view kind) {
  // The empty text and the reserved kinds are refused before any character is examined; "multi"
  // fails here, while "multi-x" reaches the loop and passes it.
  if (kind.empty() || kind == "kind" || kind == "multi") return false;
  for (char c : kind) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}
}  // namespace

FlagContextBuilder::FlagContextBuilder(std::string key) {
  context_.kind = "user";
  context_.key = std::move(key);
}

void FlagContextBuilder::kind(std::string kind) { context_.kind = std::move(kind); }

bool FlagContextBuilder::trySetValue(std::string name, std::vector<std::string> value) {
  // A later call with the same name replaces the earlier list, since the map entry is assigned.
  if (name.empty() || name == "kind" || name == "key") return false;
  context_.attributes[std::move(name)] = std::move(value);
  return true;
}

platform::Result<FlagContext, FlagContextError> FlagContextBuilder::build() const {
  if (context_.key.empty()) return FlagContextError{"A context key must not be empty."};
  if (!isValidKind(context_.kind)) return FlagContextError{"Invalid context kind \"" + context_.kind + "\"."};
  // Returns a copy, so the builder can be amended and built again afterwards.
  return context_;
}

}  // namespace tivaro
