#pragma once
// Reports one operation of a screen as an event record through the events repository. The record
// is handed over while execute() runs, whether or not anybody subscribes; the publisher replays
// the outcome: one Nothing at once, or "Precodition failed" when the record could not be sent.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/logger.hpp"
#include "model/nothing.hpp"
#include "platform/text/date_format.hpp"
#include "services/app_insights_repository.hpp"
#include "services/requestable.hpp"

namespace tivaro {

class PostAppInsightEventUseCase {
 public:
  using Clock = std::function<platform::Instant()>;

  explicit PostAppInsightEventUseCase(std::shared_ptr<AppInsightsRepository> repository,
                                      Clock now = platform::instantNow);

  // A missing request id is sent as "Unavailable".
  APIPublisher<Nothing> execute(EventOperation operation, const EventOutcome& outcome,
                                const std::optional<std::string>& requestId = std::nullopt) const;

  const std::shared_ptr<AppInsightsRepository>& repository() const { return repository_; }

 private:
  std::shared_ptr<AppInsightsRepository> repository_;
  Clock now_;
};

constexpr std::string_view injectionName(const PostAppInsightEventUseCase*) { return "PostAppInsightEventUseCase"; }

}  // namespace tivaro
