/*
 * Checks KycRepositoryImpl::fetchVerificationLink against the seeded platform. The result holds
 * the flow URL and the completion URL on the server's base URL. The one GET sends the sender id
 * only as a "senderId" header, next to the four default headers.
 */
#include "services/kyc_repository.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

TEST(KycRepository, AsksForTheLinkWithTheSenderIdHeader) {
  testing::SeededPlatform platform;
  KycRepositoryImpl repository(platform.service);

  const auto result = platform.await(repository.fetchVerificationLink("snd-7c41e2"));
  ASSERT_TRUE(result.hasValue()) << result.error().error.message;
  // The sender id also appears in the returned flow path, while the request path itself stays
  // fixed.
  EXPECT_EQ(result.value(), (KycInfoFlow{platform.server.baseUrl() + "/kyc/flow/snd-7c41e2?session=idv-20481",
                                         platform.server.baseUrl() + "/kyc/complete"}));

  const auto requests = platform.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(testing::matches(requests[0], {"GET", "/v1/senders/verification/link", std::nullopt}));
  EXPECT_EQ(requests[0].header("senderId"), "snd-7c41e2");
  // Exactly the four default headers and "senderId", besides the transport's own.
  std::set<std::string> names;
  for (const auto& [name, value] : requests[0].headers) {
    // Host, Accept and Accept-Encoding are added by the HTTP transport, so they are left out of
    // the comparison.
    if (name != "Host" && name != "Accept" && name != "Accept-Encoding") names.insert(name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Authorization", "Accept-Language", "Content-Type", "SDK-Version", "senderId"}));
}

}  // namespace
}  // namespace tivaro
