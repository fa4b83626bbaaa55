#pragma once
// Keeps the module-wide resolver a test found and puts it back afterwards, so tests that launch
// or install containers do not leak into each other.
#include <memory>

#include "flow/dependency_container.hpp"

namespace tivaro::testing {

class ResolverScope {
 public:
  ResolverScope() : saved_(InjectSettings::resolver()) {}
  ~ResolverScope() { InjectSettings::setResolver(saved_); }
  ResolverScope(const ResolverScope&) = delete;
  ResolverScope& operator=(const ResolverScope&) = delete;

 private:
  std::shared_ptr<Resolver> saved_;
};

}  // namespace tivaro::testing
