#pragma once
// The table that the resource build step generates (cmake/embed_resources.cmake); read it
// through platform::EmbeddedBundle.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tivaro::platform::detail {

struct EmbeddedResource {
  std::string_view path;  // relative to resources/, "/"-separated
  // The file's bytes followed by one NUL byte (not counted in size); when storedSize is not 0,
  // its gzip stream of storedSize bytes instead, which inflates to size bytes.
  const char* data;
  std::size_t size;
  std::size_t storedSize;
};

std::span<const EmbeddedResource> embeddedResources();

// The bytes of a compressed resource, or nothing when its stream is damaged or does not inflate
// to exactly size bytes.
std::optional<std::string> inflateResource(const EmbeddedResource& resource);

}  // namespace tivaro::platform::detail
