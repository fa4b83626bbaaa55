/*
 * Reads the two policy responses; neither type is ever encoded.
 */
#include "model/sender_terms_status.hpp"

namespace tivaro {

platform::JsonResult<SenderTermsStatus> SenderTermsStatus::decode(const platform::JsonReader& reader) {
  SenderTermsStatus status;
  status.requestId = reader.optional<std::string>("requestId");
  status.hasAcceptedAllPolicies = reader.required<bool>("hasAcceptedAllPolicies");
  return reader.finish(std::move(status));
}

platform::JsonResult<AcceptedSenderTerms> AcceptedSenderTerms::decode(const platform::JsonReader& reader) {
  AcceptedSenderTerms terms;
  terms.requestId = reader.optional<std::string>("requestId");
  // A required list in which each entry is read as text; an empty list still counts as present.
  terms.acceptedPolicies = reader.required<std::vector<std::string>>("acceptedPolicies");
  return reader.finish(std::move(terms));
}

}  // namespace tivaro
