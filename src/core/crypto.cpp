/*
 * Hands the digest work to the platform layer's SHA-256 hex function.
 */
#include "core/crypto.hpp"

#include "platform/data/crypto.hpp"

namespace tivaro {

std::string Crypto::sha256Hex(std::string_view text) { return platform::sha256Hex(text); }

}  // namespace tivaro
