#include "platform/net/http_transport.hpp"

#include <algorithm>

namespace tivaro::platform {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// HTTP token characters (method and header names).
bool isTokenChar(char c) {
  return isAlpha(c) || isDigit(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar); }

// Characters allowed in `part` besides percent escapes.
template <class Allowed>
bool isEncodedPart(std::string_view part, Allowed allowed) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '%') {
      if (i + 2 >= part.size() || !isHex(part[i + 1]) || !isHex(part[i + 2])) return false;
      i += 2;
    } else if (!allowed(c)) {
      return false;
    }
  }
  return true;
}

bool isValidHost(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {  // IPv6 literal
    if (host.size() < 3 || host.back() != ']') return false;
    const auto inner = host.substr(1, host.size() - 2);
    return std::all_of(inner.begin(), inner.end(), [](char c) { return isHex(c) || c == ':' || c == '.'; });
  }
  return isEncodedPart(host, [](char c) { return isUnreserved(c) || isSubDelim(c); });
}

bool isValidPort(std::string_view port) {
  if (port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit)) return false;
  return port.empty() || std::stoi(std::string(port)) <= 65535;
}

}  // namespace

void HttpHeaders::add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

void HttpHeaders::set(std::string name, std::string value) {
  auto first = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
  if (first == fields_.end()) {
    add(std::move(name), std::move(value));
    return;
  }
  *first = {std::move(name), std::move(value)};
  const auto& kept = first->first;
  fields_.erase(std::remove_if(std::next(first), fields_.end(),
                               [&](const Field& f) { return equalsIgnoringCase(f.first, kept); }),
                fields_.end());
}

void HttpHeaders::remove(std::string_view name) {
  std::erase_if(fields_, [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

std::optional<std::string> HttpHeaders::value(std::string_view name) const {
  for (const auto& [key, value] : fields_) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

bool isValidHttpUrl(std::string_view url) {
  // scheme "://" authority [path] ["?" query] ["#" fragment]
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  const auto scheme = url.substr(0, schemeEnd);
  if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;

  const auto rest = url.substr(schemeEnd + 3);
  const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  auto authority = rest.substr(0, authorityEnd);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    const auto userInfo = authority.substr(0, at);
    if (!isEncodedPart(userInfo, [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; })) return false;
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (!isValidHost(host) || !isValidPort(port)) return false;

  // Path, query and fragment: "[" and "]" belong to hosts only; "#" may appear once.
  auto tail = rest.substr(authorityEnd);
  std::string_view fragment;
  if (const auto hash = tail.find('#'); hash != std::string_view::npos) {
    fragment = tail.substr(hash + 1);
    tail = tail.substr(0, hash);
  }
  const auto pathChar = [](char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@' || c == '/' || c == '?'; };
  return isEncodedPart(tail, pathChar) && isEncodedPart(fragment, pathChar);
}

std::optional<HttpError> checkHttpRequest(const HttpRequest& request) {
  if (!isValidHttpUrl(request.url)) return HttpError{HttpErrorKind::invalidURL, "Invalid URL"};
  if (!isToken(request.method)) return HttpError{HttpErrorKind::other, "Invalid HTTP method"};
  for (const auto& [name, value] : request.headers) {
    if (!isToken(name)) return HttpError{HttpErrorKind::other, "Invalid header field name"};
    // A line break in a value would start a header (or a request) of the value's choosing.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return HttpError{HttpErrorKind::other, "Invalid value for header field " + name};
    }
  }
  return std::nullopt;
}

void HttpDelivery::deliver(HttpResult result) {
  std::lock_guard lock(mutex_);
  if (state_ != State::pending) return;
  state_ = State::handedOver;
  scheduler_.schedule([self = shared_from_this(), result = std::move(result)]() mutable {
    HttpCompletion completion;
    {
      std::lock_guard lock(self->mutex_);
      if (self->state_ != State::handedOver) return;
      self->state_ = State::done;
      completion = std::move(self->completion_);
    }
    if (completion) completion(std::move(result));
  });
}

void HttpDelivery::cancel() {
  HttpCompletion dropped;  // destroyed outside the lock: its captures may cancel other requests
  std::lock_guard lock(mutex_);
  if (state_ == State::done || state_ == State::cancelled) return;
  state_ = State::cancelled;
  dropped = std::move(completion_);
}

bool HttpDelivery::isCancelled() const {
  std::lock_guard lock(mutex_);
  return state_ == State::cancelled;
}

}  // namespace tivaro::platform
