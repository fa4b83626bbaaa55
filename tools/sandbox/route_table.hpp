#pragma once
// Routes of the fake platform: a method and a path pattern mapped to a handler. Each area of the
// platform adds its routes from its own file (a function taking the table); the server looks a
// request up here. Path patterns are literal segments and "{name}" placeholders, one segment each:
// "/v1/recipients/{id}/accounts" matches "/v1/recipients/42/accounts" with id = "42".
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tivaro::sandbox {

using Header = std::pair<std::string, std::string>;
using Headers = std::vector<Header>;

// First header named `name`, compared case-insensitively.
std::optional<std::string> findHeader(const Headers& headers, std::string_view name);

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string path;    // percent-decoded, without the query
  std::string target;  // the request target as sent: raw path and query
  std::string query;   // raw text after "?", still percent-encoded
  std::vector<std::pair<std::string, std::string>> queryParams;  // decoded, in order
  Headers headers;     // as received (names as the client spelled them)
  std::string body;
  int remotePort = 0;  // the client's port: equal ports on two requests mean one reused connection

  std::optional<std::string> header(std::string_view name) const { return findHeader(headers, name); }
  std::optional<std::string> param(std::string_view name) const;
};

// What the server answers. A "Content-Type" among the headers sets the body's type; without one a
// non-empty body is sent as "application/json".
struct Reply {
  int status = 200;
  Headers headers;
  std::string body;
  std::chrono::milliseconds delay{0};  // waited before answering (cut short when the server stops)
};

using PathParams = std::map<std::string, std::string, std::less<>>;
using Handler = std::function<Reply(const RecordedRequest& request, const PathParams& params)>;

// Thread-safe: tests change routes while the server answers on its own threads.
class RouteTable {
 public:
  struct Match {
    Handler handler;
    PathParams params;
  };

  // Adds or replaces the route for this method (upper case, as sent) and pattern.
  void add(std::string method, std::string pattern, Handler handler);
  // Convenience: a route that always gives the same reply.
  void add(std::string method, std::string pattern, Reply reply);
  void remove(std::string_view method, std::string_view pattern);
  void clear();
  // The most recently added route that matches.
  std::optional<Match> find(std::string_view method, std::string_view path) const;

 private:
  struct Route {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    Handler handler;
  };
  mutable std::mutex mutex_;
  std::vector<Route> routes_;
};

// A query's "name=value" pairs in order, "%XX" escapes and "+" decoded; a broken escape stays as
// written.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query);

// A request as the server records it, made in this process from its method, raw target (path and
// query), headers and body: the path percent-decoded, the query split into decoded pairs.
RecordedRequest receivedRequest(std::string method, std::string_view target, Headers headers, std::string body);

// What `routes` answer to `request`: the matching route's reply, else 404 with a plain-text body.
Reply answerFrom(const RouteTable& routes, const RecordedRequest& request);

}  // namespace tivaro::sandbox
