/*
 * Serves resources from the generated embedded table, or from an installed replacement bundle.
 * Lookups binary-search a path-sorted index of table pointers. An uncompressed entry is returned
 * as a view of the table itself. A compressed entry is gzip-inflated once into a per-entry slot
 * that lives for the whole process, so every view handed out stays valid. The installed module
 * bundle sits behind a mutex and falls back to the embedded singleton when none is set.
 * MemoryBundle and ScopedModuleBundle let tests substitute files, including ones that exist but
 * cannot be read.
 */
#include "platform/data/bundle.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <mutex>

#include "platform/data/embedded_resources.hpp"

#ifndef TIVARO_VERSION
// A build that defines no version gets this default, which embeddedModuleVersion reports as
// nothing.
#define TIVARO_VERSION ""
#endif

namespace tivaro::platform {
namespace {

std::mutex& moduleMutex() {
  static std::mutex& m = *new std::mutex();  // never destroyed: read by threads still running at exit
  return m;
}

std::shared_ptr<const Bundle>& installedModule() {
  // Like the mutex above, the pointer itself is never destroyed; a null value means no bundle is
  // installed.
  static std::shared_ptr<const Bundle>& bundle = *new std::shared_ptr<const Bundle>();
  return bundle;
}

// The generated table in path order, for binary search.
const std::vector<const detail::EmbeddedResource*>& sortedResources() {
  // Holds pointers into the generated table rather than copies, so a found entry's position in
  // that table can still be recovered.
  static const auto& sorted = *new std::vector<const detail::EmbeddedResource*>([] {
    std::vector<const detail::EmbeddedResource*> index;
    for (const auto& r : detail::embeddedResources()) index.push_back(&r);
    std::sort(index.begin(), index.end(), [](auto* a, auto* b) { return a->path < b->path; });
    return index;
  }());
  return sorted;
}

// What a compressed resource inflated to, by its position in the generated table. Filled on the
// first read and kept for the process's life, so every view handed out stays valid and each
// resource is inflated once, whichever thread asks first.
struct Inflated {
  std::once_flag once;
  std::optional<std::string> bytes;
};

Inflated& inflatedSlot(std::size_t index) {
  // One slot for each table entry, indexed by the entry's position in the unsorted table, and
  // never freed.
  static Inflated* const slots = new Inflated[detail::embeddedResources().size()];
  return slots[index];
}

}  // namespace

namespace detail {

std::optional<std::string> inflateResource(const EmbeddedResource& resource) {
  constexpr auto kMax = std::numeric_limits<uInt>::max();
  // zlib's avail_in and avail_out are uInt, so a size that does not fit cannot be passed in one
  // call.
  if (resource.storedSize > kMax || resource.size > kMax) return std::nullopt;
  // std::string keeps a NUL after its bytes, as the raw resources have.
  std::string out(resource.size, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;  // gzip framing
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(resource.data));
  stream.avail_in = static_cast<uInt>(resource.storedSize);
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // A single Z_FINISH call suffices because the input and output buffers are each passed whole.
  const int rc = inflate(&stream, Z_FINISH);
  // Exactly the recorded size and nothing left over: anything else is a damaged stream.
  const bool complete = rc == Z_STREAM_END && stream.total_out == resource.size && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!complete) return std::nullopt;
  return out;
}

}  // namespace detail

// Builds "name.extension" and goes through the same lookup as the one-argument overload.
std::optional<std::string_view> Bundle::data(std::string_view name, std::string_view extension) const {
  std::string path(name);
  path += '.';
  path += extension;
  return lookup(path);
}

bool Bundle::contains(std::string_view name, std::string_view extension) const {
  std::string path(name);
  path += '.';
  path += extension;
  return locate(path);
}

std::shared_ptr<const Bundle> Bundle::module() {
  {
    std::lock_guard lock(moduleMutex());
    // The lock covers only the installed bundle; the embedded instance is initialised on its own.
    if (installedModule()) return installedModule();
  }
  return EmbeddedBundle::instance();
}

void Bundle::setModule(std::shared_ptr<const Bundle> bundle) {
  std::lock_guard lock(moduleMutex());
  installedModule() = std::move(bundle);
}

std::shared_ptr<const EmbeddedBundle> EmbeddedBundle::instance() {
  // Created once and never destroyed, so views into it stay valid until exit.
  static const auto& bundle = *new std::shared_ptr<const EmbeddedBundle>(std::make_shared<const EmbeddedBundle>());
  return bundle;
}

namespace {

const detail::EmbeddedResource* embeddedResourceAt(std::string_view path) {
  const auto& index = sortedResources();
  // lower_bound finds the first path not less than the key; the equality test rejects a nearby
  // non-matching path.
  const auto it = std::lower_bound(index.begin(), index.end(), path, [](auto* r, std::string_view p) { return r->path < p; });
  return it == index.end() || (*it)->path != path ? nullptr : *it;
}

}  // namespace

bool EmbeddedBundle::locate(std::string_view path) const { return embeddedResourceAt(path) != nullptr; }

std::optional<std::string_view> EmbeddedBundle::lookup(std::string_view path) const {
  const auto* found = embeddedResourceAt(path);
  if (found == nullptr) return std::nullopt;
  const auto& resource = *found;
  // A storedSize of zero marks an entry stored uncompressed, so its bytes are viewed in place
  // without copying.
  if (resource.storedSize == 0) return std::string_view(resource.data, resource.size);
  // Pointer subtraction gives the entry's index, valid because sortedResources points into this
  // same table.
  auto& slot = inflatedSlot(static_cast<std::size_t>(&resource - detail::embeddedResources().data()));
  // Threads that ask at the same time wait for a single inflation.
  std::call_once(slot.once, [&] { slot.bytes = detail::inflateResource(resource); });
  // A failed inflation stays recorded, so a damaged resource keeps returning nothing while
  // locate() still reports it present.
  if (!slot.bytes) return std::nullopt;
  return std::string_view(*slot.bytes);
}

std::vector<std::string> EmbeddedBundle::list(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const auto* r : sortedResources()) {
    // Already in path order, because the index is sorted.
    if (r->path.starts_with(prefix)) out.emplace_back(r->path);
  }
  return out;
}

std::optional<std::string_view> MemoryBundle::lookup(std::string_view path) const {
  const auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return std::string_view(it->second);
}

// An unreadable path counts as present, matching what contains() promises.
bool MemoryBundle::locate(std::string_view path) const { return files_.contains(path) || unreadable_.contains(path); }

std::vector<std::string> MemoryBundle::list(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const auto& [path, bytes] : files_) {
    if (std::string_view(path).starts_with(prefix)) out.push_back(path);
  }
  // add() and addUnreadable() keep the two sets disjoint, so merging them adds no duplicates; the
  // sort then interleaves them.
  for (const auto& path : unreadable_) {
    if (std::string_view(path).starts_with(prefix)) out.push_back(path);
  }
  std::sort(out.begin(), out.end());
  return out;
}

ScopedModuleBundle::ScopedModuleBundle(std::shared_ptr<const Bundle> bundle) {
  std::lock_guard lock(moduleMutex());
  // The swap happens under a single lock, so no other thread sees a moment with neither bundle
  // installed.
  previous_ = std::move(installedModule());
  installedModule() = std::move(bundle);
}

// Restoring through setModule means nested scopes unwind in reverse order; a null previous value
// falls back to the embedded bundle.
ScopedModuleBundle::~ScopedModuleBundle() { Bundle::setModule(std::move(previous_)); }

std::optional<std::string> embeddedModuleVersion() {
  constexpr std::string_view version = TIVARO_VERSION;
  if (version.empty()) return std::nullopt;
  return std::string(version);
}

}  // namespace tivaro::platform
