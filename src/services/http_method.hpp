#pragma once
#include <string_view>

namespace tivaro {

// The methods the module sends to the platform. The text of a case is its name; it is both the
// request method and the method in failure details.
enum class HTTPMethod { GET, POST, PUT, DELETE };

constexpr std::string_view methodText(HTTPMethod method) {
  switch (method) {
    case HTTPMethod::GET: return "GET";
    case HTTPMethod::POST: return "POST";
    case HTTPMethod::PUT: return "PUT";
    case HTTPMethod::DELETE: return "DELETE";
  }
  return "GET";
}

}  // namespace tivaro
