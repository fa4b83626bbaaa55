#pragma once
// What a launch does with the token the host delivered: store it with its claims, the launch's
// provider and method and the production-host choice, then report "Start Auth".
#include <optional>
#include <string>

#include "core/logger.hpp"
#include "core/tivaro_configuration.hpp"

namespace tivaro {

// Main thread. A token whose claims cannot be read still goes through, with empty ids.
// All written fields are published as one snapshot before the event is logged.
void handleTokenSuccess(const std::string& token, std::optional<RSP> rsp,
                        std::optional<TransferMethod> singleMethod, Logger& logger,
                        TivaroConfiguration& configuration = TivaroConfiguration::shared());

}  // namespace tivaro
