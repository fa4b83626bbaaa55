/*
 * Checks the bank recipient-account endpoints as plain values. Each case is checked for its URL,
 * method, headers and body in a given environment. Other cases cover the production host switching
 * with the customer flag, encoding of the free-text bank name, refusal of codes and ids that are
 * not identifiers, and bodies that cannot be written. The fixture sets a bearer token through a
 * configuration scope and installs three base URLs as deployment settings for the test's lifetime,
 * so every expected URL is built from those hosts.
 */
#include "features/recipient_accounts/bank/recipient_bank_end_points.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/deployment_settings.hpp"
#include "support/configuration_scope.hpp"
#include "support/scripted_requestable.hpp"

namespace tivaro {
namespace {

using Endpoints = RecipientBankEndPoints;

class RecipientBankEndPointsTest : public ::testing::Test {
 protected:
  RecipientBankEndPointsTest() { configuration->setToken("tok-1"); }

  testing::ConfigurationScope configuration;
  ScopedDeploymentSettings settings{DeploymentSettings{.sandboxBaseURL = "https://sb.example",
                                                       .productionBaseURL = "https://p1.example",
                                                       .secondProductionBaseURL = "https://p2.example"}};
};

TEST_F(RecipientBankEndPointsTest, EachCaseHasItsURLMethodAndBody) {
  // The nested array and the fractional number check that the body survives serialisation; it is
  // compared as parsed JSON, not as text.
  const nlohmann::json body = {{"transferMethod", "BANK_ACCOUNT"}, {"fields", {{{"id", "BANK"}}}}, {"n", 1.5}};
  struct Row {
    Endpoints endpoint;
    std::string url;
    HTTPMethod method;
    bool hasBody;
  };
  const Row rows[] = {
      {Endpoints::create(body, "R-1"), "https://sb.example/v1/recipients/R-1/accounts", HTTPMethod::POST, true},
      {Endpoints::update(body, "R-1", "A.9"), "https://sb.example/v1/recipients/R-1/accounts/A.9", HTTPMethod::PUT,
       true},
      {Endpoints::getFields("MEX", "MXN", "BANK_ACCOUNT"),
       "https://sb.example/v1/recipient-account-fields?dstCountryIso3Code=MEX&dstCurrencyIso3Code=MXN"
       "&transferMethod=BANK_ACCOUNT&recipientType=PERSON",
       HTTPMethod::GET, false},
      {Endpoints::getBanks("MEX", "bbva"), "https://sb.example/v1/banks?countryIso3Code=MEX&bankName=bbva",
       HTTPMethod::GET, false},
  };
  for (const auto& row : rows) {
    // Labels any failure with the row's URL, so the failing case can be told apart inside the
    // loop.
    SCOPED_TRACE(row.url);
    const auto request = row.endpoint.request(TivaroEnvironment::sandbox);
    EXPECT_EQ(request.url, row.url);
    EXPECT_EQ(request.method, row.method);
    // ASSERT rather than EXPECT, so the body is never dereferenced when it is absent.
    ASSERT_EQ(request.body.has_value(), row.hasBody);
    if (row.hasBody) {
      EXPECT_EQ(nlohmann::json::parse(*request.body), body);
    }
  }
}

TEST_F(RecipientBankEndPointsTest, ProductionGoesToTheHostChosenAtLaunch) {
  // An empty bank name still produces the bankName parameter, with no value after it.
  const auto search = Endpoints::getBanks("GTM", "");
  EXPECT_EQ(search.url(TivaroEnvironment::production), "https://p1.example/v1/banks?countryIso3Code=GTM&bankName=");
  // The same endpoint value yields the second production host once the flag is set. The host is
  // therefore read when the URL is built, and sandbox is not affected.
  configuration->update([](ConfigurationSnapshot& s) { s.isKnownCustomer = true; });
  EXPECT_EQ(search.url(TivaroEnvironment::production), "https://p2.example/v1/banks?countryIso3Code=GTM&bankName=");
  EXPECT_EQ(search.url(TivaroEnvironment::sandbox), "https://sb.example/v1/banks?countryIso3Code=GTM&bankName=");
}

TEST_F(RecipientBankEndPointsTest, ExactlyThreeHeadersInTheSelectedLanguage) {
  const auto request = Endpoints::getBanks("MEX", "x").request(TivaroEnvironment::sandbox);
  // Exactly these three headers; English is the language when none has been selected.
  EXPECT_EQ(request.headers, (HeaderMap{{"Authorization", "Bearer tok-1"},
                                        {"ACCEPT-LANGUAGE", "en-US"},
                                        {"Content-Type", "application/json"}}));
  // The selected language is sent with a hyphen, so es_MX goes out as es-MX.
  configuration->languageSelected("es_MX");
  EXPECT_EQ(Endpoints::create({}, "R").request(TivaroEnvironment::sandbox).headers.at("ACCEPT-LANGUAGE"), "es-MX");
}

TEST_F(RecipientBankEndPointsTest, TheBankNameIsOneEncodedValue) {
  // Reserved characters are percent-encoded, so the text cannot add a second countryIso3Code
  // parameter; a space becomes %20, not a plus.
  EXPECT_EQ(Endpoints::getBanks("MEX", "x&countryIso3Code=USA").url(TivaroEnvironment::sandbox),
            "https://sb.example/v1/banks?countryIso3Code=MEX&bankName=x%26countryIso3Code%3DUSA");
  EXPECT_EQ(Endpoints::getBanks("COL", "banco de").url(TivaroEnvironment::sandbox),
            "https://sb.example/v1/banks?countryIso3Code=COL&bankName=banco%20de");
}

TEST_F(RecipientBankEndPointsTest, CodesAndIdsThatAreNotIdentifiersSendNothing) {
  // Each case has one bad part: a dot-only recipient id, a slash in an account id, an ampersand in
  // a currency code, a space in a country code.
  const Endpoints refused[] = {
      Endpoints::create({}, ".."),
      Endpoints::update({}, "R-1", "a/b"),
      Endpoints::getFields("MEX", "MXN&x=1", "BANK_ACCOUNT"),
      Endpoints::getBanks("U S", "bbva"),
  };
  testing::ScriptedRequestable requests;
  for (const auto& endpoint : refused) {
    const auto request = endpoint.request(TivaroEnvironment::sandbox);
    // A refused endpoint shows as a request without a URL. requestOptions then completes with an
    // Invalid URL failure.
    EXPECT_FALSE(request.url.has_value());
    std::optional<APIFailure> failure;
    auto subscription = requestOptions(requests, request)
                            .sink([](auto) {}, [&](const platform::Completion<APIFailure>& c) {
                              if (c.isFailure()) failure = c.error();
                            });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error.message, "Invalid URL");
  }
  // No refused request ever reached the scripted transport.
  EXPECT_TRUE(requests.sent().empty());
}

TEST_F(RecipientBankEndPointsTest, ABodyThatCannotBeSerialisedIsLeftOut) {
  // The test expects neither value to be written as a body; the request keeps its method and URL
  // and simply has no body.
  const nlohmann::json badText = {{"name", std::string("\xC3\x28")}};
  const nlohmann::json badNumber = {{"amount", std::numeric_limits<double>::quiet_NaN()}};
  const auto create = Endpoints::create(badText, "R-1").request(TivaroEnvironment::sandbox);
  EXPECT_EQ(create.method, HTTPMethod::POST);
  EXPECT_TRUE(create.url.has_value());
  EXPECT_FALSE(create.body.has_value());
  // body() can also be called directly, without building a whole request.
  EXPECT_FALSE(Endpoints::update(badNumber, "R-1", "A-1").body().has_value());
}

}  // namespace
}  // namespace tivaro
