/*
 * Checks that a Transfers list decodes from JSON only when the list and every pagination field are
 * well formed. It also checks that the request id passed with a response takes the place of the
 * one in the body.
 */
#include "model/transfers.hpp"

#include <gtest/gtest.h>

#include "model/loggable_model.hpp"

namespace tivaro {
namespace {

using platform::decodeJsonText;

// Compile-time check that Transfers meets the LoggableModel concept.
static_assert(LoggableModel<Transfers>);

constexpr const char* kPagination = R"("pagination": {"offset": 0, "limit": 20, "count": 2, "total": 2})";

// Wraps a transfers array text and a pagination member text into one object, e.g. listOf("[]")
// gives an empty list with kPagination.
std::string listOf(const char* transfers, const char* pagination = kPagination) {
  return std::string("{\"transfers\": ") + transfers + ", " + pagination + "}";
}

TEST(Transfers, DecodesTheWholeListOrNothing) {
  auto empty = decodeJsonText<Transfers>(listOf("[]"));
  ASSERT_TRUE(empty) << empty.error().message();
  EXPECT_TRUE(empty->transfers.empty());
  EXPECT_EQ(empty->pagination.limit, 20);

  // Entries are not merged by transferId, so two entries with t1 stay as two. status is optional
  // in an entry, while transferId is not.
  auto two = decodeJsonText<Transfers>(listOf(R"([{"transferId": "t1", "status": "Pending"}, {"transferId": "t1"}])"));
  ASSERT_TRUE(two);
  ASSERT_EQ(two->transfers.size(), 2u);
  EXPECT_EQ(two->transfers[0]->status, "Pending");
  EXPECT_NE(two->transfers[0], two->transfers[1]);  // same id, two transfers
  EXPECT_EQ(two->requestId, std::nullopt);

  // Each text breaks one rule: a missing member, a missing total, a limit that is a string or a
  // fraction, null pagination, an entry without transferId, a null entry or a null list. One bad
  // entry fails the whole decode.
  const std::string failing[] = {
      R"({"transfers": []})",
      R"({"pagination": {"offset": 0, "limit": 20, "count": 0, "total": 0}})",
      listOf("[]", R"("pagination": {"offset": 0, "limit": 20, "count": 0})"),
      listOf("[]", R"("pagination": {"offset": 0, "limit": "20", "count": 0, "total": 0})"),
      listOf("[]", R"("pagination": {"offset": 0, "limit": 20.5, "count": 0, "total": 0})"),
      listOf("[]", R"("pagination": null)"),
      listOf(R"([{"transferId": "t1"}, {"status": "Pending"}])"),
      listOf(R"([{"transferId": "t1"}, null])"),
      listOf("null"),
  };
  for (const auto& text : failing) {
    EXPECT_FALSE(decodeJsonText<Transfers>(text)) << text;
  }
}

TEST(Transfers, ResponseRequestIdReplacesTheBodys) {
  // The body carries requestId "body", inserted just after the opening brace. With no response id
  // given, the decoded value holds an empty id instead of the body's.
  auto list = decodeResponse<std::shared_ptr<Transfers>>(listOf("[]").insert(1, R"("requestId": "body", )"),
                                                         std::nullopt);
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)->requestId, "");
}

}  // namespace
}  // namespace tivaro
