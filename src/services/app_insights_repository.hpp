#pragma once
// The events repository: encodes a typed event record and hands it, with the default request
// headers plus "X-Api-Key", to the logger's logAction, which posts it in the background. It never
// waits for the post: handing the record over is its success.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/logger.hpp"
#include "model/nothing.hpp"
#include "platform/async/result.hpp"
#include "services/api_error.hpp"
#include "services/app_insights_event_request.hpp"
#include "services/base_repository.hpp"
#include "services/requestable.hpp"

namespace tivaro {

class AppInsightsRepository final : public BaseRepository {
 public:
  using Promise = std::function<void(platform::Result<Nothing, APIFailure>)>;

  // `appInsightsKey` is the events API key of the deployment settings.
  AppInsightsRepository(std::shared_ptr<Requestable> service, std::shared_ptr<Logger> logginAPI,
                        std::string appInsightsKey);

  // Posts to apiBaseURL() + "/events" with "Authorization", "Accept-Language", "Content-Type",
  // "SDK-Version" and "X-Api-Key" (no "Accept"), then completes `promise` with a Nothing without
  // request id. When the record cannot be encoded or the URL is unusable it sends nothing and
  // completes with the "Precodition failed" failure.
  void postEvent(const AppInsightsEventRequest& request, const Promise& promise) const;

  // Held like every repository's, but events never go through the request core.
  std::shared_ptr<Requestable> service() const override { return service_; }
  const std::shared_ptr<Logger>& logginAPI() const { return logginAPI_; }
  const std::string& appInsightsKey() const { return appInsightsKey_; }

 private:
  std::shared_ptr<Requestable> service_;
  std::shared_ptr<Logger> logginAPI_;
  std::string appInsightsKey_;
};

constexpr std::string_view injectionName(const AppInsightsRepository*) { return "AppInsightsRepository"; }

}  // namespace tivaro
