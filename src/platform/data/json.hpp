#pragma once
// Strict JSON coding over nlohmann/json.
//
// Records decode with a JsonReader and encode with a JsonWriter:
//
//   struct Currency {
//     std::string code;
//     std::optional<int64_t> decimalPlaces;
//     static JsonResult<Currency> decode(const JsonReader& r) {
//       Currency c;
//       c.code = r.required<std::string>("code");
//       c.decimalPlaces = r.optional<int64_t>("decimalPlaces");
//       return r.finish(std::move(c));
//     }
//     void encode(JsonWriter& w) const {
//       w.put("code", code);
//       w.putOptional("decimalPlaces", decimalPlaces);
//     }
//   };
//
// A reader keeps the first failure and ignores later reads, so a decoder reads every field in
// order and returns finish(value), which yields that first failure or the value. The same
// accessors read texts, booleans, integers, decimals, enumerations (see jsonEnumCases), records
// (a static decode), lists (std::vector), maps (std::map<std::string, T>), shared records
// (std::shared_ptr) and raw values (Json).
//
// Strictness: a missing required key fails with keyNotFound, a null one with valueNotFound, a
// value of another JSON type with typeMismatch (a text for a number, a number for a boolean). A
// number that does not fit the field (1.5 or 1e300 for an integer) and a text outside an
// enumeration fail with dataCorrupted, as does text that is not JSON. An optional key that is
// missing or null is absent, and an absent optional is not written. Errors carry the key path
// ("corridors[2].currency.code").
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/result.hpp"

namespace tivaro::platform {

// The dynamic dictionary type.
using Json = nlohmann::json;

enum class JsonErrorKind {
  keyNotFound,    // a required key is missing
  valueNotFound,  // a required value is null
  typeMismatch,   // a value of another JSON type
  dataCorrupted,  // not JSON at all, a number that does not fit, a text outside an enumeration
  invalidValue,   // encoding: a value JSON cannot hold (a non-finite number, an unlisted case)
};

std::string_view toString(JsonErrorKind kind);

struct JsonError {
  JsonErrorKind kind = JsonErrorKind::dataCorrupted;
  // Where it happened: keys joined by ".", list indexes as "[n]"; empty for the document itself.
  std::string path;
  // The key the failure is about (the missing key for keyNotFound); empty for a list element or
  // the document itself.
  std::string key;
  // For valueNotFound and typeMismatch: "String", "Int", "Double", "Bool", "Object", "Array", or
  // the record's jsonTypeName.
  std::string expectedType;
  // A one-sentence explanation, e.g. "Expected to decode Int but found a string instead."
  std::string description;

  // "typeMismatch at corridors[2].amount: Expected ..." for logs and test failures.
  std::string message() const;
  bool operator==(const JsonError&) const = default;
};

template <class T>
using JsonResult = Result<T, JsonError>;

// An enumeration travels as one of a fixed list of texts. Declare next to the enum, so that
// argument-dependent lookup finds it:
//   constexpr auto jsonEnumCases(TransferMethod) {
//     using C = platform::JsonEnumCase<TransferMethod>;
//     return std::array{C{"BANK_ACCOUNT", TransferMethod::bankAccount}, ...};
//   }
template <class E>
struct JsonEnumCase {
  std::string_view text;
  E value;
};

template <class E>
concept JsonEnum = std::is_enum_v<E> && requires(E e) { jsonEnumCases(e); };

// The text of an enumeration case, or nothing when the case is not listed.
template <JsonEnum E>
std::optional<std::string_view> jsonEnumText(E value) {
  for (const auto& c : jsonEnumCases(E{})) {
    if (c.value == value) return c.text;
  }
  return std::nullopt;
}

// The case of a text (exact, case-sensitive), or nothing.
template <JsonEnum E>
std::optional<E> jsonEnumValue(std::string_view text) {
  for (const auto& c : jsonEnumCases(E{})) {
    if (c.text == text) return c.value;
  }
  return std::nullopt;
}

class JsonReader;
class JsonWriter;

template <class T>
concept JsonDecodable = requires(const JsonReader& r) {
  { T::decode(r) } -> std::same_as<JsonResult<T>>;
};

template <class T>
concept JsonEncodable = requires(const T& value, JsonWriter& w) { value.encode(w); };

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
constexpr bool isInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class T>
constexpr std::string_view typeName() {
  if constexpr (std::is_same_v<T, std::string> || JsonEnum<T>) {
    return "String";
  } else if constexpr (std::is_same_v<T, bool>) {
    return "Bool";
  } else if constexpr (isInteger<T>) {
    if constexpr (std::is_signed_v<T>) {
      return sizeof(T) == 8 ? "Int" : sizeof(T) == 4 ? "Int32" : sizeof(T) == 2 ? "Int16" : "Int8";
    } else {
      return sizeof(T) == 8 ? "UInt" : sizeof(T) == 4 ? "UInt32" : sizeof(T) == 2 ? "UInt16" : "UInt8";
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    return sizeof(T) == 4 ? "Float" : "Double";
  } else if constexpr (IsVector<T>::value) {
    return "Array";
  } else if constexpr (IsSharedPtr<T>::value) {
    return typeName<typename T::element_type>();
  } else if constexpr (requires { T::jsonTypeName; }) {
    return T::jsonTypeName;
  } else {
    return "Object";
  }
}

using Error = std::optional<JsonError>;

template <class U, class T>
struct Dependent {
  using type = U;
};

// A parsed value in the decoder's own compact form (see json.cpp): one arena per document, so a
// large answer is read without a heap node per member and freed in a few calls.
struct Node;
class Document;

// One step of the path to the value being decoded. Steps live on the stack of the decoder and are
// joined into text ("corridors[2].currency") only when a failure is reported.
struct PathLink {
  enum class Kind : std::uint8_t { base, member, element };
  const PathLink* parent = nullptr;
  Kind kind = Kind::base;
  std::string_view key;  // the member key, or the whole path text of a base step
  std::size_t index = 0;

  static PathLink member(const PathLink* parent, std::string_view key) { return {parent, Kind::member, key, 0}; }
  static PathLink element(const PathLink* parent, std::size_t index) { return {parent, Kind::element, {}, index}; }
};

// The path as text; empty for no link (the document itself).
std::string pathText(const PathLink* link);

// Non-template pieces, defined in json.cpp where the full nlohmann header is included.
std::string memberPath(std::string_view base, std::string_view key);
std::string elementPath(std::string_view base, std::size_t index);
JsonError valueNotFound(std::string path, std::string_view key, std::string_view expected);
JsonError typeMismatch(std::string path, std::string_view key, std::string_view expected, const Json& found);
JsonError dataCorrupted(std::string path, std::string_view key, std::string description);

bool isNull(const Node& value);
bool isArray(const Node& value);
bool isObject(const Node& value);
JsonError valueNotFound(const PathLink* path, std::string_view key, std::string_view expected);
JsonError typeMismatch(const PathLink* path, std::string_view key, std::string_view expected, const Node& found);
JsonError dataCorrupted(const PathLink* path, std::string_view key, std::string description);
JsonError doesNotFit(const PathLink* path, std::string_view key, std::string_view typeName, const Node& found);

Error readString(const Node& v, const PathLink* path, std::string_view key, std::string& out);
Error readBool(const Node& v, const PathLink* path, std::string_view key, bool& out);
Error readInt(const Node& v, const PathLink* path, std::string_view key, std::string_view type, std::int64_t& out);
Error readUInt(const Node& v, const PathLink* path, std::string_view key, std::string_view type,
               std::uint64_t& out);
Error readDouble(const Node& v, const PathLink* path, std::string_view key, std::string_view type, double& out);
Error readJson(const Node& v, const PathLink* path, std::string_view key, Json& out);
Error readEnumText(const Node& v, const PathLink* path, std::string_view key, std::string_view& out);

std::size_t arraySize(const Node& array);
const Node& arrayElement(const Node& array, std::size_t index);
// The members in key order, a repeated key once with its last value (as a parsed Json holds them).
std::vector<std::pair<std::string_view, const Node*>> objectMembers(const Node& object);

// A parsed document, or a Json converted to one.
Result<std::shared_ptr<const Document>, JsonError> parseDocument(std::string_view text);
std::shared_ptr<const Document> documentOf(const Json& value);
const Node& rootOf(const Document& document);

template <class T>
Error decodeValue(const Node& v, const PathLink* path, std::string_view key, T& out);

}  // namespace json_detail

// Reads one JSON value (normally an object) strictly. A reader of a Json decodes its own compact
// copy of it. Not copyable; child readers share the first-failure slot (and the path) of their
// parent, so keep the parent alive while a child is used.
class JsonReader {
 public:
  explicit JsonReader(const Json& value, std::string path = {});
  JsonReader(const Json&& value, std::string path = {}) = delete;
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;
  ~JsonReader();

  // The value under key: missing -> keyNotFound, null -> valueNotFound (a record type receives the
  // null and fails on its first read), other JSON type -> typeMismatch. Returns T{} on failure.
  template <class T>
  T required(std::string_view key) const {
    static_assert(!json_detail::IsOptional<T>::value, "use optional<T>(key)");
    T out{};
    if (failed()) return out;
    const json_detail::Node* v = member(key, true);
    if (v == nullptr) return out;
    const auto link = json_detail::PathLink::member(link_, key);
    if (auto e = json_detail::decodeValue(*v, &link, key, out)) {
      record(std::move(*e));
      return T{};
    }
    return out;
  }

  // The value under key, absent when the key is missing or null; a present value of another
  // JSON type fails like required().
  template <class T>
  std::optional<T> optional(std::string_view key) const {
    static_assert(!json_detail::IsOptional<T>::value, "use optional<T>(key) with the plain type");
    if (failed()) return std::nullopt;
    const json_detail::Node* v = member(key, false);
    if (v == nullptr || json_detail::isNull(*v)) return std::nullopt;
    T out{};
    const auto link = json_detail::PathLink::member(link_, key);
    if (auto e = json_detail::decodeValue(*v, &link, key, out)) {
      record(std::move(*e));
      return std::nullopt;
    }
    return out;
  }

  // This whole value as T, independent of this reader's failure slot: for values whose JSON
  // type decides their meaning (try a text, then an integer, then an object).
  template <class T>
  JsonResult<T> decode() const {
    T out{};
    if (auto e = json_detail::decodeValue(*value_, link_, {}, out)) return std::move(*e);
    return out;
  }

  // The first failure, or the value.
  template <class T>
  JsonResult<std::decay_t<T>> finish(T&& value) const {
    if (failed()) return **sink_;
    return std::forward<T>(value);
  }

  // Whether the key is present (a null counts as present). False when this is not an object.
  bool contains(std::string_view key) const;
  // A reader of the value under key (null when missing) that shares this reader's failure slot.
  JsonReader child(std::string_view key) const;
  // The keys of this object (empty when this is not an object).
  std::vector<std::string> keys() const;

  bool isNull() const;
  bool isObject() const;
  bool isArray() const;
  // This value as a Json (built on first use).
  const Json& json() const;
  const std::string& path() const;

  // Records a failure of this value, or of the value under key; the first failure is kept.
  void fail(JsonErrorKind kind, std::string description) const;
  void failAt(std::string_view key, JsonErrorKind kind, std::string description) const;
  void fail(JsonError error) const;
  bool failed() const { return sink_->has_value(); }
  const std::optional<JsonError>& error() const { return *sink_; }

 private:
  template <class T>
  friend json_detail::Error json_detail::decodeValue(const json_detail::Node&, const json_detail::PathLink*,
                                                      std::string_view, T&);

  // A record's reader while decoding: path and value belong to the caller.
  JsonReader(const json_detail::Node& value, const json_detail::PathLink* link);
  // A child: its last path step is its own.
  JsonReader(const json_detail::Node& value, const json_detail::PathLink* parent, std::string_view key,
             std::optional<JsonError>* sink);
  // The member under key, or null after recording why (this value is not an object, or a
  // required key is missing).
  const json_detail::Node* member(std::string_view key, bool required) const;
  void record(JsonError error) const;

  const json_detail::Node* value_;
  const json_detail::PathLink* link_;
  // The step and text link_ points to, for readers that own them (a Json's reader, a child).
  json_detail::PathLink ownLink_;
  std::string ownText_;
  std::shared_ptr<const json_detail::Document> document_;
  mutable std::unique_ptr<std::string> pathText_;
  mutable std::unique_ptr<Json> json_;
  mutable std::optional<JsonError> ownError_;
  std::optional<JsonError>* sink_;
};

struct JsonTextOptions {
  // Writes "/" as "\/", as the phone platform's encoder does by default.
  bool escapeSlashes = false;
  // Negative: compact. Otherwise pretty-printed with this many spaces per level.
  int indent = -1;
};

// Builds one JSON value. Starts as an empty object; put() adds members, set() replaces the whole
// value (for records whose wire form is a bare value). Keeps the first encoding failure.
// Members keep the order they were put in, nested objects too, so a request body goes out as
// its record writes it; a member put again keeps its first place. A raw Json put or set keeps
// its own (sorted) order.
class JsonWriter {
 public:
  JsonWriter();
  explicit JsonWriter(std::string path);
  ~JsonWriter();
  JsonWriter(JsonWriter&&) noexcept;
  JsonWriter& operator=(JsonWriter&&) noexcept;
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  // Writes value under key. An absent optional (or null shared_ptr) writes nothing.
  template <class T>
  void put(std::string_view key, const T& value) {
    using namespace json_detail;
    if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
      if (value) put(key, *value);
    } else if constexpr (std::is_same_v<T, Json>) {
      JsonWriter child(memberPath(path_, key));
      child.setJson(value);
      putWriter(key, std::move(child));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      putString(key, std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      putBool(key, value);
    } else if constexpr (isInteger<T> && std::is_signed_v<T>) {
      putInt(key, static_cast<std::int64_t>(value));
    } else if constexpr (isInteger<T>) {
      putUInt(key, static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      putDouble(key, static_cast<double>(value));
    } else {
      JsonWriter child(memberPath(path_, key));
      child.set(value);
      putWriter(key, std::move(child));
    }
  }

  template <class T>
  void putOptional(std::string_view key, const std::optional<T>& value) {
    if (value) put(key, *value);
  }

  // Replaces the whole value.
  template <class T>
  void set(const T& value) {
    using namespace json_detail;
    if constexpr (std::is_same_v<T, Json>) {
      setJson(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      setString(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      setBool(value);
    } else if constexpr (isInteger<T> && std::is_signed_v<T>) {
      setInt(static_cast<std::int64_t>(value));
    } else if constexpr (isInteger<T>) {
      setUInt(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      setDouble(static_cast<double>(value));
    } else if constexpr (JsonEnum<T>) {
      if (auto text = jsonEnumText(value)) {
        setString(*text);
      } else {
        fail(JsonErrorKind::invalidValue, "Enumeration case without a JSON text.");
      }
    } else if constexpr (IsVector<T>::value) {
      setEmptyArray();
      std::size_t index = 0;
      for (const auto& element : value) {
        JsonWriter child(elementPath(path_, index++));
        child.set(element);
        appendWriter(std::move(child));
      }
    } else if constexpr (IsStringMap<T>::value) {
      setEmptyObject();
      for (const auto& [key, element] : value) put(key, element);
    } else if constexpr (IsSharedPtr<T>::value) {
      if (value) {
        set(*value);
      } else {
        fail(JsonErrorKind::invalidValue, "Null record.");
      }
    } else {
      static_assert(JsonEncodable<T>, "T needs a member void encode(JsonWriter&) const");
      setEmptyObject();
      value.encode(*this);
    }
  }

  void fail(JsonErrorKind kind, std::string description);
  bool failed() const { return error_.has_value(); }
  const std::optional<JsonError>& error() const { return error_; }
  const std::string& path() const { return path_; }

  // The value, or the first encoding failure. A Json object sorts its keys: the written order
  // survives only in finishText().
  JsonResult<Json> finish() &&;
  // The value as text, or the first encoding failure.
  JsonResult<std::string> finishText(const JsonTextOptions& options = {}) &&;

 private:
  void putString(std::string_view key, std::string_view value);
  void putBool(std::string_view key, bool value);
  void putInt(std::string_view key, std::int64_t value);
  void putUInt(std::string_view key, std::uint64_t value);
  void putDouble(std::string_view key, double value);
  void putWriter(std::string_view key, JsonWriter&& child);
  void setString(std::string_view value);
  void setBool(bool value);
  void setInt(std::int64_t value);
  void setUInt(std::uint64_t value);
  void setDouble(double value);
  void setJson(const Json& value);
  void setEmptyArray();
  void setEmptyObject();
  void appendWriter(JsonWriter&& child);
  nlohmann::ordered_json& object();
  void adoptError(JsonWriter& child);

  std::unique_ptr<nlohmann::ordered_json> value_;
  std::string path_;
  std::optional<JsonError> error_;
};

// Parses text; anything that is not one complete JSON value fails with dataCorrupted.
JsonResult<Json> parseJson(std::string_view text);

// Serialises compactly (or indented), UTF-8 as is; invalid UTF-8 in texts becomes U+FFFD.
std::string jsonText(const Json& value, const JsonTextOptions& options = {});

// A double as the phone platform's JSON encoder writes it: integral values up to 2^53 without a
// fraction ("100", "-3"), others in their shortest round-trip form ("0.1", "1234.5678",
// "1e+20"). Nothing for NaN and infinities, which JSON cannot hold.
std::optional<std::string> jsonNumberText(double value);

template <class T>
JsonResult<T> decodeJson(const Json& value) {
  const auto document = json_detail::documentOf(value);
  T out{};
  if (auto e = json_detail::decodeValue(json_detail::rootOf(*document), nullptr, {}, out)) return std::move(*e);
  return out;
}

// Decodes straight from the text, without building a Json first.
template <class T>
JsonResult<T> decodeJsonText(std::string_view text) {
  auto parsed = json_detail::parseDocument(text);
  if (!parsed) return std::move(parsed).error();
  T out{};
  if (auto e = json_detail::decodeValue(json_detail::rootOf(**parsed), nullptr, {}, out)) return std::move(*e);
  return out;
}

template <class T>
JsonResult<typename json_detail::Dependent<Json, T>::type> encodeJson(const T& value) {
  // Dependent so that the header compiles with Json still incomplete.
  typename json_detail::Dependent<JsonWriter, T>::type writer;
  writer.set(value);
  return std::move(writer).finish();
}

template <class T>
JsonResult<std::string> encodeJsonText(const T& value, const JsonTextOptions& options = {}) {
  JsonWriter writer;
  writer.set(value);
  return std::move(writer).finishText(options);
}

namespace json_detail {

template <class T>
Error decodeValue(const Node& v, const PathLink* path, std::string_view key, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    return readString(v, path, key, out);
  } else if constexpr (std::is_same_v<T, bool>) {
    return readBool(v, path, key, out);
  } else if constexpr (isInteger<T> && std::is_signed_v<T>) {
    std::int64_t wide = 0;
    if (auto e = readInt(v, path, key, typeName<T>(), wide)) return e;
    if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) {
      return doesNotFit(path, key, typeName<T>(), v);
    }
    out = static_cast<T>(wide);
    return std::nullopt;
  } else if constexpr (isInteger<T>) {
    std::uint64_t wide = 0;
    if (auto e = readUInt(v, path, key, typeName<T>(), wide)) return e;
    if (wide > std::numeric_limits<T>::max()) return doesNotFit(path, key, typeName<T>(), v);
    out = static_cast<T>(wide);
    return std::nullopt;
  } else if constexpr (std::is_floating_point_v<T>) {
    double wide = 0;
    if (auto e = readDouble(v, path, key, typeName<T>(), wide)) return e;
    out = static_cast<T>(wide);
    return std::nullopt;
  } else if constexpr (JsonEnum<T>) {
    std::string_view text;
    if (auto e = readEnumText(v, path, key, text)) return e;
    auto value = jsonEnumValue<T>(text);
    if (!value) {
      return dataCorrupted(path, key, "Cannot initialize " + std::string(typeName<T>()) +
                                          " enumeration from invalid value \"" + std::string(text) + "\".");
    }
    out = *value;
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, Json>) {
    return readJson(v, path, key, out);
  } else if constexpr (IsVector<T>::value) {
    if (isNull(v)) return valueNotFound(path, key, "Array");
    if (!isArray(v)) return typeMismatch(path, key, "Array", v);
    const std::size_t n = arraySize(v);
    out.clear();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      typename T::value_type element{};
      const auto link = PathLink::element(path, i);
      if (auto e = decodeValue(arrayElement(v, i), &link, {}, element)) return e;
      out.push_back(std::move(element));
    }
    return std::nullopt;
  } else if constexpr (IsStringMap<T>::value) {
    if (isNull(v)) return valueNotFound(path, key, "Object");
    if (!isObject(v)) return typeMismatch(path, key, "Object", v);
    out.clear();
    for (const auto& [name, member] : objectMembers(v)) {
      typename T::mapped_type element{};
      const auto link = PathLink::member(path, name);
      if (auto e = decodeValue(*member, &link, name, element)) return e;
      out.emplace(std::string(name), std::move(element));
    }
    return std::nullopt;
  } else if constexpr (IsSharedPtr<T>::value) {
    using U = typename T::element_type;
    U value{};
    if (auto e = decodeValue(v, path, key, value)) return e;
    out = std::make_shared<U>(std::move(value));
    return std::nullopt;
  } else {
    static_assert(JsonDecodable<T>, "T needs static JsonResult<T> decode(const JsonReader&)");
    JsonResult<T> decoded = T::decode(JsonReader(v, path));
    if (!decoded) {
      JsonError e = std::move(decoded).error();
      if (e.key.empty() && e.path == pathText(path)) e.key = std::string(key);
      return e;
    }
    out = std::move(decoded).value();
    return std::nullopt;
  }
}

}  // namespace json_detail

}  // namespace tivaro::platform
