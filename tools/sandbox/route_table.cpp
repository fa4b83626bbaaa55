/*
 * Matches requests to routes. Each route keeps its pattern split into segments once, when it is
 * added. find() splits the request path the same way and scans the routes from newest to oldest
 * under the table's mutex. A literal segment must be equal byte for byte (case-sensitive), and a
 * placeholder takes any single segment as a named parameter. The free functions turn a raw method,
 * target, headers and body into a RecordedRequest, and answerFrom() runs the matching handler or
 * builds a 404.
 */
#include "sandbox/route_table.hpp"

#include <algorithm>

namespace tivaro::sandbox {
namespace {

// Only ASCII letters are lowered; other bytes, including UTF-8 sequences, are compared as they
// are.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first, so std::equal never reads past the end of b.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// "/a/b/" and "/a/b" both give {"a", "b"}; the root gives no segment.
std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The `<=` lets the text after the last slash become a segment. Empty pieces are skipped, so
  // "/a//b" also gives {"a", "b"} and "" gives nothing.
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) out.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool isPlaceholder(std::string_view segment) {
  // A segment needs at least one character between the braces, so "{}" stays a literal segment.
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" escapes (and "+" for a blank in a query); a broken escape stays as written.
std::string percentDecoded(std::string_view text, bool plusIsBlank) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusIsBlank) {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // For example, "%2F" gives 2 * 16 + 15 = 47, the byte '/'; i then skips the two digits.
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Headers are scanned in order, so the first of several headers with the same name wins.
std::optional<std::string> findHeader(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

// Names are compared exactly (case-sensitive), and the first of repeated keys wins.
std::optional<std::string> RecordedRequest::param(std::string_view name) const {
  for (const auto& [key, value] : queryParams) {
    if (key == name) return value;
  }
  return std::nullopt;
}

void RouteTable::add(std::string method, std::string pattern, Handler handler) {
  std::lock_guard lock(mutex_);
  // Erasing before push_back moves a replaced route to the end, so it becomes the newest and wins
  // in find().
  std::erase_if(routes_, [&](const Route& r) { return r.method == method && r.pattern == pattern; });
  auto segments = splitPath(pattern);
  routes_.push_back({std::move(method), std::move(pattern), std::move(segments), std::move(handler)});
}

void RouteTable::add(std::string method, std::string pattern, Reply reply) {
  // The reply is moved into the handler once, and each call returns a copy of it.
  add(std::move(method), std::move(pattern),
      Handler([reply = std::move(reply)](const RecordedRequest&, const PathParams&) { return reply; }));
}

void RouteTable::remove(std::string_view method, std::string_view pattern) {
  std::lock_guard lock(mutex_);
  std::erase_if(routes_, [&](const Route& r) { return r.method == method && r.pattern == pattern; });
}

void RouteTable::clear() {
  std::lock_guard lock(mutex_);
  routes_.clear();
}

std::optional<RouteTable::Match> RouteTable::find(std::string_view method, std::string_view path) const {
  // The path is split before the lock is taken, which keeps the time spent holding it short.
  const auto segments = splitPath(path);
  std::lock_guard lock(mutex_);
  // The scan runs newest first. If "/v1/x/{id}" is added after "/v1/x/me", a request for
  // "/v1/x/me" gets the placeholder route with id = "me".
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
    if (it->method != method || it->segments.size() != segments.size()) continue;
    PathParams params;
    bool matches = true;
    for (std::size_t i = 0; i < segments.size() && matches; ++i) {
      const auto& want = it->segments[i];
      if (isPlaceholder(want)) {
        // The braces are stripped, so "{id}" stores the key "id". If a name occurs twice in a
        // pattern, emplace keeps the first value.
        params.emplace(want.substr(1, want.size() - 2), segments[i]);
      } else {
        matches = want == segments[i];
      }
    }
    // The handler is copied into the Match, so the caller runs it after the lock is released.
    if (matches) return Match{it->handler, std::move(params)};
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t start = 0;
  // In "a=1&&b", the empty item is skipped and "b" gets an empty value. "=x" gives an empty name.
  while (start < query.size()) {
    auto end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const auto item = query.substr(start, end - start);
    if (!item.empty()) {
      const auto eq = item.find('=');
      if (eq == std::string_view::npos) {
        out.emplace_back(percentDecoded(item, true), std::string());
      } else {
        out.emplace_back(percentDecoded(item.substr(0, eq), true), percentDecoded(item.substr(eq + 1), true));
      }
    }
    start = end + 1;
  }
  return out;
}

// Only the path is decoded, with '+' kept literally; the query stays raw and is parsed into pairs.
// remotePort keeps its default of 0.
RecordedRequest receivedRequest(std::string method, std::string_view target, Headers headers, std::string body) {
  RecordedRequest request;
  request.method = std::move(method);
  request.target = std::string(target);
  const auto q = target.find('?');
  // When there is no '?', q is npos and substr keeps the whole target as the path.
  request.path = percentDecoded(target.substr(0, q), false);
  if (q != std::string_view::npos) request.query = std::string(target.substr(q + 1));
  request.queryParams = parseQuery(request.query);
  request.headers = std::move(headers);
  request.body = std::move(body);
  return request;
}

Reply answerFrom(const RouteTable& routes, const RecordedRequest& request) {
  // Scripts are not consulted here. The fallback body reads, for example, "no route for GET
  // /v1/x".
  if (const auto match = routes.find(request.method, request.path)) return match->handler(request, match->params);
  return Reply{404, {{"Content-Type", "text/plain"}}, "no route for " + request.method + " " + request.path, {}};
}

}  // namespace tivaro::sandbox
