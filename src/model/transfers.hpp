#pragma once
// The sender's transfer list. Shared as one std::shared_ptr<Transfers>, never copied; only read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/transfer.hpp"
#include "platform/data/json.hpp"

namespace tivaro {

class Transfers {
 public:
  static constexpr bool isLoggableModel = true;

  // Paging as the platform reports it. The module asks for no page and never reads these, but a
  // list without complete paging is still refused.
  struct Pagination {
    std::int64_t offset = 0;
    std::int64_t limit = 0;
    std::int64_t count = 0;
    std::int64_t total = 0;

    static platform::JsonResult<Pagination> decode(const platform::JsonReader& reader);
  };

  // Set by the request core from the response; never read from JSON.
  std::optional<std::string> requestId;
  // One element that fails fails the whole list.
  std::vector<std::shared_ptr<Transfer>> transfers;
  Pagination pagination;

  Transfers() = default;
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;
  Transfers(Transfers&&) = default;
  Transfers& operator=(Transfers&&) = default;

  static platform::JsonResult<Transfers> decode(const platform::JsonReader& reader);
};

}  // namespace tivaro
