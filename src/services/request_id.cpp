/*
 * Reads the request id from a response's headers; a missing header gives the empty text, not a
 * failure.
 */
#include "services/request_id.hpp"

#include <algorithm>

namespace tivaro::Misc {

std::string requestId(const platform::HttpResponse& response) {
  auto value = response.headers.value("Request-Id").value_or(std::string());
  std::erase_if(value, [](char c) { return c == '"' || c == ' ' || c == '\\'; });
  return value;
}

}  // namespace tivaro::Misc
