/*
 * Checks GenericRepository::fetchOptions against the seeded platform and a second sandbox on
 * another port. The platform token goes only to the API host. Only https URLs or loopback http are
 * requested at all. A value filled into a schema's options URL reaches the server as one
 * parameter. FetchOptionSourceUseCase and TransferRepository provide the options URL and the field
 * schema for the last check.
 */
#include "services/generic_repository.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/fetch_option_source_use_case.hpp"
#include "services/transfer_repository.hpp"
#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

// Option names joined with commas, or the empty text for no options.
std::string names(const std::vector<OptionsSet>& options) {
  std::string out;
  for (const auto& o : options) out += (out.empty() ? "" : ",") + o.name;
  return out;
}

TEST(GenericRepository, TheTokenGoesOnlyToTheAPIHost) {
  testing::SeededPlatform platform;
  sandbox::Sandbox elsewhere;  // another host (port) serving the same lists
  sandbox::installPlatform(elsewhere);
  auto repository = std::make_shared<GenericRepository>(platform.service);
  FetchOptionSourceUseCase useCase(repository);

  const auto own = platform.await(useCase.execute(platform.server.url("/v1/options/banks?dstCountryIso3Code=MEX")));
  ASSERT_TRUE(own.hasValue()) << own.error().error.message;
  EXPECT_EQ(names(own.value()), "BBVA México,Banorte,Santander México,Banco Azteca");
  const auto other = platform.await(repository->fetchOptions(elsewhere.url("/v1/options/banks?dstCountryIso3Code=PHL")));
  ASSERT_TRUE(other.hasValue()) << other.error().error.message;
  EXPECT_EQ(names(other.value()), "BDO Unibank,Bank of the Philippine Islands,Metrobank");

  // Each server received exactly one request: the platform's own host got the full default
  // headers, and the other host is checked below.
  ASSERT_EQ(platform.server.requestCount(), 1u);
  EXPECT_TRUE(testing::matches(platform.server.requests()[0],
                               {"GET", "/v1/options/banks?dstCountryIso3Code=MEX", std::nullopt}));
  ASSERT_EQ(elsewhere.requestCount(), 1u);
  const auto sent = elsewhere.requests()[0];
  EXPECT_EQ(sent.target, "/v1/options/banks?dstCountryIso3Code=PHL");
  // The other host gets the language, content type and SDK version headers, but no Authorization.
  EXPECT_EQ(sent.header("Authorization"), std::nullopt);
  EXPECT_EQ(sent.header("Accept-Language"), "en-US");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  EXPECT_EQ(sent.header("SDK-Version"), sdkVersion());
}

TEST(GenericRepository, OnlyHttpsOrTheLoopbackFakeIsRequested) {
  testing::SeededPlatform platform;
  GenericRepository repository(platform.service);
  const auto port = std::to_string(platform.server.port());

  // Plain http to a non-loopback host, ftp, file, javascript, a scheme-relative URL and the empty
  // text are all refused. Each gives invalidURL without a request.
  for (const std::string& url : std::vector<std::string>{"http://options.example/v1/banks", "ftp://127.0.0.1:" + port + "/v1/options/banks",
                                "file:///etc/passwd", "javascript:alert(1)", std::string("//127.0.0.1:") + port + "/x",
                                std::string()}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(isPermittedOptionsSourceURL(url));
    const auto result = platform.await(repository.fetchOptions(url));
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error(), APIFailure::invalidURL());
  }
  EXPECT_EQ(platform.server.requestCount(), 0u);

  for (const std::string& url : std::vector<std::string>{"https://options.example/v1/banks", "HTTPS://options.example/x",
                                "http://127.0.0.1:" + port + "/x", "http://localhost/x", "http://[::1]:8080/x"}) {
    EXPECT_TRUE(isPermittedOptionsSourceURL(url)) << url;
  }
}

TEST(GenericRepository, ChoicesSubstitutedIntoASchemasURLStayOneParameter) {
  testing::SeededPlatform platform;
  TransferRepository transfers(platform.service, [](auto, auto) {});
  GenericRepository repository(platform.service);

  const auto schema = platform.await(transfers.fetchTransferFields("MEX", "MXN", "CASH_PICKUP"));
  ASSERT_TRUE(schema.hasValue()) << schema.error().error.message;
  std::string cityURL;
  for (const auto& set : schema.value().fieldSets) {
    for (const auto& field : set.fields.value_or(std::vector<RecipientFields>{})) {
      // The last PAYER_CITY field found across all field sets supplies the URL; a field with no
      // source leaves it empty and the assert below fails.
      if (field.fieldId == "PAYER_CITY") cityURL = field.optionsSource.value_or("");
    }
  }
  const std::string placeholder = "{PAYER_STATE_PROVINCE}";
  const auto at = cityURL.find(placeholder);
  ASSERT_NE(at, std::string::npos) << cityURL;
  const auto filled = [&](std::string_view value) {
    // Replaces only the first placeholder occurrence, with the value percent-encoded.
    return std::string(cityURL).replace(at, placeholder.size(), percentEncoded(value));
  };

  const auto cities = platform.await(repository.fetchOptions(filled("CMX")));
  ASSERT_TRUE(cities.hasValue());
  EXPECT_EQ(names(cities.value()), "Cuauhtémoc,Coyoacán");
  // A chosen value that holds "&" stays the one value it is.
  const auto none = platform.await(repository.fetchOptions(filled("JAL&region=CMX")));
  ASSERT_TRUE(none.hasValue());
  EXPECT_TRUE(none.value().empty());
  EXPECT_EQ(platform.server.requests().back().param("region"), "JAL&region=CMX");
}

}  // namespace
}  // namespace tivaro
