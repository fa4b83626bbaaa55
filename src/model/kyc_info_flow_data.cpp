/*
 * Decodes the verification-link answer; url and redirectUrl must both be present, and requestId
 * may be absent and is overwritten when decoded as a whole response.
 */
#include "model/kyc_info_flow_data.hpp"

namespace tivaro {

platform::JsonResult<KycInfoFlowData> KycInfoFlowData::decode(const platform::JsonReader& reader) {
  KycInfoFlowData data;
  data.requestId = reader.optional<std::string>("requestId");
  data.url = reader.required<std::string>("url");
  data.redirectUrl = reader.required<std::string>("redirectUrl");
  return reader.finish(std::move(data));
}

}  // namespace tivaro
