/*
 * Hands event records to the logger instead of the request core. postEvent encodes the record,
 * builds the events URL and headers, and completes its promise as soon as the record is handed
 * over.
 */
#include "services/app_insights_repository.hpp"

#include <utility>

#include "platform/net/http_transport.hpp"
#include "services/api_base_url.hpp"
#include "services/event_record.hpp"

namespace tivaro {

AppInsightsRepository::AppInsightsRepository(std::shared_ptr<Requestable> service, std::shared_ptr<Logger> logginAPI,
                                             std::string appInsightsKey)
    : service_(std::move(service)), logginAPI_(std::move(logginAPI)), appInsightsKey_(std::move(appInsightsKey)) {}

void AppInsightsRepository::postEvent(const AppInsightsEventRequest& request, const Promise& promise) const {
  auto body = platform::encodeJsonText(request);
  auto url = eventsURL();
  // Both checks run before anything goes to the logger, so a failure here sends nothing at all.
  if (!body || !platform::isValidHttpUrl(url)) {
    promise(APIFailure::eventNotSendable());
    return;
  }
  HeaderMap headers = defaultHeaders();
  // The bearer token goes only where the request core would send it.
  if (!mayCarryBearerToken(url)) headers.erase("Authorization");
  headers["X-Api-Key"] = appInsightsKey_;
  logginAPI_->logAction(std::move(body).value(), std::move(url), std::move(headers));
  // Success is reported whatever later happens to the background post.
  promise(Nothing{});
}

}  // namespace tivaro
