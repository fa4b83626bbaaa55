#include "platform/data/json.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tivaro::platform {
namespace {

// 2^53: beyond it not every integer is a double, so integral doubles are written as integers
// only below it.
constexpr double kExactIntegerLimit = 9007199254740992.0;
// 2^63 as a double: the first value past the int64 range.
constexpr double kInt64Limit = 9223372036854775808.0;

std::string_view foundDescription(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

// Deeper documents are refused before parsing: copying, comparing or printing a value recurses
// once per level, so unbounded nesting from outside could exhaust the stack.
constexpr int kMaxDepth = 512;

bool nestingWithinLimit(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

bool integralDouble(double v) { return std::isfinite(v) && std::trunc(v) == v; }

std::string numberText(const Json& v) {
  if (v.is_number_float()) {
    return jsonNumberText(v.get<double>()).value_or(v.dump());
  }
  return v.dump();
}

}  // namespace

std::string_view toString(JsonErrorKind kind) {
  switch (kind) {
    case JsonErrorKind::keyNotFound: return "keyNotFound";
    case JsonErrorKind::valueNotFound: return "valueNotFound";
    case JsonErrorKind::typeMismatch: return "typeMismatch";
    case JsonErrorKind::dataCorrupted: return "dataCorrupted";
    case JsonErrorKind::invalidValue: return "invalidValue";
  }
  return "unknown";
}

std::string JsonError::message() const {
  std::string text(toString(kind));
  text += " at ";
  text += path.empty() ? std::string("<root>") : path;
  text += ": ";
  text += description;
  return text;
}

namespace json_detail {

const Json& nullJson() {
  static const Json value;
  return value;
}

bool isNull(const Json& value) { return value.is_null(); }
bool isArray(const Json& value) { return value.is_array(); }
bool isObject(const Json& value) { return value.is_object(); }

std::string memberPath(std::string_view base, std::string_view key) {
  std::string path;
  path.reserve(base.size() + key.size() + 1);
  path.append(base);
  if (!base.empty()) path += '.';
  path.append(key);
  return path;
}

std::string elementPath(std::string_view base, std::size_t index) {
  std::string path(base);
  path += '[';
  path += std::to_string(index);
  path += ']';
  return path;
}

JsonError valueNotFound(std::string path, std::string_view key, std::string_view expected) {
  return {JsonErrorKind::valueNotFound, std::move(path), std::string(key), std::string(expected),
          "Expected " + std::string(expected) + " value but found null instead."};
}

JsonError typeMismatch(std::string path, std::string_view key, std::string_view expected, const Json& found) {
  return {JsonErrorKind::typeMismatch, std::move(path), std::string(key), std::string(expected),
          "Expected to decode " + std::string(expected) + " but found " + std::string(foundDescription(found)) +
              " instead."};
}

JsonError dataCorrupted(std::string path, std::string_view key, std::string description) {
  return {JsonErrorKind::dataCorrupted, std::move(path), std::string(key), {}, std::move(description)};
}

JsonError doesNotFit(std::string path, std::string_view key, std::string_view typeName, const Json& found) {
  return dataCorrupted(std::move(path), key,
                       "Parsed JSON number <" + numberText(found) + "> does not fit in " + std::string(typeName) + ".");
}

Error readString(const Json& v, const std::string& path, std::string_view key, std::string& out) {
  std::string_view text;  // the same checks as an enum's text, then a copy
  if (auto e = readEnumText(v, path, key, text)) return e;
  out = text;
  return std::nullopt;
}

Error readEnumText(const Json& v, const std::string& path, std::string_view key, std::string_view& out) {
  if (v.is_string()) {
    out = v.get_ref<const std::string&>();
    return std::nullopt;
  }
  if (v.is_null()) return valueNotFound(path, key, "String");
  return typeMismatch(path, key, "String", v);
}

Error readBool(const Json& v, const std::string& path, std::string_view key, bool& out) {
  if (v.is_boolean()) {
    out = v.get<bool>();
    return std::nullopt;
  }
  if (v.is_null()) return valueNotFound(path, key, "Bool");
  return typeMismatch(path, key, "Bool", v);
}

Error readInt(const Json& v, const std::string& path, std::string_view key, std::string_view type, std::int64_t& out) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      out = v.get<std::int64_t>();
      return std::nullopt;
    case Json::value_t::number_unsigned: {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return doesNotFit(path, key, type, v);
      }
      out = static_cast<std::int64_t>(u);
      return std::nullopt;
    }
    case Json::value_t::number_float: {
      // A whole number written with a fraction or exponent ("2.0", "1e3") is still that integer.
      const double d = v.get<double>();
      if (!integralDouble(d) || d <= -kInt64Limit || d >= kInt64Limit) return doesNotFit(path, key, type, v);
      out = static_cast<std::int64_t>(d);
      return std::nullopt;
    }
    case Json::value_t::null: return valueNotFound(path, key, type);
    default: return typeMismatch(path, key, type, v);
  }
}

Error readUInt(const Json& v, const std::string& path, std::string_view key, std::string_view type,
               std::uint64_t& out) {
  switch (v.type()) {
    case Json::value_t::number_integer: {
      const auto i = v.get<std::int64_t>();
      if (i < 0) return doesNotFit(path, key, type, v);
      out = static_cast<std::uint64_t>(i);
      return std::nullopt;
    }
    case Json::value_t::number_unsigned:
      out = v.get<std::uint64_t>();
      return std::nullopt;
    case Json::value_t::number_float: {
      const double d = v.get<double>();
      if (!integralDouble(d) || d < 0 || d >= 2 * kInt64Limit) return doesNotFit(path, key, type, v);
      out = static_cast<std::uint64_t>(d);
      return std::nullopt;
    }
    case Json::value_t::null: return valueNotFound(path, key, type);
    default: return typeMismatch(path, key, type, v);
  }
}

Error readDouble(const Json& v, const std::string& path, std::string_view key, std::string_view type, double& out) {
  switch (v.type()) {
    case Json::value_t::number_integer: out = static_cast<double>(v.get<std::int64_t>()); return std::nullopt;
    case Json::value_t::number_unsigned: out = static_cast<double>(v.get<std::uint64_t>()); return std::nullopt;
    case Json::value_t::number_float: {
      const double d = v.get<double>();
      if (!std::isfinite(d)) return doesNotFit(path, key, type, v);
      out = d;
      return std::nullopt;
    }
    case Json::value_t::null: return valueNotFound(path, key, type);
    default: return typeMismatch(path, key, type, v);
  }
}

Error readJson(const Json& v, const std::string& path, std::string_view key, Json& out) {
  if (v.is_null()) return valueNotFound(path, key, "Object");
  out = v;
  return std::nullopt;
}

std::size_t arraySize(const Json& array) { return array.size(); }

const Json& arrayElement(const Json& array, std::size_t index) { return array[index]; }

std::vector<std::pair<std::string_view, const Json*>> objectMembers(const Json& object) {
  std::vector<std::pair<std::string_view, const Json*>> members;
  members.reserve(object.size());
  for (const auto& [key, value] : object.items()) members.emplace_back(key, &value);
  return members;
}

Result<std::shared_ptr<const Json>, JsonError> parseShared(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed) return std::move(parsed).error();
  return std::shared_ptr<const Json>(std::make_shared<Json>(std::move(parsed).value()));
}

}  // namespace json_detail

// ---- JsonReader ----

JsonReader::JsonReader(const Json& value, std::string path)
    : value_(&value), path_(std::move(path)), sink_(&ownError_) {}

JsonReader::JsonReader(const Json& value, std::string path, std::optional<JsonError>* sink)
    : value_(&value), path_(std::move(path)), sink_(sink) {}

const Json* JsonReader::member(std::string_view key, bool required) const {
  if (value_->is_null()) {
    record(json_detail::valueNotFound(path_, {}, "Object"));
    return nullptr;
  }
  if (!value_->is_object()) {
    record(json_detail::typeMismatch(path_, {}, "Object", *value_));
    return nullptr;
  }
  const auto it = value_->find(key);
  if (it == value_->end()) {
    if (required) {
      record({JsonErrorKind::keyNotFound, json_detail::memberPath(path_, key), std::string(key), {},
              "No value associated with key \"" + std::string(key) + "\"."});
    }
    return nullptr;
  }
  return &*it;
}

void JsonReader::record(JsonError error) const {
  if (!sink_->has_value()) *sink_ = std::move(error);
}

bool JsonReader::contains(std::string_view key) const {
  return value_->is_object() && value_->find(key) != value_->end();
}

JsonReader JsonReader::child(std::string_view key) const {
  const Json* v = &json_detail::nullJson();
  if (value_->is_object()) {
    const auto it = value_->find(key);
    if (it != value_->end()) v = &*it;
  }
  return JsonReader(*v, json_detail::memberPath(path_, key), sink_);
}

std::vector<std::string> JsonReader::keys() const {
  std::vector<std::string> names;
  if (!value_->is_object()) return names;
  names.reserve(value_->size());
  for (const auto& [key, value] : value_->items()) names.push_back(key);
  return names;
}

bool JsonReader::isNull() const { return value_->is_null(); }
bool JsonReader::isObject() const { return value_->is_object(); }
bool JsonReader::isArray() const { return value_->is_array(); }

void JsonReader::fail(JsonErrorKind kind, std::string description) const {
  record({kind, path_, {}, {}, std::move(description)});
}

void JsonReader::failAt(std::string_view key, JsonErrorKind kind, std::string description) const {
  record({kind, json_detail::memberPath(path_, key), std::string(key), {}, std::move(description)});
}

void JsonReader::fail(JsonError error) const { record(std::move(error)); }

// ---- JsonWriter ----

JsonWriter::JsonWriter() : JsonWriter(std::string()) {}
JsonWriter::JsonWriter(std::string path)
    : value_(std::make_unique<Json>(Json::object())), path_(std::move(path)) {}
JsonWriter::~JsonWriter() = default;
JsonWriter::JsonWriter(JsonWriter&&) noexcept = default;
JsonWriter& JsonWriter::operator=(JsonWriter&&) noexcept = default;

const Json& JsonWriter::json() const { return *value_; }

Json& JsonWriter::object() {
  if (!value_->is_object()) *value_ = Json::object();
  return *value_;
}

void JsonWriter::fail(JsonErrorKind kind, std::string description) {
  if (!error_) error_ = JsonError{kind, path_, {}, {}, std::move(description)};
}

void JsonWriter::adoptError(JsonWriter& child) {
  if (!error_ && child.error_) error_ = std::move(child.error_);
}

void JsonWriter::putString(std::string_view key, std::string_view value) { object()[std::string(key)] = value; }
void JsonWriter::putBool(std::string_view key, bool value) { object()[std::string(key)] = value; }
void JsonWriter::putInt(std::string_view key, std::int64_t value) { object()[std::string(key)] = value; }
void JsonWriter::putUInt(std::string_view key, std::uint64_t value) { object()[std::string(key)] = value; }

void JsonWriter::putDouble(std::string_view key, double value) {
  JsonWriter child(json_detail::memberPath(path_, key));
  child.setDouble(value);
  putWriter(key, std::move(child));
}

void JsonWriter::putWriter(std::string_view key, JsonWriter&& child) {
  adoptError(child);
  object()[std::string(key)] = std::move(*child.value_);
}

void JsonWriter::setString(std::string_view value) { *value_ = value; }
void JsonWriter::setBool(bool value) { *value_ = value; }
void JsonWriter::setInt(std::int64_t value) { *value_ = value; }
void JsonWriter::setUInt(std::uint64_t value) { *value_ = value; }

void JsonWriter::setDouble(double value) {
  if (!std::isfinite(value)) {
    fail(JsonErrorKind::invalidValue, "Unable to encode " + std::string(std::isnan(value) ? "NaN" : "an infinite number") +
                                          " in JSON.");
    return;
  }
  // Written the way the phone platform's encoder writes numbers: see jsonNumberText.
  if (integralDouble(value) && std::fabs(value) <= kExactIntegerLimit) {
    *value_ = static_cast<std::int64_t>(value);
  } else {
    *value_ = value;
  }
}

void JsonWriter::setJson(const Json& value) { *value_ = value; }
void JsonWriter::setEmptyArray() { *value_ = Json::array(); }
void JsonWriter::setEmptyObject() { *value_ = Json::object(); }

void JsonWriter::appendWriter(JsonWriter&& child) {
  adoptError(child);
  if (!value_->is_array()) *value_ = Json::array();
  value_->push_back(std::move(*child.value_));
}

JsonResult<Json> JsonWriter::finish() && {
  if (error_) return std::move(*error_);
  return std::move(*value_);
}

JsonResult<std::string> JsonWriter::finishText(const JsonTextOptions& options) && {
  if (error_) return std::move(*error_);
  return jsonText(*value_, options);
}

// ---- text ----

JsonResult<Json> parseJson(std::string_view text) {
  if (!nestingWithinLimit(text)) {
    return json_detail::dataCorrupted({}, {}, "The given data was not valid JSON.");
  }
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    return json_detail::dataCorrupted({}, {}, "The given data was not valid JSON.");
  }
  return parsed;
}

std::string jsonText(const Json& value, const JsonTextOptions& options) {
  std::string text = value.dump(options.indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
  if (!options.escapeSlashes) return text;
  // The serialiser never escapes "/" itself and a "/" can only stand inside a string, so every
  // one of them is escaped exactly once.
  std::string escaped;
  escaped.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '/') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::optional<std::string> jsonNumberText(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (integralDouble(value) && std::fabs(value) <= kExactIntegerLimit) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace tivaro::platform
