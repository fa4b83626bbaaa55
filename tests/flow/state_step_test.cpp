/*
 * Checks StateStep, a step kind with an optional payload: a flag, field sets, transfers or a
 * sender account. Case names follow declaration order, and equality and hashing look only at the
 * kind, never the payload. JSON encodes a step as a single-key object named after its case, with
 * payload values under "_0" and "_1". Decoding picks the one key that is a case name, ignores
 * other keys and reports typed errors with a dotted path. The tests round-trip every payload kind
 * through encodeJsonText and decodeJsonText.
 */
#include "flow/state_step.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

#include "platform/data/json.hpp"

namespace tivaro {
namespace {

TEST(StateStep, CaseNamesFollowDeclarationOrder) {
  const char* expected[] = {
      "home",         "recipientList",  "transferHistory", "pendintTransferList", "startTransfer", "senderAccountList",
      "senderAccount", "recipientProfile", "recipient",     "missing",             "cash",          "bank",
      "card",         "mobileWallet",   "visaBranding",    "pany",                "additionalInfo", "review",
      "transfer",     "transferDetails", "receipt",        "finish",              "undefined",
  };
  // Ties the list to kindCount, so adding a kind without naming it here fails.
  ASSERT_EQ(std::size(expected), StateStep::kindCount);
  for (std::size_t i = 0; i < StateStep::kindCount; ++i) {
    EXPECT_EQ(StateStep::caseName(static_cast<StateStep::Kind>(i)), expected[i]);
  }
  // A default-constructed step is undefined.
  EXPECT_EQ(StateStep().caseName(), "undefined");
  EXPECT_EQ(StateStep::recipientList(true).caseName(), "recipientList");
}

TEST(StateStep, EqualityAndHashingIgnoreThePayload) {
  const std::hash<StateStep> hash;
  EXPECT_EQ(StateStep::recipientList(true), StateStep::recipientList(false));
  EXPECT_EQ(hash(StateStep::recipientList(true)), hash(StateStep::recipientList(false)));
  // The hash is the hash of the case name alone, which is why payloads never affect it.
  EXPECT_EQ(hash(StateStep::senderAccountList(true)), std::hash<std::string_view>{}("senderAccountList"));
  EXPECT_NE(StateStep::recipientList(true), StateStep::senderAccountList(true));
  EXPECT_NE(StateStep::home(), StateStep::undefined());

  // Three insertions, two elements: the two recipientList steps collide as equal.
  std::unordered_set<StateStep> set{StateStep::recipientList(true), StateStep::recipientList(false), StateStep::review()};
  EXPECT_EQ(set.size(), 2u);
}

std::string encoded(const StateStep& step) {
  auto text = platform::encodeJsonText(step);
  // Yields the error text on failure, so a mismatch shows the reason in the comparison.
  return text ? *text : "encoding failed: " + text.error().message();
}

TEST(StateStepJson, RoundTripsEveryPayloadKind) {
  FieldSets set;
  set.fieldSetId = "RECIPIENT";
  // An empty but present field list encodes as "fields":[].
  set.fields = std::vector<RecipientFields>{};
  struct Case {
    StateStep step;
    const char* json;
  };
  // Kinds without payload encode as an empty object; a flag sits under "_0".
  const Case cases[] = {
      {StateStep::startTransfer(), R"({"startTransfer":{}})"},
      {StateStep::undefined(), R"({"undefined":{}})"},
      {StateStep::recipientList(true), R"({"recipientList":{"_0":true}})"},
      {StateStep::senderAccountList(false), R"({"senderAccountList":{"_0":false}})"},
      {StateStep::missing({set}), R"({"missing":{"_0":[{"fieldSetId":"RECIPIENT","fields":[]}]}})"},
      {StateStep::missing({}), R"({"missing":{"_0":[]}})"},
  };
  // Encode, decode and re-encode, so the decoder accepts what the encoder writes and loses
  // nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(encoded(c.step), c.json);
    auto decoded = platform::decodeJsonText<StateStep>(c.json);
    ASSERT_TRUE(decoded) << c.json << ": " << decoded.error().message();
    EXPECT_EQ(decoded->kind(), c.step.kind());
    EXPECT_EQ(decoded->payloadFlag(), c.step.payloadFlag());
    EXPECT_EQ(encoded(*decoded), c.json);
  }
  auto missing = platform::decodeJsonText<StateStep>(R"({"missing":{"_0":[{"fieldSetId":"RECIPIENT","fields":[]}]}})");
  ASSERT_TRUE(missing);
  ASSERT_EQ(missing->payloadFieldSets().size(), 1u);
  EXPECT_EQ(missing->payloadFieldSets()[0].fieldSetId, "RECIPIENT");
}

std::shared_ptr<Transfer> makeTransfer(const std::string& id) {
  auto t = std::make_shared<Transfer>();
  t->transferId = id;
  t->status = "Pending";
  return t;
}

TEST(StateStep, TransferStepsAreEqualWhateverTheTransfer) {
  const auto a = StateStep::transfer(makeTransfer("A"));
  const auto b = StateStep::transfer(makeTransfer("B"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<StateStep>{}(a), std::hash<StateStep>{}(b));
  // Same transfer, different kinds: only the kind decides equality.
  EXPECT_NE(a, StateStep::receipt(a.payloadTransfer()));
  // A copy shares the transfer rather than copying it.
  const StateStep copy = a;
  EXPECT_EQ(copy.payloadTransfer(), a.payloadTransfer());
  // Different transfer lists still compare equal.
  EXPECT_EQ(StateStep::transferHistory({makeTransfer("A")}), StateStep::transferHistory({}));
}

TEST(StateStepJson, TransferPayloadsRoundTrip) {
  const auto t = makeTransfer("T-1");
  SenderAccount card;
  card.accountId = "ACC-9";
  // Only the members makeTransfer sets appear in the encoded transfer.
  const std::string transferJson = R"({"transferId":"T-1","status":"Pending"})";
  struct Case {
    StateStep step;
    std::string json;
  };
  const Case cases[] = {
      {StateStep::visaBranding(t), R"({"visaBranding":{"_0":)" + transferJson + "}}"},
      {StateStep::transfer(t), R"({"transfer":{"_0":)" + transferJson + "}}"},
      {StateStep::receipt(t), R"({"receipt":{"_0":)" + transferJson + "}}"},
      {StateStep::transferHistory({t, makeTransfer("T-2")}),
       R"({"transferHistory":{"_0":[)" + transferJson + R"(,{"transferId":"T-2","status":"Pending"}]}})"},
      {StateStep::pendintTransferList({}), R"({"pendintTransferList":{"_0":[]}})"},
      {StateStep::transferDetails(t, card),
       R"({"transferDetails":{"_0":)" + transferJson + R"(,"_1":{"accountId":"ACC-9","fields":[]}}})"},
      {StateStep::transferDetails(t, std::nullopt), R"({"transferDetails":{"_0":)" + transferJson + "}}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encoded(c.step), c.json);
    auto decoded = platform::decodeJsonText<StateStep>(c.json);
    ASSERT_TRUE(decoded) << c.json << ": " << decoded.error().message();
    EXPECT_EQ(decoded->kind(), c.step.kind());
    EXPECT_EQ(decoded->payloadTransfers().size(), c.step.payloadTransfers().size());
    EXPECT_EQ(decoded->payloadTransfer() != nullptr, c.step.payloadTransfer() != nullptr);
    EXPECT_EQ(encoded(*decoded), c.json);
  }

  // An explicit null "_1" decodes as no sender account, and re-encoding drops the key.
  auto details = platform::decodeJsonText<StateStep>(R"({"transferDetails":{"_0":{"transferId":"X"},"_1":null}})");
  ASSERT_TRUE(details) << details.error().message();
  ASSERT_NE(details->payloadTransfer(), nullptr);
  EXPECT_EQ(details->payloadTransfer()->transferId, "X");
  EXPECT_EQ(details->payloadSenderAccount(), std::nullopt);
  EXPECT_EQ(encoded(*details), R"({"transferDetails":{"_0":{"transferId":"X"}}})");

  auto withCard = platform::decodeJsonText<StateStep>(R"({"transferDetails":{"_0":{"transferId":"X"},"_1":{"accountId":"C","fields":[]}}})");
  ASSERT_TRUE(withCard) << withCard.error().message();
  ASSERT_TRUE(withCard->payloadSenderAccount());
  EXPECT_EQ(withCard->payloadSenderAccount()->accountId, "C");

  // A step without its transfer cannot be written.
  auto broken = platform::encodeJsonText(StateStep::transfer(nullptr));
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().kind, platform::JsonErrorKind::invalidValue);
}

TEST(StateStepJson, OnlyCaseNamesCountAsKeys) {
  struct Case {
    const char* json;
    StateStep::Kind kind;
    bool flag;
  };
  // Extra top-level keys that are not case names are ignored, even a near-spelling beside the real
  // one. Extra payload keys are ignored too, and "_0" on a payload-less kind such as review is not
  // read.
  const Case cases[] = {
      {R"({"home":{},"extra":1})", StateStep::Kind::home, false},
      {R"({"pendintTransferList":{"_0":[]},"pendingTransferList":{}})", StateStep::Kind::pendintTransferList, false},
      {R"({"transferDetails":{"_0":{"transferId":"X"},"_2":1}})", StateStep::Kind::transferDetails, false},
      {R"({"review":{"_0":false,"unknown":[1]}})", StateStep::Kind::review, false},  // content ignored
      {R"({"recipientList":{"_0":true,"_1":false,"x":null}})", StateStep::Kind::recipientList, true},
  };
  for (const auto& c : cases) {
    auto decoded = platform::decodeJsonText<StateStep>(c.json);
    ASSERT_TRUE(decoded) << c.json << ": " << decoded.error().message();
    EXPECT_EQ(decoded->kind(), c.kind) << c.json;
    EXPECT_EQ(decoded->payloadFlag(), c.flag) << c.json;
  }
}

TEST(StateStepJson, DecodingFailures) {
  using platform::JsonErrorKind;
  struct Case {
    const char* json;
    JsonErrorKind kind;
    const char* path;
    const char* description;  // checked when not null
  };
  // Used whenever the count of case-name keys is not exactly one: none, a wrong-cased name, or two
  // names.
  const char* keyCount = "Invalid number of keys found, expected one.";
  // A non-object payload is a typeMismatch at the kind. A missing "_0" is keyNotFound, and a null
  // one is valueNotFound. Nested failures carry indexed paths such as "missing._0[0].fieldSetId".
  const Case cases[] = {
      {R"({})", JsonErrorKind::typeMismatch, "", keyCount},
      {R"({"Home":{}})", JsonErrorKind::typeMismatch, "", keyCount},
      {R"({"home":{},"review":{}})", JsonErrorKind::typeMismatch, "", keyCount},
      {R"({"home":true})", JsonErrorKind::typeMismatch, "home", nullptr},
      {R"({"home":null})", JsonErrorKind::typeMismatch, "home", nullptr},
      {R"({"recipientList":{}})", JsonErrorKind::keyNotFound, "recipientList._0", nullptr},
      {R"({"recipientList":{"_0":null}})", JsonErrorKind::valueNotFound, "recipientList._0", nullptr},
      {R"({"senderAccountList":{"_0":1}})", JsonErrorKind::typeMismatch, "senderAccountList._0", nullptr},
      {R"({"missing":{"_0":[{"fieldSetName":"x"}]}})", JsonErrorKind::keyNotFound, "missing._0[0].fieldSetId", nullptr},
      {R"({"transfer":{}})", JsonErrorKind::keyNotFound, "transfer._0", nullptr},
      {R"({"receipt":{"_0":[]}})", JsonErrorKind::typeMismatch, "receipt._0", nullptr},
      {R"({"transferDetails":{"_1":{"accountId":"C","fields":[]}}})", JsonErrorKind::keyNotFound, "transferDetails._0", nullptr},
      {R"({"transferDetails":{"_0":{"transferId":"X"},"_1":{"fields":[]}}})", JsonErrorKind::keyNotFound,
       "transferDetails._1.accountId", nullptr},
      {R"({"transferHistory":{"_0":[{"transferId":"A"},{"status":"Pending"}]}})", JsonErrorKind::keyNotFound,
       "transferHistory._0[1].transferId", nullptr},
      {R"(["home"])", JsonErrorKind::typeMismatch, "", nullptr},
  };
  for (const auto& c : cases) {
    auto decoded = platform::decodeJsonText<StateStep>(c.json);
    ASSERT_FALSE(decoded) << c.json;
    EXPECT_EQ(decoded.error().kind, c.kind) << c.json << ": " << decoded.error().message();
    EXPECT_EQ(decoded.error().path, c.path) << c.json;
    if (c.description) {
      EXPECT_EQ(decoded.error().description, c.description) << c.json;
    }
  }
  // Nested in a record, the error names the path of the step object.
  struct Holder {
    StateStep step;
    // required records a failure that finish then returns, so the step's own error surfaces
    // through the holder.
    static platform::JsonResult<Holder> decode(const platform::JsonReader& r) {
      Holder h;
      h.step = r.required<StateStep>("step");
      return r.finish(std::move(h));
    }
  };
  auto nested = platform::decodeJsonText<Holder>(R"({"step":{"nope":{}}})");
  ASSERT_FALSE(nested);
  // The path stops at "step", because the failure is the key count of the step object itself, not
  // something inside it.
  EXPECT_EQ(nested.error().path, "step");
  EXPECT_EQ(nested.error().description, keyCount);
}

}  // namespace
}  // namespace tivaro
