#include "model/nothing.hpp"

namespace tivaro {

platform::JsonResult<Nothing> Nothing::decode(const platform::JsonReader& reader) {
  Nothing nothing;
  // Reading the key also refuses a body that is not an object.
  nothing.requestId = reader.optional<std::string>("requestId");
  return reader.finish(std::move(nothing));
}

}  // namespace tivaro
