#pragma once
// The real feature-flag client: start() posts the context to the flag endpoint of the deployment
// settings (the mobile key in "Authorization") and returns at once; the values arrive on the
// client's own scheduler. Until they do, and when the fetch fails, reads answer their defaults.
// A failed fetch is printed once and not retried. The process keeps one client
// (`RemoteFeatureFlagClient::shared()`), so a client started by an earlier launch keeps answering.
//
// Request body: {"context": {"kind": "customer", "key": "customer-42", "name": ["Ana"]},
//                "autoEnvironmentAttributes": true}
// Answer:       {"flags": {"home-screen-v-2-sdk": true, ...}}   (non-boolean values are ignored)
#include <memory>
#include <string_view>

#include "platform/async/scheduler.hpp"
#include "platform/net/http_transport.hpp"
#include "services/feature_flag_client.hpp"

namespace tivaro {

class RemoteFeatureFlagClient final : public FeatureFlagClient {
 public:
  // The process-wide client over the shared libcurl transport and the background pool.
  static std::shared_ptr<RemoteFeatureFlagClient> shared();

  // `work` receives the answers and runs the start wait; it and `transport` must outlive the client.
  RemoteFeatureFlagClient(platform::HttpTransport& transport, platform::Scheduler& work);
  ~RemoteFeatureFlagClient() override;
  RemoteFeatureFlagClient(const RemoteFeatureFlagClient&) = delete;
  RemoteFeatureFlagClient& operator=(const RemoteFeatureFlagClient&) = delete;

  void start(FlagClientConfiguration configuration, FlagContext context, platform::Duration startWait,
             std::function<void()> completion) override;
  bool isRunning() const override;
  bool boolVariation(std::string_view key, bool defaultValue) const override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tivaro
