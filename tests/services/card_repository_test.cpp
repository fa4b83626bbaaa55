/*
 * Tests CardRepository against testing::SeededPlatform, a fake server whose await drives a
 * repository call to its result. One test opens a sender session and a recipient session, then
 * polls one session's status until the fake saves a card, and checks the requests sent. The other
 * scripts a creation reply without an id and checks the shape of the failure. sessionRequest and
 * kCustomization describe the same customization, once as the request struct and once as the JSON
 * the server must receive.
 */
#include "services/card_repository.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/localization.hpp"
#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

using Json = nlohmann::json;

// Every customization field matches kCustomization, and only entityMode varies, so the request
// comparisons differ in that field alone.
CreateCardSessionRequest sessionRequest(std::string entityMode) {
  return {std::move(entityMode),
          {"#1F6FEB", "Continue", "en-US", {"SF Pro Display", 14, "400"}, {"SF Pro Display", 18, "500"}, 10,
           "Add a new debit card", "Your card is kept by the platform"}};
}

const Json kCustomization = {{"primaryColor", "#1F6FEB"},
                             {"submitButtonLabel", "Continue"},
                             {"locale", "en-US"},
                             {"texts", {{"family", "SF Pro Display"}, {"size", 14}, {"weight", "400"}}},
                             {"inputs", {{"family", "SF Pro Display"}, {"size", 18}, {"weight", "500"}}},
                             {"submitBorderRadius", 10},
                             {"title", "Add a new debit card"},
                             {"description", "Your card is kept by the platform"}};

TEST(CardRepository, OpensSessionsAndReadsTheirStatus) {
  testing::SeededPlatform platform;
  CardRepository repository(platform.service);

  // The sender's card asks for its security code, a recipient's does not.
  const auto sender = platform.await(repository.createCardSession(sessionRequest("SENDER")));
  ASSERT_TRUE(sender.hasValue()) << sender.error().error.message;
  // Session ids cos-9001 and cos-9002 follow the order in which the sessions were opened.
  EXPECT_EQ(sender.value(), (CardCreatedSession{"cos-9001", false}));
  const auto recipient = platform.await(repository.createCardSession(sessionRequest("RECIPIENT")));
  ASSERT_TRUE(recipient.hasValue());
  EXPECT_EQ(recipient.value(), (CardCreatedSession{"cos-9002", true}));

  // The fake platform saves the card after three polls.
  std::vector<std::string> statuses;
  for (int poll = 0; poll < 4; ++poll) {
    const auto status = platform.await(repository.fetchCardSessionStatus("cos-9001"));
    ASSERT_TRUE(status.hasValue());
    // Folds each poll into one string: a missing status becomes empty, and a present card id
    // appends " with card".
    statuses.push_back(status.value().status.value_or("") + (status.value().cardId ? " with card" : ""));
    EXPECT_EQ(status.value().id, "cos-9001");
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{"PENDING", "PENDING", "PENDING", "COMPLETED with card"}));

  const auto requests = platform.server.requests();
  // Two creations plus four polls make six requests. Only the first three are matched; the later
  // polls are just counted.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_TRUE(testing::matches(requests[0], {"POST", "/v1/card-onboarding-sessions",
                                             Json{{"entityMode", "SENDER"}, {"customization", kCustomization}}}));
  EXPECT_TRUE(testing::matches(requests[1], {"POST", "/v1/card-onboarding-sessions",
                                             Json{{"entityMode", "RECIPIENT"}, {"customization", kCustomization}}}));
  // A status GET carries no body, so the expected body is nullopt.
  EXPECT_TRUE(testing::matches(requests[2], {"GET", "/v1/card-onboarding-sessions/cos-9001", std::nullopt}));
}

TEST(CardRepository, ASessionWithoutAnIdEndsAsTheGenericError) {
  testing::SeededPlatform platform;
  // Replaces the seeded creation reply with a 201 whose body has no id field.
  platform.server.script("POST", "/v1/card-onboarding-sessions", sandbox::Reply{201, {}, R"({"cvv2Required":true})", {}});
  CardRepository repository(platform.service);

  const auto result = platform.await(repository.createCardSession(sessionRequest("SENDER")));
  ASSERT_FALSE(result.hasValue());
  // The message is the localized generic API text followed by a parenthesized detail. Only that
  // prefix is checked.
  EXPECT_TRUE(result.error().error.message.starts_with(localizedString("tvk_error_api_message") + " ("));
  EXPECT_EQ(result.error().error.code, std::nullopt);
  // Neither an error code nor a request reference is attached to this failure.
  EXPECT_EQ(result.error().request, std::nullopt);
}

}  // namespace
}  // namespace tivaro
