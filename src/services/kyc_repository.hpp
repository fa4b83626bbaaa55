#pragma once
// The link into the identity vendor's hosted verification flow.
#include <memory>
#include <string>
#include <string_view>

#include "model/kyc_info_flow_data.hpp"
#include "services/base_repository.hpp"

namespace tivaro {

// Where the verification flow starts and where it ends.
struct KycInfoFlow {
  std::string url;
  std::string redirectUrl;

  friend bool operator==(const KycInfoFlow&, const KycInfoFlow&) = default;
};

class KycRepository : public BaseRepository {
 public:
  // GET /v1/senders/verification/link with the default headers plus "senderId".
  virtual APIPublisher<KycInfoFlow> fetchVerificationLink(std::string_view senderId) = 0;
};

// Made by the identity-verification screen itself (not registered in the container).
class KycRepositoryImpl final : public KycRepository {
 public:
  explicit KycRepositoryImpl(std::shared_ptr<Requestable> service);

  std::shared_ptr<Requestable> service() const override { return service_; }

  APIPublisher<KycInfoFlow> fetchVerificationLink(std::string_view senderId) override;

 private:
  std::shared_ptr<Requestable> service_;
};

}  // namespace tivaro
