/*
 * Pins down the JSON layer. JsonReader decodes records through their static decode functions, and
 * JsonWriter encodes them through encode. Both report failures as a kind plus a dotted path with
 * list indexes. A record's decode reads its fields in order and hands the value to finish(), which
 * returns the first recorded failure instead, if any. decodeJsonText reads text without building a
 * Json first and must agree with decodeJson on the parsed value. Text output keeps member order,
 * writes numbers in one fixed form and can escape slashes.
 */
#include "platform/data/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace tivaro::platform {
namespace {

enum class Method { bank, cash };

// Pairs each Method value with its exact JSON text; decoding and encoding the enum go through this
// list.
constexpr auto jsonEnumCases(Method) {
  using C = JsonEnumCase<Method>;
  return std::array{C{"BANK_ACCOUNT", Method::bank}, C{"CASH_PICKUP", Method::cash}};
}

struct Currency {
  std::string code;
  std::optional<std::int64_t> decimalPlaces;

  // A failed read does not stop the later ones; finish returns the first failure recorded, or the
  // record when there is none.
  static JsonResult<Currency> decode(const JsonReader& r) {
    Currency c;
    c.code = r.required<std::string>("code");
    c.decimalPlaces = r.optional<std::int64_t>("decimalPlaces");
    return r.finish(std::move(c));
  }
  void encode(JsonWriter& w) const {
    w.put("code", code);
    w.putOptional("decimalPlaces", decimalPlaces);
  }
  bool operator==(const Currency&) const = default;
};

struct Corridor {
  Currency currency;
  Method method{};
  double rate = 0;
  bool active = false;
  std::vector<std::string> tags;

  static JsonResult<Corridor> decode(const JsonReader& r) {
    Corridor c;
    c.currency = r.required<Currency>("currency");
    c.method = r.required<Method>("method");
    c.rate = r.required<double>("rate");
    c.active = r.required<bool>("active");
    // A missing or null tags key leaves the list empty.
    c.tags = r.optional<std::vector<std::string>>("tags").value_or(std::vector<std::string>{});
    return r.finish(std::move(c));
  }
  void encode(JsonWriter& w) const {
    w.put("currency", currency);
    w.put("method", method);
    w.put("rate", rate);
    w.put("active", active);
    // An empty list is left out, which still decodes back to the same empty list through the
    // optional read.
    if (!tags.empty()) w.put("tags", tags);
  }
  bool operator==(const Corridor&) const = default;
};

struct Catalogue {
  std::vector<Corridor> corridors;
  std::optional<std::string> requestId;

  static JsonResult<Catalogue> decode(const JsonReader& r) {
    Catalogue c;
    c.corridors = r.required<std::vector<Corridor>>("corridors");
    c.requestId = r.optional<std::string>("requestId");
    return r.finish(std::move(c));
  }
  void encode(JsonWriter& w) const {
    w.put("corridors", corridors);
    w.put("requestId", requestId);
  }
};

// A bare value whose JSON type decides its case, like a form field's value.
struct AnyFieldValue {
  std::variant<std::string, std::int64_t, Currency> value;

  // A failed probe leaves no failure behind, so the next type can be tried. A value that matches
  // none becomes an empty string.
  static JsonResult<AnyFieldValue> decode(const JsonReader& r) {
    if (auto s = r.decode<std::string>()) return AnyFieldValue{*s};
    if (auto i = r.decode<std::int64_t>()) return AnyFieldValue{*i};
    if (auto c = r.decode<Currency>()) return AnyFieldValue{*c};
    return AnyFieldValue{std::string()};
  }
  void encode(JsonWriter& w) const {
    // set writes the held alternative as the bare value rather than as a member.
    std::visit([&](const auto& v) { w.set(v); }, value);
  }
};

const char* const kCorridor = R"({"currency":{"code":"MXN","decimalPlaces":2},"method":"CASH_PICKUP","rate":17.5,"active":true})";

// Starts from the valid corridor and replaces one key, or removes it when value is the discarded
// marker.
Json corridorWith(const std::string& key, Json value) {
  Json j = Json::parse(kCorridor);
  if (value.is_discarded()) {
    j.erase(key);
  } else {
    j[key] = std::move(value);
  }
  return j;
}

TEST(JsonReader, DecodesNestedRecordsListsAndEnums) {
  const auto result = decodeJsonText<Catalogue>(std::string(R"({"corridors":[)") + kCorridor + "]}");
  ASSERT_TRUE(result) << result.error().message();
  ASSERT_EQ(result->corridors.size(), 1u);
  const Corridor& c = result->corridors[0];
  EXPECT_EQ(c.currency, (Currency{"MXN", 2}));
  EXPECT_EQ(c.method, Method::cash);
  EXPECT_DOUBLE_EQ(c.rate, 17.5);
  EXPECT_TRUE(c.active);
  EXPECT_FALSE(result->requestId.has_value());
}

struct StrictCase {
  const char* name;
  const char* key;
  Json value;  // discarded: the key is removed
  JsonErrorKind kind;
  const char* expectedType;
};

class JsonStrictness : public ::testing::TestWithParam<StrictCase> {};

// Each case breaks a single top-level key, so both path and key equal that key.
TEST_P(JsonStrictness, FailsWithKindAndPath) {
  const auto& c = GetParam();
  const auto result = decodeJson<Corridor>(corridorWith(c.key, c.value));
  ASSERT_FALSE(result) << c.name;
  EXPECT_EQ(result.error().kind, c.kind) << result.error().message();
  EXPECT_EQ(result.error().path, c.key);
  EXPECT_EQ(result.error().key, c.key);
  EXPECT_EQ(result.error().expectedType, c.expectedType) << result.error().message();
}

// The discarded value type serves as the "remove this key" marker for corridorWith.
const Json kMissing = Json::value_t::discarded;

// A missing key gives keyNotFound with no expected type, and null gives valueNotFound naming the
// type. A wrong JSON type gives typeMismatch. Enums are read as strings, so text outside the
// listed cases, including another letter case, gives dataCorrupted.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStrictness,
    ::testing::Values(
        StrictCase{"missing required", "rate", kMissing, JsonErrorKind::keyNotFound, ""},
        StrictCase{"null required number", "rate", nullptr, JsonErrorKind::valueNotFound, "Double"},
        StrictCase{"null required enum", "method", nullptr, JsonErrorKind::valueNotFound, "String"},
        StrictCase{"null required record", "currency", nullptr, JsonErrorKind::valueNotFound, "Object"},
        StrictCase{"text for a decimal", "rate", "17.5", JsonErrorKind::typeMismatch, "Double"},
        StrictCase{"number for a boolean", "active", 1, JsonErrorKind::typeMismatch, "Bool"},
        StrictCase{"text for a boolean", "active", "true", JsonErrorKind::typeMismatch, "Bool"},
        StrictCase{"number for an enum", "method", 1, JsonErrorKind::typeMismatch, "String"},
        StrictCase{"text for a record", "currency", "MXN", JsonErrorKind::typeMismatch, "Object"},
        StrictCase{"object for a list", "tags", Json::object(), JsonErrorKind::typeMismatch, "Array"},
        StrictCase{"enum text outside its list", "method", "CASH", JsonErrorKind::dataCorrupted, ""},
        StrictCase{"enum text in another case", "method", "cash_pickup", JsonErrorKind::dataCorrupted, ""}),
    [](const auto& info) {
      // Test names may contain only letters, digits and underscores, so any other character, such
      // as a space, becomes '_'.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// An integer field accepts a number only when it is whole and in range. 2.0 and 1e3 pass, while
// 1.5, 1e300 and values one past either int64 limit give dataCorrupted. A string or boolean gives
// typeMismatch instead.
TEST(JsonReader, IntegersAcceptWholeNumbersOnly) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> expected;  // nothing: fails
    JsonErrorKind kind = JsonErrorKind::dataCorrupted;
  };
  const Case cases[] = {
      {"2", 2},
      {"-7", -7},
      {"2.0", 2},
      {"1e3", 1000},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"1.5", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"1e300", std::nullopt},
      {"\"2\"", std::nullopt, JsonErrorKind::typeMismatch},
      {"true", std::nullopt, JsonErrorKind::typeMismatch},
  };
  for (const auto& c : cases) {
    const auto result = decodeJsonText<Currency>(std::string(R"({"code":"X","decimalPlaces":)") + c.json + "}");
    if (c.expected) {
      ASSERT_TRUE(result) << c.json << ": " << result.error().message();
      EXPECT_EQ(result->decimalPlaces, c.expected) << c.json;
    } else {
      ASSERT_FALSE(result) << c.json;
      EXPECT_EQ(result.error().kind, c.kind) << c.json << ": " << result.error().message();
      EXPECT_EQ(result.error().path, "decimalPlaces");
    }
  }
  // Narrower integer fields check their own range.
  EXPECT_EQ(decodeJsonText<std::int32_t>("2147483647").value(), 2147483647);
  // 2147483648 is one past the int32 maximum, and -1 is below the unsigned range; both are range
  // failures rather than type mismatches.
  EXPECT_EQ(decodeJsonText<std::int32_t>("2147483648").error().kind, JsonErrorKind::dataCorrupted);
  EXPECT_EQ(decodeJsonText<std::uint32_t>("-1").error().kind, JsonErrorKind::dataCorrupted);
}

// A double accepts integer text too, including 18446744073709551615, the largest unsigned 64-bit
// value, which becomes the nearest double. A quoted number is still a type mismatch.
TEST(JsonReader, DecimalsAcceptAnyNumber) {
  for (const auto& [text, expected] : std::vector<std::pair<std::string, double>>{
           {"100", 100.0}, {"-3", -3.0}, {"0.1", 0.1}, {"1e-3", 0.001}, {"18446744073709551615", 18446744073709551615.0}}) {
    const auto result = decodeJsonText<double>(text);
    ASSERT_TRUE(result) << text;
    EXPECT_DOUBLE_EQ(*result, expected) << text;
  }
  EXPECT_EQ(decodeJsonText<double>("\"1\"").error().kind, JsonErrorKind::typeMismatch);
}

TEST(JsonReader, OptionalKeyMissingOrNullIsAbsentButWrongTypeFails) {
  EXPECT_EQ(decodeJsonText<Currency>(R"({"code":"X"})").value(), (Currency{"X", std::nullopt}));
  EXPECT_EQ(decodeJsonText<Currency>(R"({"code":"X","decimalPlaces":null})").value(), (Currency{"X", std::nullopt}));
  // The text "2" is not converted to a number, so it fails as a type mismatch.
  const auto wrong = decodeJsonText<Currency>(R"({"code":"X","decimalPlaces":"2"})");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().kind, JsonErrorKind::typeMismatch);
  // Unknown keys are ignored.
  EXPECT_TRUE(decodeJsonText<Currency>(R"({"code":"X","other":[1,2]})"));
}

// Paths join keys with dots and list positions with [n]. A failing list element has an empty key,
// and a failure of the root value has an empty path and key. Example: the third corridor's
// currency lacks its code, giving "corridors[2].currency.code" with key "code".
TEST(JsonReader, ErrorPathsNameNestedKeysAndListIndexes) {
  struct Case {
    const char* json;
    JsonErrorKind kind;
    const char* path;
    const char* key;
  };
  const std::string ok = kCorridor;
  // "@" stands for a valid corridor.
  const Case cases[] = {
      {R"({"corridors":[@,@,{"currency":{},"method":"CASH_PICKUP","rate":1,"active":true}]})",
       JsonErrorKind::keyNotFound, "corridors[2].currency.code", "code"},
      {R"({"corridors":[@,{"currency":{"code":5},"method":"CASH_PICKUP","rate":1,"active":true}]})",
       JsonErrorKind::typeMismatch, "corridors[1].currency.code", "code"},
      {R"({"corridors":[@,null]})", JsonErrorKind::valueNotFound, "corridors[1]", ""},
      {R"({"corridors":[@,"x"]})", JsonErrorKind::typeMismatch, "corridors[1]", ""},
      {R"({"corridors":null})", JsonErrorKind::valueNotFound, "corridors", "corridors"},
      {R"({"corridors":[@],"requestId":7})", JsonErrorKind::typeMismatch, "requestId", "requestId"},
      {R"([])", JsonErrorKind::typeMismatch, "", ""},
      {R"(null)", JsonErrorKind::valueNotFound, "", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.json;
    // After each replacement the search resumes past the inserted corridor, so the inserted text
    // is never scanned again.
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + ok.size())) {
      text.replace(at, 1, ok);
    }
    const auto result = decodeJsonText<Catalogue>(text);
    ASSERT_FALSE(result) << text;
    EXPECT_EQ(result.error().kind, c.kind) << text << ": " << result.error().message();
    EXPECT_EQ(result.error().path, c.path) << text;
    EXPECT_EQ(result.error().key, c.key) << text;
  }
}

// method is missing, rate is text and active is a number. method is read before rate and active,
// so its keyNotFound is the failure reported, with a description that quotes the key.
TEST(JsonReader, FirstFailureWins) {
  const auto result = decodeJsonText<Corridor>(R"({"currency":{"code":"X"},"rate":"x","active":1})");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().path, "method");
  EXPECT_EQ(result.error().kind, JsonErrorKind::keyNotFound);
  EXPECT_EQ(result.error().description, "No value associated with key \"method\".");
}

TEST(JsonReader, InvalidTextIsDataCorrupted) {
  // Each text is invalid: empty, unclosed, a trailing comma, single quotes, a second value after
  // the first, a cut-off literal, a byte that is not valid UTF-8, a number too large for a double,
  // and a comment.
  for (const char* text : {"", "{", "{\"a\":1,}", "{'a':1}", "[1] 2", "nul", "\"\xff\"", "1e400", "{\"a\":1 // c\n}"}) {
    const auto result = decodeJsonText<Json>(text);
    ASSERT_FALSE(result) << text;
    EXPECT_EQ(result.error().kind, JsonErrorKind::dataCorrupted) << text;
    EXPECT_EQ(result.error().description, "The given data was not valid JSON.");
    EXPECT_FALSE(parseJson(text)) << text;
  }
  // Nesting is limited (values are copied and printed recursively); brackets in texts do not count.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // Up to 512 levels of nesting parse. 513 fails, and so does a depth of 200000, which is rejected
  // rather than followed.
  EXPECT_TRUE(parseJson(nested(512)));
  EXPECT_FALSE(parseJson(nested(513)));
  EXPECT_FALSE(parseJson(nested(200000)));
  // The text is an array holding one string of 1000 '[' and an escaped quote, so its depth is one.
  EXPECT_TRUE(parseJson("[\"" + std::string(1000, '[') + "\\\"[\"]"));
}

// Text is decoded without building a Json first; it must read exactly as its parsed Json does.
TEST(JsonReader, TextDecodesAsItsParsedJson) {
  // Collects what a record decoder can see, namely its keys, an optional field and the raw Json,
  // so the two decoding paths are compared on all three.
  struct Keyed {
    std::vector<std::string> keys;
    std::optional<std::int64_t> a;
    Json raw;
    static JsonResult<Keyed> decode(const JsonReader& r) {
      Keyed k;
      k.keys = r.keys();
      k.a = r.optional<std::int64_t>("a");
      k.raw = r.json();
      return r.finish(std::move(k));
    }
  };
  const auto same = [](const std::string& text) {
    const auto parsed = parseJson(text);
    ASSERT_TRUE(parsed) << text;
    const auto map = decodeJsonText<std::map<std::string, Currency>>(text);
    const auto fromJson = decodeJson<std::map<std::string, Currency>>(*parsed);
    ASSERT_EQ(bool(map), bool(fromJson)) << text;
    if (map) {
      EXPECT_EQ(*map, *fromJson) << text;
    } else {
      EXPECT_EQ(map.error(), fromJson.error()) << text << ": " << map.error().message();
    }
    const auto keyed = decodeJsonText<Keyed>(text);
    const auto keyedJson = decodeJson<Keyed>(*parsed);
    ASSERT_EQ(bool(keyed), bool(keyedJson)) << text;
    if (keyed) {
      EXPECT_EQ(keyed->keys, keyedJson->keys) << text;
      EXPECT_EQ(keyed->a, keyedJson->a) << text;
      EXPECT_EQ(keyed->raw, *parsed) << text;
      // Equality alone does not separate signed, unsigned and floating numbers, so the dumped
      // texts must match as well.
      EXPECT_EQ(keyed->raw.dump(), parsed->dump()) << text;  // number kinds kept
    } else {
      EXPECT_EQ(keyed.error(), keyedJson.error()) << text;
    }
  };
  // Worked example for the fourth text: keys are checked as b, m, z, so the reported failure is
  // the missing code under m, not the wrong type under z that comes first in the text.
  for (const char* text : {
           // A repeated key counts once, with its last value.
           R"({"a":{"code":"A"},"a":{"code":"B"}})",
           R"({"a":{"code":"A"},"b":{"code":"B"},"a":{}})",
           R"({"a":{},"b":{"code":"B"},"a":{"code":"A"}})",
           // A map's members are checked in key order, whatever the order of the text.
           R"({"z":{"code":1},"m":{},"b":{"code":"B"}})",
           R"({"b":{"code":"B","decimalPlaces":1.5},"a":{"code":"A","decimalPlaces":18446744073709551615}})",
           R"({"x":{"code":"X","decimalPlaces":-1e300}})",
           R"({"a":3,"q":[1,-2,3.5,1e2,18446744073709551615,"s",null,true,{}]})",
           R"({"a":"3"})",
           R"({"":{"code":""}})",
           R"({})",
       }) {
    same(text);
  }
  // Nesting is limited the same way as for parsed text.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(decodeJsonText<Json>(nested(512)));
  // Too deep a nesting read as text gets the same description as any invalid JSON.
  EXPECT_EQ(decodeJsonText<Json>(nested(513)).error().description, "The given data was not valid JSON.");
}

// Probes run in order string, integer, Currency. "12" quoted stays a string, 12 is an integer, and
// a record with a code is a Currency. 1.5 is not whole, and {"name":"x"} lacks code, so both fall
// back to the empty string.
TEST(JsonReader, BareValuesCanBeProbedByType) {
  const auto decode = [](const char* text) { return decodeJsonText<AnyFieldValue>(text).value().value; };
  EXPECT_EQ(std::get<std::string>(decode(R"("12")")), "12");
  EXPECT_EQ(std::get<std::int64_t>(decode("12")), 12);
  EXPECT_EQ(std::get<Currency>(decode(R"({"code":"X"})")).code, "X");
  for (const char* fallback : {"1.5", "true", "null", "[]", R"({"name":"x"})"}) {
    EXPECT_EQ(std::get<std::string>(decode(fallback)), "") << fallback;
  }
  // A probe inside a record leaves the record's failure slot alone.
  struct Holder {
    AnyFieldValue value;
    static JsonResult<Holder> decode(const JsonReader& r) {
      Holder h;
      h.value = r.required<AnyFieldValue>("value");
      return r.finish(std::move(h));
    }
  };
  // Here the Currency probe fails on the numeric code, so the value falls back to an empty string
  // and Holder still succeeds; only a missing "value" key fails it.
  EXPECT_TRUE(decodeJsonText<Holder>(R"({"value":{"code":1}})"));
  EXPECT_EQ(decodeJsonText<Holder>("{}").error().kind, JsonErrorKind::keyNotFound);
}

// A child reader records its failures in the parent's slot, so the parent's finish reports them
// with the child's path. fail() records a custom description at the reader's own path.
TEST(JsonReader, ChildReadersShareFailuresAndCustomFailuresKeepTheirPath) {
  struct Step {
    bool flag = false;
    static JsonResult<Step> decode(const JsonReader& r) {
      if (r.keys().size() != 1) {
        r.fail(JsonErrorKind::typeMismatch, "Invalid number of keys found, expected one.");
        return r.finish(Step{});
      }
      const JsonReader payload = r.child(r.keys().front());
      Step s;
      s.flag = payload.required<bool>("_0");
      return r.finish(s);
    }
  };
  EXPECT_TRUE(decodeJsonText<Step>(R"({"list":{"_0":true}})").value().flag);
  const auto missing = decodeJsonText<Step>(R"({"list":{}})");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().path, "list._0");
  EXPECT_EQ(missing.error().kind, JsonErrorKind::keyNotFound);
  const auto notObject = decodeJsonText<Step>(R"({"list":true})");
  // The child reads from a boolean, so asking it for "_0" fails as a type mismatch at "list".
  EXPECT_EQ(notObject.error().kind, JsonErrorKind::typeMismatch);
  EXPECT_EQ(notObject.error().path, "list");
  const auto tooMany = decodeJsonText<std::vector<Step>>(R"([{"a":{},"b":{}}])");
  // The custom failure sits at the list element's path, with its own description kept.
  EXPECT_EQ(tooMany.error().path, "[0]");
  EXPECT_EQ(tooMany.error().description, "Invalid number of keys found, expected one.");
}

TEST(JsonReader, MapsAndSharedRecords) {
  const auto map = decodeJsonText<std::map<std::string, Currency>>(R"({"a":{"code":"A"},"b":{"code":"B"}})");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->at("b").code, "B");
  const auto bad = decodeJsonText<std::map<std::string, Currency>>(R"({"a":{"code":"A"},"b":{}})");
  // Map keys become path segments, so a failure inside member b reads "b.code".
  EXPECT_EQ(bad.error().path, "b.code");
  const auto shared = decodeJsonText<std::shared_ptr<Currency>>(R"({"code":"S"})");
  ASSERT_TRUE(shared);
  // A shared_ptr decodes as its pointee.
  EXPECT_EQ((*shared)->code, "S");
}

TEST(JsonWriter, WritesPresentValuesAndLeavesAbsentOptionalsOut) {
  Catalogue catalogue;
  catalogue.corridors.push_back(Corridor{{"MXN", std::nullopt}, Method::bank, 100.0, false, {"a/b"}});
  const auto json = encodeJson(catalogue);
  ASSERT_TRUE(json);
  // The rate 100.0 is written as 100, and the empty decimalPlaces and requestId are left out.
  EXPECT_EQ(*json, Json::parse(R"({"corridors":[{"currency":{"code":"MXN"},"method":"BANK_ACCOUNT","rate":100,"active":false,"tags":["a/b"]}]})"));
  EXPECT_FALSE(json->contains("requestId"));
  EXPECT_FALSE((*json)["corridors"][0]["currency"].contains("decimalPlaces"));
  // And the text decodes back to the same record.
  const auto text = encodeJsonText(catalogue);
  ASSERT_TRUE(text);
  EXPECT_EQ(decodeJsonText<Catalogue>(*text).value().corridors, catalogue.corridors);
}

TEST(JsonWriter, BareValuesAndRawJson) {
  EXPECT_EQ(encodeJsonText(AnyFieldValue{std::int64_t{-4}}).value(), "-4");
  EXPECT_EQ(encodeJsonText(AnyFieldValue{std::string("x")}).value(), "\"x\"");
  EXPECT_EQ(encodeJsonText(AnyFieldValue{Currency{"C", 0}}).value(), R"({"code":"C","decimalPlaces":0})");
  JsonWriter w;
  // A Json value is embedded as it is, and a string_view is written as a string.
  w.put("raw", Json::parse(R"({"k":[1,null]})"));
  w.put("text", std::string_view("t"));
  EXPECT_EQ(std::move(w).finishText().value(), R"({"raw":{"k":[1,null]},"text":"t"})");
}

// Members appear in the order they were put, not sorted.
TEST(JsonWriter, TextKeepsTheOrderMembersWerePutIn) {
  Catalogue catalogue;
  catalogue.corridors.push_back(Corridor{{"MXN", 2}, Method::bank, 17.5, true, {"t"}});
  EXPECT_EQ(encodeJsonText(catalogue).value(),
            R"({"corridors":[{"currency":{"code":"MXN","decimalPlaces":2},"method":"BANK_ACCOUNT","rate":17.5,)"
            R"("active":true,"tags":["t"]}]})");
  // A member put again is replaced where it first stood; a map is written in its own key order.
  JsonWriter w;
  w.put("z", 1);
  w.put("a", std::map<std::string, int>{{"y", 1}, {"b", 2}});
  // Putting "z" again replaces its value at its first position, while the map member is written in
  // the map's own key order.
  w.put("z", 3);
  EXPECT_EQ(std::move(w).finishText().value(), R"({"z":3,"a":{"b":2,"y":1}})");
}

// NaN cannot be written as JSON, so encoding fails with invalidValue at the member's path.
TEST(JsonWriter, NonFiniteNumbersAndUnlistedCasesFailWithTheirPath) {
  Catalogue catalogue;
  catalogue.corridors.resize(2);
  catalogue.corridors[1].rate = std::numeric_limits<double>::quiet_NaN();
  const auto nan = encodeJsonText(catalogue);
  ASSERT_FALSE(nan);
  EXPECT_EQ(nan.error().kind, JsonErrorKind::invalidValue);
  EXPECT_EQ(nan.error().path, "corridors[1].rate");

  catalogue.corridors[1].rate = 1;
  // An enum value that is not in the case list fails at its path. corridors[0] is otherwise
  // default and writes fine.
  catalogue.corridors[0].method = static_cast<Method>(9);
  const auto unlisted = encodeJson(catalogue);
  ASSERT_FALSE(unlisted);
  EXPECT_EQ(unlisted.error().path, "corridors[0].method");
  EXPECT_FALSE(encodeJson(std::numeric_limits<double>::infinity()));
}

TEST(JsonText, EscapesSlashesOnceWhenAsked) {
  const Json value = {{"url", "https://x.io/a"}, {"path", "a\\/b"}, {"k/ey", 1}};
  // Keys come out sorted, as the Json value holds them, and by default each slash is written
  // unchanged.
  EXPECT_EQ(jsonText(value), R"({"k/ey":1,"path":"a\\/b","url":"https://x.io/a"})");
  const std::string escaped = jsonText(value, {.escapeSlashes = true});
  // Each slash becomes "\/", while an existing backslash is still written as "\\", so a backslash
  // followed by a slash turns into "\\\/". Parsing the result gives back the same value.
  EXPECT_EQ(escaped, R"({"k\/ey":1,"path":"a\\\/b","url":"https:\/\/x.io\/a"})");
  EXPECT_EQ(parseJson(escaped).value(), value);
}

TEST(JsonText, WritesUtf8AsIsAndReplacesInvalidBytes) {
  EXPECT_EQ(jsonText(Json("José \"q\"\n")), "\"José \\\"q\\\"\\n\"");
  // An invalid byte is replaced by the three-byte UTF-8 form of U+FFFD.
  EXPECT_EQ(jsonText(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST(JsonText, NumbersAsThePlatformWritesThem) {
  // Whole doubles carry no fraction, each number uses the shortest text that reads back the same,
  // and exponents have a sign and at least two digits, as in "2.5e-07".
  const std::pair<double, const char*> cases[] = {
      {100.0, "100"},   {-3.0, "-3"},        {0.0, "0"},
      {0.1, "0.1"},     {1234.5678, "1234.5678"}, {90.5, "90.5"},
      {1e20, "1e+20"},  {9007199254740992.0, "9007199254740992"},
      {2.5e-7, "2.5e-07"}, {1.0 / 3.0, "0.3333333333333333"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(jsonNumberText(value), text) << value;
    // The writer writes doubles the same way.
    EXPECT_EQ(encodeJsonText(value).value(), text) << value;
  }
  // NaN and infinities have no JSON text, so no text is returned.
  EXPECT_FALSE(jsonNumberText(std::nan("")));
  EXPECT_FALSE(jsonNumberText(-std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace tivaro::platform
