/*
 * Decodes the sender's transfer list and its paging block from JSON. Both top-level fields and all
 * four paging counts are required, and requestId is left unset because it is never read from JSON.
 */
#include "model/transfers.hpp"

namespace tivaro {

platform::JsonResult<Transfers::Pagination> Transfers::Pagination::decode(const platform::JsonReader& reader) {
  Pagination pagination;
  pagination.offset = reader.required<std::int64_t>("offset");
  pagination.limit = reader.required<std::int64_t>("limit");
  pagination.count = reader.required<std::int64_t>("count");
  pagination.total = reader.required<std::int64_t>("total");
  return reader.finish(std::move(pagination));
}

platform::JsonResult<Transfers> Transfers::decode(const platform::JsonReader& reader) {
  Transfers list;
  list.transfers = reader.required<std::vector<std::shared_ptr<Transfer>>>("transfers");
  list.pagination = reader.required<Pagination>("pagination");
  return reader.finish(std::move(list));
}

}  // namespace tivaro
