#pragma once
// Replaces some English texts of the module's string table for a test's lifetime (a lead-in
// holding a link text, an address that is no web page); every other key keeps its text.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/data/bundle.hpp"

namespace tivaro::testing {

class ScopedEnglishStrings {
 public:
  explicit ScopedEnglishStrings(std::initializer_list<std::pair<const std::string, std::string>> texts)
      : bundle_(std::make_shared<platform::MemoryBundle>()) {
    const std::string path = "en.lproj/Localizable.json";
    auto table = nlohmann::json::parse(std::string(*platform::EmbeddedBundle::instance()->data(path)));
    for (const auto& [key, text] : texts) table[key] = text;
    bundle_->add(path, table.dump());
    scope_ = std::make_unique<platform::ScopedModuleBundle>(bundle_);
  }

 private:
  std::shared_ptr<platform::MemoryBundle> bundle_;
  std::unique_ptr<platform::ScopedModuleBundle> scope_;
};

}  // namespace tivaro::testing
