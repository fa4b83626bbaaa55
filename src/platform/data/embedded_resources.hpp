#pragma once
// The table that the resource build step generates (cmake/embed_resources.cmake); read it
// through platform::EmbeddedBundle.
#include <cstddef>
#include <span>
#include <string_view>

namespace tivaro::platform::detail {

struct EmbeddedResource {
  std::string_view path;  // relative to resources/, "/"-separated
  const char* data;       // followed by one NUL byte, not counted in size
  std::size_t size;
};

std::span<const EmbeddedResource> embeddedResources();

}  // namespace tivaro::platform::detail
