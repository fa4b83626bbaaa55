#pragma once
// Client firms the platform serves from their own production host. A firm is recognised by the
// SHA-256 digest of the client id in the access token; the claim is not verified, so the match
// only routes traffic and never grants anything.
#include <optional>
#include <string_view>

namespace tivaro {

enum class KnownCustomer {
  OSM_TRELLIS,
  PELLA,
  QUIRN,
  MORTENVALE,
  VANTORI,
  SELDRIC,
};

// The firm whose digest (64 lower-case hex characters) is in the table. The table holds one
// entry, OSM_TRELLIS under the deployment's known-customer digest.
std::optional<KnownCustomer> knownCustomer(std::string_view digest);

}  // namespace tivaro
