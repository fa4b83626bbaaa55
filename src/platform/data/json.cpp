/*
 * Parses, reads and writes JSON on top of nlohmann's library. Parsed input becomes a compact
 * Document of 16-byte Nodes in arena blocks, built from SAX events, and JsonReader walks it. Child
 * readers share the root's error slot, so the first failure anywhere is kept and later ones are
 * dropped. Error paths are built lazily from a chain of PathLinks. JsonWriter builds an
 * insertion-ordered value, carries the first error of any child it absorbs, and converts to Json
 * or text only when finished.
 */
#include "platform/data/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

namespace tivaro::platform {
namespace {

// 2^53: beyond it not every integer is a double, so integral doubles are written as integers
// only below it.
constexpr double kExactIntegerLimit = 9007199254740992.0;
// 2^63 as a double: the first value past the int64 range.
constexpr double kInt64Limit = 9223372036854775808.0;

// Deeper documents are refused before parsing: copying, comparing or printing a value recurses
// once per level, so unbounded nesting from outside could exhaust the stack.
constexpr int kMaxDepth = 512;

// Counts brackets only outside strings; a backslash skips the next character, so an escaped quote
// does not end a string. It refuses once depth passes kMaxDepth, for example at the 513th opening
// bracket in a row, and does not otherwise check that the text is valid.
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

// isfinite is checked first because trunc leaves infinity unchanged, which would otherwise pass as
// whole.
bool integralDouble(double v) { return std::isfinite(v) && std::trunc(v) == v; }

// Formats a number for error messages; a non-finite double, for which jsonNumberText gives
// nothing, falls back to nlohmann's own dump.
std::string numberText(const Json& v) {
  if (v.is_number_float()) {
    return jsonNumberText(v.get<double>()).value_or(v.dump());
  }
  return v.dump();
}

// Serialises either kind of value (a parsed Json sorts its keys, a written one keeps their order).
template <class AnyJson>
std::string writtenText(const AnyJson& value, const JsonTextOptions& options) {
  // With ensure_ascii off, non-ASCII characters stay as UTF-8, and the replace handler substitutes
  // invalid UTF-8 sequences instead of throwing.
  std::string text = value.dump(options.indent, ' ', /*ensure_ascii=*/false, AnyJson::error_handler_t::replace);
  if (!options.escapeSlashes) return text;
  // The serialiser never escapes "/" itself and a "/" can only stand inside a string, so every
  // one of them is escaped exactly once.
  std::string escaped;
  escaped.reserve(text.size() + 8);
  // For example the string a/b is written as a\/b.
  for (char c : text) {
    if (c == '/') escaped += '\\';
    escaped += c;
  }
  return escaped;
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
  // Reached only for a value outside the enumerators.
  return "unknown";
}

// Produces, for example, "keyNotFound at user.name: ...", with "<root>" standing in for an empty
// path.
std::string JsonError::message() const {
  std::string text(toString(kind));
  text += " at ";
  text += path.empty() ? std::string("<root>") : path;
  text += ": ";
  text += description;
  return text;
}

namespace json_detail {

// ---- the compact document ----

// The JSON types, as nlohmann names them (a converted Json keeps its number kinds).
enum class NodeType : std::uint8_t { null, boolean, string, integer, unsigned_, floating, array, object, other };

// 16 bytes per value. An object's members are 2 * count nodes: key (a string), value, key, value...
// A key whose object repeats it later is marked shadowed: the last one counts, as in a parsed Json.
struct Node {
  NodeType type = NodeType::null;
  bool shadowed = false;
  std::uint32_t count = 0;  // a string's length, a list's elements, an object's members
  union {
    bool boolean;
    std::int64_t integer;
    std::uint64_t unsigned_;
    double floating;
    const char* text;
    const Node* children;
  };
  // Zeroes the whole 8-byte union through its widest member, so a default Node is a null with no
  // pointer set.
  Node() : integer(0) {}

  std::string_view string() const { return {text, count}; }
};
// type and shadowed take 2 bytes, count 4 after 2 bytes of padding, and the union 8.
static_assert(sizeof(Node) == 16);

// Owns every node and text of one document in a few large blocks, freed together.
class Document {
 public:
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Text is copied without a terminating NUL and read back through Node::count. An empty string
  // points to a literal rather than to arena memory.
  const char* copyText(std::string_view text) {
    if (text.empty()) return "";
    char* out = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(out, text.data(), text.size());
    return out;
  }

  // Empty lists and objects get a null children pointer, which is never read while count is 0.
  const Node* copyNodes(const Node* nodes, std::size_t count) {
    if (count == 0) return nullptr;
    Node* out = static_cast<Node*>(allocate(count * sizeof(Node), alignof(Node)));
    std::memcpy(static_cast<void*>(out), nodes, count * sizeof(Node));
    return out;
  }

  Node root;

 private:
  // Blocks stay under the allocator's mmap threshold: freed, they go back to its heap and serve
  // the next document, instead of being unmapped and faulted in afresh each time.
  static constexpr std::size_t kBlock = 64 * 1024 - 64;

  // A bump allocator. The offset is rounded up to align, which must be a power of two; for example
  // used_ = 13 and align 8 give offset 16. A piece that does not fit starts a fresh block, leaving
  // the rest of the old one unused. Pieces above kBlock / 4 (16368 bytes, 1023 nodes) go to large_
  // without touching used_.
  void* allocate(std::size_t size, std::size_t align) {
    if (size > kBlock / 4) {
      // A large piece (a long list's nodes) gets a block of its own; the current one stays open.
      large_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
      return large_.back().get();
    }
    std::size_t offset = (used_ + align - 1) & ~(align - 1);
    if (blocks_.empty() || offset + size > kBlock) {
      blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlock));
      offset = 0;
    }
    used_ = offset + size;
    return blocks_.back().get() + offset;
  }

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::vector<std::unique_ptr<std::byte[]>> large_;
  std::size_t used_ = 0;
};

// Marks every key but the last of each repeated key in an object's member nodes.
void shadowRepeatedKeys(Node* members, std::size_t count, std::vector<std::uint32_t>& table) {
  // Fewer than two members cannot repeat a key.
  if (count < 2) return;
  // The table is a power of two, at least 16 and at least twice the member count, so it is at most
  // half full and probing always ends at an empty slot; 10 members give 32 slots.
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  table.assign(size, 0);
  // Slots hold member index + 1, with 0 meaning empty. With keys "a", "b", "a", the third finds
  // member 0 in its probe chain, marks it shadowed and takes over the slot, so a fourth "a" would
  // shadow member 2 in turn.
  for (std::size_t i = 0; i < count; ++i) {
    Node& key = members[2 * i];
    const std::string_view text = key.string();
    std::size_t hash = std::hash<std::string_view>{}(text);
    for (std::size_t slot = hash & (size - 1);; slot = (slot + 1) & (size - 1)) {
      if (table[slot] == 0) {
        table[slot] = static_cast<std::uint32_t>(i + 1);
        break;
      }
      Node& earlier = members[2 * (table[slot] - 1)];
      if (earlier.string() == text) {
        earlier.shadowed = true;
        table[slot] = static_cast<std::uint32_t>(i + 1);
        break;
      }
    }
  }
}

// Builds a Document from nlohmann's SAX events. Open lists and objects gather their members on a
// stack; a closed one moves them into the document in one block.
class DocumentBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit DocumentBuilder(Document& document) : document_(document) {}

  bool null() { return push(Node()); }
  bool boolean(bool value) {
    Node n;
    n.type = NodeType::boolean;
    n.boolean = value;
    return push(n);
  }
  bool number_integer(number_integer_t value) {
    Node n;
    n.type = NodeType::integer;
    n.integer = value;
    return push(n);
  }
  bool number_unsigned(number_unsigned_t value) {
    Node n;
    n.type = NodeType::unsigned_;
    n.unsigned_ = value;
    return push(n);
  }
  bool number_float(number_float_t value, const string_t& /*text*/) {
    Node n;
    n.type = NodeType::floating;
    n.floating = value;
    return push(n);
  }
  bool string(string_t& value) { return pushString(value); }
  bool key(string_t& value) { return pushString(value); }
  // Returning false from any event stops nlohmann's parse, so binary values and parse errors end
  // it with failure.
  bool binary(binary_t& /*value*/) { return false; }
  bool start_object(std::size_t /*size*/) { return open(); }
  bool start_array(std::size_t /*size*/) { return open(); }
  bool end_object() { return close(NodeType::object); }
  bool end_array() { return close(NodeType::array); }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& /*e*/) {
    return false;
  }

  // Valid input leaves exactly one finished value on the stack and no container open; anything
  // else counts as a failed parse.
  bool finish() {
    if (!open_.empty() || stack_.size() != 1) return false;
    document_.root = stack_.front();
    return true;
  }

 private:
  bool push(const Node& n) {
    stack_.push_back(n);
    return true;
  }

  // A string's length must fit the 32-bit count. Key and string events both copy their text into
  // the document, and a key node is pushed just before its value.
  bool pushString(std::string_view value) {
    if (value.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    Node n;
    n.type = NodeType::string;
    n.count = static_cast<std::uint32_t>(value.size());
    n.text = document_.copyText(value);
    return push(n);
  }

  bool open() {
    // Deeper documents are refused: copying, comparing or printing a value recurses once per level.
    if (open_.size() >= kMaxDepth) return false;
    // Records the stack position where this container's content will start.
    open_.push_back(stack_.size());
    return true;
  }

  // Everything pushed since the matching open is this container's content. For an object it
  // alternates key and value, so nodes / 2 is its member count. The content is copied into the
  // document in one block, then cut from the stack and replaced by the single container node.
  bool close(NodeType type) {
    const std::size_t start = open_.back();
    open_.pop_back();
    const std::size_t nodes = stack_.size() - start;
    Node* first = stack_.data() + start;
    if (type == NodeType::object) shadowRepeatedKeys(first, nodes / 2, table_);
    Node n;
    n.type = type;
    n.count = static_cast<std::uint32_t>(type == NodeType::object ? nodes / 2 : nodes);
    n.children = document_.copyNodes(first, nodes);
    stack_.resize(start);
    return push(n);
  }

  // open_ holding 512 containers refuses a 513th.
  static constexpr std::size_t kMaxDepth = 512;

  Document& document_;
  std::vector<Node> stack_;
  std::vector<std::size_t> open_;
  // Hash table for shadowRepeatedKeys, reused across objects instead of being reallocated.
  std::vector<std::uint32_t> table_;
};

// Converts a built Json recursively, children first, copying strings into the document. Keys come
// from value.items(), and any value kind not listed becomes NodeType::other.
Node convert(const Json& value, Document& document) {
  Node n;
  switch (value.type()) {
    case Json::value_t::null: break;
    case Json::value_t::boolean:
      n.type = NodeType::boolean;
      n.boolean = value.get<bool>();
      break;
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      n.type = NodeType::string;
      n.count = static_cast<std::uint32_t>(text.size());
      n.text = document.copyText(text);
      break;
    }
    case Json::value_t::number_integer:
      n.type = NodeType::integer;
      n.integer = value.get<std::int64_t>();
      break;
    case Json::value_t::number_unsigned:
      n.type = NodeType::unsigned_;
      n.unsigned_ = value.get<std::uint64_t>();
      break;
    case Json::value_t::number_float:
      n.type = NodeType::floating;
      n.floating = value.get<double>();
      break;
    case Json::value_t::array: {
      std::vector<Node> elements;
      elements.reserve(value.size());
      for (const auto& element : value) elements.push_back(convert(element, document));
      n.type = NodeType::array;
      n.count = static_cast<std::uint32_t>(elements.size());
      n.children = document.copyNodes(elements.data(), elements.size());
      break;
    }
    case Json::value_t::object: {
      std::vector<Node> members;
      members.reserve(value.size() * 2);
      for (const auto& [key, member] : value.items()) {
        Node k;
        k.type = NodeType::string;
        k.count = static_cast<std::uint32_t>(key.size());
        k.text = document.copyText(key);
        members.push_back(k);
        members.push_back(convert(member, document));
      }
      n.type = NodeType::object;
      n.count = static_cast<std::uint32_t>(value.size());
      n.children = document.copyNodes(members.data(), members.size());
      break;
    }
    default: n.type = NodeType::other; break;
  }
  return n;
}

// Shadowed keys are skipped, so each key keeps its last value; NodeType::other becomes null.
Json toJson(const Node& v) {
  switch (v.type) {
    case NodeType::null: return nullptr;
    case NodeType::boolean: return v.boolean;
    case NodeType::string: return v.string();
    case NodeType::integer: return v.integer;
    case NodeType::unsigned_: return v.unsigned_;
    case NodeType::floating: return v.floating;
    case NodeType::array: {
      Json out = Json::array();
      for (std::uint32_t i = 0; i < v.count; ++i) out.push_back(toJson(v.children[i]));
      return out;
    }
    case NodeType::object: {
      Json out = Json::object();
      for (std::uint32_t i = 0; i < v.count; ++i) {
        const Node& key = v.children[2 * i];
        if (!key.shadowed) out[std::string(key.string())] = toJson(v.children[2 * i + 1]);
      }
      return out;
    }
    case NodeType::other: break;
  }
  return nullptr;
}

// A linear scan that ignores shadowed keys, so a repeated key resolves to its last occurrence;
// each lookup costs one pass over the object.
const Node* findMember(const Node& object, std::string_view key) {
  const Node* members = object.children;
  for (std::uint32_t i = 0; i < object.count; ++i) {
    const Node& k = members[2 * i];
    if (k.count == key.size() && !k.shadowed && std::memcmp(k.text, key.data(), key.size()) == 0) {
      return &members[2 * i + 1];
    }
  }
  return nullptr;
}

// Shared null value that readers for missing members point at.
const Node& nullNode() {
  static const Node value;
  return value;
}

std::string_view foundDescription(const Node& v) {
  switch (v.type) {
    case NodeType::null: return "null";
    case NodeType::boolean: return "a boolean";
    case NodeType::string: return "a string";
    case NodeType::integer:
    case NodeType::unsigned_:
    case NodeType::floating: return "a number";
    case NodeType::array: return "an array";
    case NodeType::object: return "an object";
    case NodeType::other: break;
  }
  return "an unsupported value";
}

// Recurses to the parent first. A base link's own text is the whole path, members add ".key" and
// elements "[index]": base "cfg", member "items", element 2 give "cfg.items[2]".
std::string pathText(const PathLink* link) {
  if (link == nullptr) return {};
  std::string path = pathText(link->parent);
  switch (link->kind) {
    case PathLink::Kind::base: return std::string(link->key);
    case PathLink::Kind::member: return memberPath(path, link->key);
    case PathLink::Kind::element: return elementPath(path, link->index);
  }
  return path;
}

bool isNull(const Node& value) { return value.type == NodeType::null; }
bool isArray(const Node& value) { return value.type == NodeType::array; }
bool isObject(const Node& value) { return value.type == NodeType::object; }

// An empty base gives the bare key: member "a" of the root is "a", and member "b" of "a" is "a.b".
std::string memberPath(std::string_view base, std::string_view key) {
  std::string path;
  path.reserve(base.size() + key.size() + 1);
  path.append(base);
  if (!base.empty()) path += '.';
  path.append(key);
  return path;
}

// No dot is added: base "a" and index 2 give "a[2]", and an empty base gives "[2]".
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

// All three nlohmann number kinds map to floating, which foundDescription reports as "a number".
// The Node overload is called with no link, giving an empty path that the given path then
// replaces.
JsonError typeMismatch(std::string path, std::string_view key, std::string_view expected, const Json& found) {
  Node kind;  // only the JSON type of the value is described
  switch (found.type()) {
    case Json::value_t::null: break;
    case Json::value_t::boolean: kind.type = NodeType::boolean; break;
    case Json::value_t::string: kind.type = NodeType::string; break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: kind.type = NodeType::floating; break;
    case Json::value_t::array: kind.type = NodeType::array; break;
    case Json::value_t::object: kind.type = NodeType::object; break;
    default: kind.type = NodeType::other; break;
  }
  JsonError error = typeMismatch(nullptr, key, expected, kind);
  error.path = std::move(path);
  return error;
}

JsonError dataCorrupted(std::string path, std::string_view key, std::string description) {
  return {JsonErrorKind::dataCorrupted, std::move(path), std::string(key), {}, std::move(description)};
}

JsonError valueNotFound(const PathLink* path, std::string_view key, std::string_view expected) {
  return valueNotFound(pathText(path), key, expected);
}

JsonError typeMismatch(const PathLink* path, std::string_view key, std::string_view expected, const Node& found) {
  return {JsonErrorKind::typeMismatch, pathText(path), std::string(key), std::string(expected),
          "Expected to decode " + std::string(expected) + " but found " + std::string(foundDescription(found)) +
              " instead."};
}

JsonError dataCorrupted(const PathLink* path, std::string_view key, std::string description) {
  return dataCorrupted(pathText(path), key, std::move(description));
}

// For example, a float 2.5 read as an integer gives "Parsed JSON number <2.5> does not fit in "
// followed by the caller's type name.
JsonError doesNotFit(const PathLink* path, std::string_view key, std::string_view typeName, const Node& found) {
  return dataCorrupted(path, key,
                       "Parsed JSON number <" + numberText(toJson(found)) + "> does not fit in " +
                           std::string(typeName) + ".");
}

Error readString(const Node& v, const PathLink* path, std::string_view key, std::string& out) {
  std::string_view text;  // the same checks as an enum's text, then a copy
  if (auto e = readEnumText(v, path, key, text)) return e;
  out = text;
  return std::nullopt;
}

// null reports a missing value and any other kind a type mismatch. The returned view points into
// the document and lives only as long as it does.
Error readEnumText(const Node& v, const PathLink* path, std::string_view key, std::string_view& out) {
  if (v.type == NodeType::string) {
    out = v.string();
    return std::nullopt;
  }
  if (v.type == NodeType::null) return valueNotFound(path, key, "String");
  return typeMismatch(path, key, "String", v);
}

Error readBool(const Node& v, const PathLink* path, std::string_view key, bool& out) {
  if (v.type == NodeType::boolean) {
    out = v.boolean;
    return std::nullopt;
  }
  if (v.type == NodeType::null) return valueNotFound(path, key, "Bool");
  return typeMismatch(path, key, "Bool", v);
}

// Accepts signed integers as they are, unsigned ones up to the int64 maximum, and whole doubles
// strictly between -2^63 and 2^63, so the cast cannot overflow. 1e3 gives 1000, while 2.5 or 1e19
// does not fit.
Error readInt(const Node& v, const PathLink* path, std::string_view key, std::string_view type, std::int64_t& out) {
  switch (v.type) {
    case NodeType::integer: out = v.integer; return std::nullopt;
    case NodeType::unsigned_:
      if (v.unsigned_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return doesNotFit(path, key, type, v);
      }
      out = static_cast<std::int64_t>(v.unsigned_);
      return std::nullopt;
    case NodeType::floating: {
      // A whole number written with a fraction or exponent ("2.0", "1e3") is still that integer.
      const double d = v.floating;
      if (!integralDouble(d) || d <= -kInt64Limit || d >= kInt64Limit) return doesNotFit(path, key, type, v);
      out = static_cast<std::int64_t>(d);
      return std::nullopt;
    }
    case NodeType::null: return valueNotFound(path, key, type);
    default: return typeMismatch(path, key, type, v);
  }
}

// Negative integers do not fit. Doubles must be whole and in [0, 2^64), 2 * kInt64Limit being 2^64
// exactly, so the cast cannot overflow.
Error readUInt(const Node& v, const PathLink* path, std::string_view key, std::string_view type, std::uint64_t& out) {
  switch (v.type) {
    case NodeType::integer:
      if (v.integer < 0) return doesNotFit(path, key, type, v);
      out = static_cast<std::uint64_t>(v.integer);
      return std::nullopt;
    case NodeType::unsigned_: out = v.unsigned_; return std::nullopt;
    case NodeType::floating: {
      const double d = v.floating;
      if (!integralDouble(d) || d < 0 || d >= 2 * kInt64Limit) return doesNotFit(path, key, type, v);
      out = static_cast<std::uint64_t>(d);
      return std::nullopt;
    }
    case NodeType::null: return valueNotFound(path, key, type);
    default: return typeMismatch(path, key, type, v);
  }
}

// Integers are converted and may lose precision above 2^53 in magnitude; only a non-finite float
// is refused.
Error readDouble(const Node& v, const PathLink* path, std::string_view key, std::string_view type, double& out) {
  switch (v.type) {
    case NodeType::integer: out = static_cast<double>(v.integer); return std::nullopt;
    case NodeType::unsigned_: out = static_cast<double>(v.unsigned_); return std::nullopt;
    case NodeType::floating:
      if (!std::isfinite(v.floating)) return doesNotFit(path, key, type, v);
      out = v.floating;
      return std::nullopt;
    case NodeType::null: return valueNotFound(path, key, type);
    default: return typeMismatch(path, key, type, v);
  }
}

// Any kind but null is accepted and rebuilt as a Json, so this copies the whole subtree.
Error readJson(const Node& v, const PathLink* path, std::string_view key, Json& out) {
  if (v.type == NodeType::null) return valueNotFound(path, key, "Object");
  out = toJson(v);
  return std::nullopt;
}

// Non-arrays count as empty. arrayElement does no bounds check and needs an index below this size.
std::size_t arraySize(const Node& array) { return array.type == NodeType::array ? array.count : 0; }

const Node& arrayElement(const Node& array, std::size_t index) { return array.children[index]; }

// Returns the unshadowed members sorted by key bytes, not in document order. The views and
// pointers point into the document.
std::vector<std::pair<std::string_view, const Node*>> objectMembers(const Node& object) {
  std::vector<std::pair<std::string_view, const Node*>> members;
  if (object.type != NodeType::object) return members;
  members.reserve(object.count);
  for (std::uint32_t i = 0; i < object.count; ++i) {
    const Node& key = object.children[2 * i];
    if (!key.shadowed) members.emplace_back(key.string(), &object.children[2 * i + 1]);
  }
  std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return members;
}

// Strict parsing also rejects content after the value. Every failure, including nesting past 512
// levels, yields the same dataCorrupted error with an empty path.
Result<std::shared_ptr<const Document>, JsonError> parseDocument(std::string_view text) {
  auto document = std::make_shared<Document>();
  DocumentBuilder builder(*document);
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                      /*strict=*/true);
  if (!parsed || !builder.finish()) return dataCorrupted(std::string(), {}, "The given data was not valid JSON.");
  return std::shared_ptr<const Document>(std::move(document));
}

std::shared_ptr<const Document> documentOf(const Json& value) {
  auto document = std::make_shared<Document>();
  document->root = convert(value, *document);
  return document;
}

const Node& rootOf(const Document& document) { return document.root; }

}  // namespace json_detail

// ---- JsonReader ----

using json_detail::Node;
using json_detail::NodeType;
using json_detail::PathLink;

// The root reader owns a document converted from value, and a base link that views its own copy of
// path.
JsonReader::JsonReader(const Json& value, std::string path)
    : value_(nullptr),
      link_(nullptr),
      ownText_(std::move(path)),
      document_(json_detail::documentOf(value)),
      sink_(&ownError_) {
  value_ = &json_detail::rootOf(*document_);
  ownLink_ = PathLink{nullptr, PathLink::Kind::base, ownText_, 0};
  link_ = &ownLink_;
}

JsonReader::JsonReader(const Node& value, const PathLink* link) : value_(&value), link_(link), sink_(&ownError_) {}

// A child reader: its link names key under parent, and it records into the sink passed in. It
// holds neither the document nor the parent's link, so both must outlive it.
JsonReader::JsonReader(const Node& value, const PathLink* parent, std::string_view key,
                       std::optional<JsonError>* sink)
    : value_(&value), link_(nullptr), ownText_(key), sink_(sink) {
  ownLink_ = PathLink::member(parent, ownText_);
  link_ = &ownLink_;
}

JsonReader::~JsonReader() = default;

// A null or non-object value records an error and yields nullptr whether or not the key is
// required. A missing key is recorded as keyNotFound only when required, with the key appended to
// the path.
const Node* JsonReader::member(std::string_view key, bool required) const {
  if (value_->type == NodeType::null) {
    record(json_detail::valueNotFound(link_, {}, "Object"));
    return nullptr;
  }
  if (value_->type != NodeType::object) {
    record(json_detail::typeMismatch(link_, {}, "Object", *value_));
    return nullptr;
  }
  const Node* found = json_detail::findMember(*value_, key);
  if (found == nullptr && required) {
    const auto link = PathLink::member(link_, key);
    record({JsonErrorKind::keyNotFound, json_detail::pathText(&link), std::string(key), {},
            "No value associated with key \"" + std::string(key) + "\"."});
  }
  return found;
}

// Only the first error reaching a sink is kept; later ones, from this reader or any other sharing
// the sink, are dropped.
void JsonReader::record(JsonError error) const {
  if (!sink_->has_value()) *sink_ = std::move(error);
}

bool JsonReader::contains(std::string_view key) const {
  return value_->type == NodeType::object && json_detail::findMember(*value_, key) != nullptr;
}

// Never fails itself: a missing key or a non-object parent gives a reader over the shared null
// node, so the error surfaces only when a value is read from it.
JsonReader JsonReader::child(std::string_view key) const {
  const Node* v = nullptr;
  if (value_->type == NodeType::object) v = json_detail::findMember(*value_, key);
  return JsonReader(v != nullptr ? *v : json_detail::nullNode(), link_, key, sink_);
}

// Sorted by key through objectMembers, and empty for anything but an object.
std::vector<std::string> JsonReader::keys() const {
  std::vector<std::string> names;
  for (const auto& [key, value] : json_detail::objectMembers(*value_)) names.emplace_back(key);
  return names;
}

bool JsonReader::isNull() const { return value_->type == NodeType::null; }
bool JsonReader::isObject() const { return value_->type == NodeType::object; }
bool JsonReader::isArray() const { return value_->type == NodeType::array; }

// Built on the first call and cached, since toJson copies the whole subtree.
const Json& JsonReader::json() const {
  if (!json_) json_ = std::make_unique<Json>(json_detail::toJson(*value_));
  return *json_;
}

const std::string& JsonReader::path() const {
  if (!pathText_) pathText_ = std::make_unique<std::string>(json_detail::pathText(link_));
  return *pathText_;
}

void JsonReader::fail(JsonErrorKind kind, std::string description) const {
  record({kind, json_detail::pathText(link_), {}, {}, std::move(description)});
}

void JsonReader::failAt(std::string_view key, JsonErrorKind kind, std::string description) const {
  const auto link = PathLink::member(link_, key);
  record({kind, json_detail::pathText(&link), std::string(key), {}, std::move(description)});
}

void JsonReader::fail(JsonError error) const { record(std::move(error)); }

// ---- JsonWriter ----

using WrittenJson = nlohmann::ordered_json;

JsonWriter::JsonWriter() : JsonWriter(std::string()) {}
JsonWriter::JsonWriter(std::string path)
    : value_(std::make_unique<WrittenJson>(WrittenJson::object())), path_(std::move(path)) {}
JsonWriter::~JsonWriter() = default;
JsonWriter::JsonWriter(JsonWriter&&) noexcept = default;
JsonWriter& JsonWriter::operator=(JsonWriter&&) noexcept = default;

// A put after a set replaces a scalar or array with an empty object, so the earlier value is lost.
WrittenJson& JsonWriter::object() {
  if (!value_->is_object()) *value_ = WrittenJson::object();
  return *value_;
}

// Keeps the first error only.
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

// Goes through a child writer, so a non-finite value is reported with the member's path: "price"
// under "order" becomes "order.price".
void JsonWriter::putDouble(std::string_view key, double value) {
  JsonWriter child(json_detail::memberPath(path_, key));
  child.setDouble(value);
  putWriter(key, std::move(child));
}

// The child's error is adopted only when this writer has none, and its value is moved out of the
// child.
void JsonWriter::putWriter(std::string_view key, JsonWriter&& child) {
  adoptError(child);
  object()[std::string(key)] = std::move(*child.value_);
}

void JsonWriter::setString(std::string_view value) { *value_ = value; }
void JsonWriter::setBool(bool value) { *value_ = value; }
void JsonWriter::setInt(std::int64_t value) { *value_ = value; }
void JsonWriter::setUInt(std::uint64_t value) { *value_ = value; }

// NaN or infinity records invalidValue and leaves the current value unchanged. Whole numbers up to
// 2^53 in magnitude are stored as integers, so 3.0 is written "3" while 3.5 and 1e300 stay
// doubles.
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

void JsonWriter::setJson(const Json& value) { *value_ = WrittenJson(value); }
void JsonWriter::setEmptyArray() { *value_ = WrittenJson::array(); }
void JsonWriter::setEmptyObject() { *value_ = WrittenJson::object(); }

// A value that is not yet an array, such as the initial empty object, is replaced by one on the
// first append.
void JsonWriter::appendWriter(JsonWriter&& child) {
  adoptError(child);
  if (!value_->is_array()) *value_ = WrittenJson::array();
  value_->push_back(std::move(*child.value_));
}

// Consumes the writer; on success the ordered value is converted to Json, whose objects sort their
// keys.
JsonResult<Json> JsonWriter::finish() && {
  if (error_) return std::move(*error_);
  return Json(*value_);
}

JsonResult<std::string> JsonWriter::finishText(const JsonTextOptions& options) && {
  if (error_) return std::move(*error_);
  return writtenText(*value_, options);
}

// ---- text ----

JsonResult<Json> parseJson(std::string_view text) {
  // The depth check runs first because parsing into a Json recurses once per level; both failures
  // give the same message.
  if (!nestingWithinLimit(text)) {
    return json_detail::dataCorrupted({}, {}, "The given data was not valid JSON.");
  }
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    return json_detail::dataCorrupted({}, {}, "The given data was not valid JSON.");
  }
  return parsed;
}

std::string jsonText(const Json& value, const JsonTextOptions& options) { return writtenText(value, options); }

// Whole values up to 2^53 print as integers, so 1e15 gives "1000000000000000". Others use
// to_chars' shortest round-trip form, so 0.1 gives "0.1". Non-finite values have no JSON text and
// return nothing.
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
