/*
 * Checks the JSON coding of the card session, card status and cancel transfer request records:
 * which keys are required, which may be absent or null, and that encoding writes no key for an
 * absent optional while keeping requestId when present.
 */
#include "model/card_session_dto.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/cancel_transfer_request.hpp"

namespace tivaro {
namespace {

using platform::decodeJsonText;
using platform::encodeJson;

TEST(CardSessionDTO, IdIsOptionalAndCvvFlagRequired) {
  auto withoutId = decodeJsonText<CardSessionDTO>(R"({"cvv2Required": false})");
  ASSERT_TRUE(withoutId) << withoutId.error().message();
  EXPECT_EQ(withoutId->id, std::nullopt);
  EXPECT_FALSE(withoutId->cvv2Required);
  // Compared as parsed JSON, so key order does not matter; the absent id writes no key.
  EXPECT_EQ(*encodeJson(*withoutId), nlohmann::json::parse(R"({"cvv2Required": false})"));

  auto full = decodeJsonText<CardSessionDTO>(R"({"id": "s1", "cvv2Required": true, "requestId": "r"})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->id, "s1");
  EXPECT_TRUE(full->cvv2Required);
  EXPECT_EQ(*encodeJson(*full), nlohmann::json::parse(R"({"id": "s1", "cvv2Required": true, "requestId": "r"})"));

  // A missing or null cvv2Required, or an id that is not a string, rejects the session.
  for (const char* text : {R"({"id": "s1"})", R"({"id": "s1", "cvv2Required": null})", R"({"id": 5, "cvv2Required": true})"}) {
    EXPECT_FALSE(decodeJsonText<CardSessionDTO>(text)) << text;
  }
}

TEST(CardStatus, OnlyTheSessionIdIsRequired) {
  auto bare = decodeJsonText<CardStatus>(R"({"id": "s1"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->id, "s1");
  EXPECT_EQ(bare->status, std::nullopt);
  EXPECT_EQ(bare->cardId, std::nullopt);
  EXPECT_EQ(*encodeJson(*bare), nlohmann::json::parse(R"({"id": "s1"})"));

  // Unknown keys such as cardId2 are ignored on decode.
  auto done = decodeJsonText<CardStatus>(R"({"id": "s1", "status": "COMPLETED", "cardId": "c7", "cardId2": 1})");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->status, "COMPLETED");
  EXPECT_EQ(done->cardId, "c7");

  // The id is required and must be a non-null string, and a numeric cardId also fails.
  for (const char* text : {R"({"status": "EXPIRED"})", R"({"id": null})", R"({"id": "s1", "cardId": 7})"}) {
    EXPECT_FALSE(decodeJsonText<CardStatus>(text)) << text;
  }
}

TEST(CancelTransferRequest, BodyHoldsExactlyTheTwoKeys) {
  const CancelTransferRequest body{"NO_RCV_LOC", "S1"};
  // The keys come out in the order cancellationReason, senderId.
  EXPECT_EQ(*platform::encodeJsonText(body), R"({"cancellationReason":"NO_RCV_LOC","senderId":"S1"})");
  // Empty texts are still written.
  EXPECT_EQ(*encodeJson(CancelTransferRequest{}), nlohmann::json::parse(R"({"cancellationReason": "", "senderId": ""})"));
}

}  // namespace
}  // namespace tivaro
