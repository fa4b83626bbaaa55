#pragma once
// The seeded fake platform on loopback with the module pointed at it: a request core over real
// HTTP, a token in the configuration, and helpers to read what reached the platform.
//
//   testing::SeededPlatform platform;
//   RecipientRepository repository(platform.service);
//   auto result = platform.await(repository.fetchRecipientList());
//   EXPECT_EQ(platform.server.requests().at(0).target, "/v1/recipients-with-accounts");
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/sdk_version.hpp"
#include "platform/async/background_scheduler.hpp"
#include "platform/net/curl_transport.hpp"
#include "sandbox/platform.hpp"
#include "sandbox/sandbox.hpp"
#include "services/api_request.hpp"
#include "support/await_result.hpp"
#include "support/configuration_scope.hpp"
#include "support/fake_reachability.hpp"
#include "support/recording_logger.hpp"
#include "support/sandbox_settings.hpp"

namespace tivaro::testing {

// A token made up for the tests; the platform accepts it as one it issued.
inline constexpr const char* kPlatformToken = "seeded-token-91c2";

// What one request should look like when it reaches the platform: method, raw path and query,
// and the JSON body (nothing: no body at all).
struct ExpectedRequest {
  std::string method;
  std::string target;
  std::optional<nlohmann::json> body;
};

// One row of a repository's endpoint table: an operation, the request it must send, and what its
// decoded answer says.
template <class Repository>
struct EndpointRow {
  std::string operation;
  std::function<APIPublisher<std::string>(Repository&)> call;
  ExpectedRequest sent;
  std::string answer;
};

class SeededPlatform {
 public:
  SeededPlatform() {
    world->acceptToken(kPlatformToken);
    configuration->setToken(kPlatformToken);
  }

  // The outcome of a publisher that completes on the transport's thread; throws when none comes.
  template <class T>
  platform::Result<T, APIFailure> await(const APIPublisher<T>& publisher) {
    auto result = awaitResult(publisher);
    if (!result) throw std::runtime_error("the platform did not answer in time");
    return std::move(*result);
  }

  // Runs one call with the request log cleared: it succeeds with `answer` (the caller's summary of
  // the decoded record), and `sent` is the one request that reached the platform. Wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop at the first call that fails.
  void expectExchange(const APIPublisher<std::string>& call, const std::string& answer,
                      const ExpectedRequest& sent);

  // expectExchange for every row of a repository's endpoint table, each traced by its operation;
  // stops at the first row that fails.
  template <class Repository>
  void expectEndpoints(Repository& repository, const std::vector<EndpointRow<Repository>>& rows) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.operation);
      ASSERT_NO_FATAL_FAILURE(expectExchange(row.call(repository), row.answer, row.sent));
    }
  }

  ConfigurationScope configuration;
  sandbox::Sandbox server;
  std::shared_ptr<sandbox::World> world = sandbox::installPlatform(server);
  SandboxSettingsScope settings{server};
  FakeConnection connection;
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
  platform::CurlTransport transport;
  std::shared_ptr<APIRequest> service =
      std::make_shared<APIRequest>(transport, connection.observer, logger, platform::backgroundScheduler());
};

// The request carries exactly the module's four default headers with the test token and English.
inline ::testing::AssertionResult hasDefaultHeaders(const sandbox::RecordedRequest& request) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Authorization", std::string("Bearer ") + kPlatformToken},
      {"Accept-Language", "en-US"},
      {"Content-Type", "application/json"},
      {"SDK-Version", sdkVersion()},
  };
  for (const auto& [name, value] : expected) {
    const auto sent = request.header(name);
    if (sent != value) {
      return ::testing::AssertionFailure() << name << " was \"" << sent.value_or("<absent>") << "\", not \"" << value
                                           << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult matches(const sandbox::RecordedRequest& request, const ExpectedRequest& expected) {
  if (request.method != expected.method || request.target != expected.target) {
    return ::testing::AssertionFailure() << request.method << " " << request.target << " reached the platform, not "
                                         << expected.method << " " << expected.target;
  }
  if (!expected.body) {
    if (!request.body.empty()) return ::testing::AssertionFailure() << "unexpected body " << request.body;
  } else {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (body != *expected.body) {
      return ::testing::AssertionFailure() << "body " << request.body << " is not " << expected.body->dump();
    }
  }
  return hasDefaultHeaders(request);
}

inline void SeededPlatform::expectExchange(const APIPublisher<std::string>& call, const std::string& answer,
                                           const ExpectedRequest& sent) {
  server.clearRequests();
  const auto result = await(call);
  ASSERT_TRUE(result.hasValue()) << result.error().error.message;
  EXPECT_EQ(result.value(), answer);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(matches(requests[0], sent));
}

}  // namespace tivaro::testing
