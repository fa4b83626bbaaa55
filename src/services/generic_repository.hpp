#pragma once
// GET on a complete URL that the platform gave in a field schema (a dropdown's options source).
//
// Such URLs are platform data, not the module's own: only https URLs are requested (plain http
// only on a loopback host, where tests and the demo run the fake platform), anything else fails
// with "Invalid URL" and sends nothing; the bearer token goes along only when the URL is on the
// API host in force. Values substituted into the URL's placeholders must be percent-encoded by
// whoever fills them (see percentEncoded()).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/options_set.hpp"
#include "services/base_repository.hpp"

namespace tivaro {

class GenericRepository final : public BaseRepository {
 public:
  explicit GenericRepository(std::shared_ptr<Requestable> service);

  std::shared_ptr<Requestable> service() const override { return service_; }
  void setService(std::shared_ptr<Requestable> service) { service_ = std::move(service); }

  // The URL as given (not prefixed with the API base URL), with the default headers.
  APIPublisher<std::vector<OptionsSet>> fetchOptions(std::string url);

 private:
  std::shared_ptr<Requestable> service_;
};

// https, or http(s) on a loopback host.
bool isPermittedOptionsSourceURL(std::string_view url);

constexpr std::string_view injectionName(const GenericRepository*) { return "GenericRepository"; }

}  // namespace tivaro
