/*
 * Tests how the hosted add-card page is requested and addressed. It covers the JSON body that
 * opens a card session, and the page address built from the colour scheme, language, environment
 * and interface style. It also covers the web view that shows the page and one real round trip to
 * a seeded platform. The fixture scopes production and sandbox base addresses, a light device
 * style and a scheme whose colours are all white in light and black in dark, so each test changes
 * only what it checks. The address tests call createURL with or without an Application, because
 * the app's scenes decide darkMode and the call sets the key window's style.
 */
#include "features/sender/card_session/card_session.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/deployment_settings.hpp"
#include "features/sender/card_session/card_web_view.hpp"
#include "platform/ui/application.hpp"
#include "platform/ui/interface_style.hpp"
#include "platform/ui/node_data.hpp"
#include "services/card_repository.hpp"
#include "support/configuration_scope.hpp"
#include "support/module_test_host.hpp"
#include "support/seeded_platform.hpp"
#include "tivaro/tivaro_appearance.hpp"

namespace tivaro {
namespace {

using namespace platform;
using nlohmann::json;

// Gives all fourteen colour roles the same light and dark colours, so every colour in an address
// or body is predictable. Tests then override single roles such as primary.
std::shared_ptr<TivaroColorScheme> schemeOf(Color light, Color dark) {
  auto scheme = std::make_shared<TivaroColorScheme>();
  for (TVKDynamicColor* role :
       {&scheme->background, &scheme->foreground, &scheme->danger, &scheme->dangerLight, &scheme->success,
        &scheme->divider, &scheme->inputLine, &scheme->icon, &scheme->text, &scheme->textSecondary,
        &scheme->buttonText, &scheme->buttonColor, &scheme->primary, &scheme->primaryLight}) {
    *role = TVKDynamicColor(light, dark);
  }
  return scheme;
}

class CardSessionTest : public ::testing::Test {
 protected:
  CardSessionTest() {
    DeploymentSettings settings;
    settings.productionCardPageBaseURL = "https://cards.example";
    settings.sandboxCardPageBaseURL = "https://cards-sandbox.example";
    // The settings stay in force for the fixture's lifetime. The unique_ptr lets the scope be
    // built after the DeploymentSettings value is filled in.
    settingsScope_ = std::make_unique<ScopedDeploymentSettings>(settings);
    useScheme(schemeOf(Color::white(), Color::black()));
  }

  void useScheme(std::shared_ptr<TivaroColorScheme> scheme) {
    config->setAppearance(std::make_shared<TivaroAppearance>(std::move(scheme)));
  }

  testing::ConfigurationScope config;
  // The device style is pinned to light, so by default colours and darkMode resolve as in light
  // mode.
  ScopedInterfaceStyle deviceStyle_{InterfaceStyle::light};
  std::unique_ptr<ScopedDeploymentSettings> settingsScope_;
};

TEST_F(CardSessionTest, BodyForEachCardKindAndLanguage) {
  auto scheme = schemeOf(Color::white(), Color::black());
  // Only primary gets a distinct light value, "#1A2B3C", which is the one colour the session body
  // carries.
  scheme->primary = TVKDynamicColor("#1A2B3C", "#000000");
  useScheme(scheme);
  // Builds the expected body. Only entity mode, locale, title, description and button label vary;
  // fonts, sizes, weights and the border radius of 10 are fixed.
  const auto body = [](const char* mode, const char* locale, const std::string& title, const std::string& description,
                       const char* submit) {
    return json{{"entityMode", mode},
                {"customization",
                 {{"primaryColor", "#1A2B3C"},
                  {"submitButtonLabel", submit},
                  {"locale", locale},
                  {"texts", {{"family", "SF Pro Display"}, {"size", 14}, {"weight", "400"}}},
                  {"inputs", {{"family", "SF Pro Display"}, {"size", 18}, {"weight", "500"}}},
                  {"submitBorderRadius", 10},
                  {"title", title},
                  {"description", description}}}};
  };
  struct Case {
    bool isSender;
    bool spanish;
    json expected;
  };
  const std::vector<Case> cases = {
      {true, false,
       body("SENDER", "en-US", "Add a new debit card",
            "You'll pay for your transfers with this card. Your recipient never sees your card details.", "Continue")},
      {false, false,
       body("RECIPIENT", "en-US", "Debit card deposit",
            "The money is credited straight to your recipient's debit card.", "Continue")},
      {true, true,
       body("SENDER", "es-MX", "Agregar una nueva tarjeta de débito",
            "Pagarás tus transferencias con esta tarjeta. Tu destinatario nunca ve los datos de tu tarjeta.",
            "Continuar")},
      {false, true,
       body("RECIPIENT", "es-MX", "Depósito a tarjeta de débito",
            "El dinero se abona directamente en la tarjeta de débito de tu destinatario.", "Continuar")},
  };
  for (const auto& c : cases) {
    // The language is set per case before building, since the body's locale and texts depend on
    // it.
    config->setIsSpanish(c.spanish);
    const auto text = platform::encodeJsonText(createCardSessionRequest(c.isSender));
    ASSERT_TRUE(text.hasValue());
    EXPECT_EQ(json::parse(text.value()), c.expected) << "sender " << c.isSender << ", Spanish " << c.spanish;
  }
}

// The address for operation "abc" with every colour written as `hex`.
std::string expectedURL(const std::string& base, const std::string& primary, const std::string& others,
                        const std::string& language, bool dark) {
  // Parameter order is fixed and compared as a whole string, so a reordered query would fail even
  // with the same values. Primary comes first, then the thirteen other roles, then language, dark
  // mode and three fixed layout flags.
  std::string url = base + "/v2/add-card/abc?primary=%23" + primary;
  for (const char* name : {"primaryLight", "text", "textSecondary", "foreground", "background", "inputLine", "divider",
                           "icon", "success", "danger", "dangerLight", "buttonText", "buttonColor"}) {
    url += std::string("&") + name + "=%23" + others;
  }
  return url + "&lng=" + language + "&darkMode=" + (dark ? "true" : "false") + "&showStep=0&hideTitle=1&alignTop=1";
}

TEST_F(CardSessionTest, AddressWithoutWindowOrScene) {
  const std::string expected =
      "https://cards.example/v2/add-card/abc?primary=%23FFFFFF&primaryLight=%23FFFFFF&text=%23FFFFFF"
      "&textSecondary=%23FFFFFF&foreground=%23FFFFFF&background=%23FFFFFF&inputLine=%23FFFFFF&divider=%23FFFFFF"
      "&icon=%23FFFFFF&success=%23FFFFFF&danger=%23FFFFFF&dangerLight=%23FFFFFF&buttonText=%23FFFFFF"
      "&buttonColor=%23FFFFFF&lng=en-US&darkMode=false&showStep=0&hideTitle=1&alignTop=1";
  // With no application the address uses the light colours and darkMode=false.
  EXPECT_EQ(createURL("abc", nullptr), expected);

  Application app;
  app.setHasKeyWindow(false);
  app.setConnectedScenes({});
  // An application without a key window or any scene gives the same address.
  EXPECT_EQ(createURL("abc", &app), expected);

  config->setEnvironment(TivaroEnvironment::sandbox);
  // Switching to sandbox changes only the base address.
  EXPECT_EQ(createURL("abc", &app), expectedURL("https://cards-sandbox.example", "FFFFFF", "FFFFFF", "en-US", false));
}

TEST_F(CardSessionTest, AddressVariants) {
  struct Case {
    const char* name;
    Color primary;
    bool spanish;
    std::vector<Scene> scenes;
    std::string expected;
  };
  // 0.5 of 255 is 127.5. The expected 808080 shows it written as 128 (hex 80) per channel.
  const Color grey = Color::rgba(0.5, 0.5, 0.5);
  const std::string base = "https://cards.example";
  // Only the first connected scene decides darkMode, and only if it is a window scene. Dark then
  // light gives true, light then dark gives false, and a dark non-window scene first gives false
  // even with a dark window scene after it. The other colours stay FFFFFF in every case.
  const std::vector<Case> cases = {
      {"mid grey primary", grey, false, {}, expectedURL(base, "808080", "FFFFFF", "en-US", false)},
      {"Spanish", Color::white(), true, {}, expectedURL(base, "FFFFFF", "FFFFFF", "es-MX", false)},
      {"dark first window scene", Color::white(), false,
       {Scene{.style = InterfaceStyle::dark}, Scene{.style = InterfaceStyle::light}},
       expectedURL(base, "FFFFFF", "FFFFFF", "en-US", true)},
      {"light first window scene before a dark one", Color::white(), false,
       {Scene{.style = InterfaceStyle::light}, Scene{.style = InterfaceStyle::dark}},
       expectedURL(base, "FFFFFF", "FFFFFF", "en-US", false)},
      {"first scene not a window scene", Color::white(), false,
       {Scene{.isWindowScene = false, .style = InterfaceStyle::dark}, Scene{.style = InterfaceStyle::dark}},
       expectedURL(base, "FFFFFF", "FFFFFF", "en-US", false)},
  };
  for (const auto& c : cases) {
    auto scheme = schemeOf(Color::white(), Color::black());
    scheme->primary = TVKDynamicColor(c.primary, Color::black());
    useScheme(scheme);
    config->setIsSpanish(c.spanish);
    Application app;
    app.setConnectedScenes(c.scenes);
    EXPECT_EQ(createURL("abc", &app), c.expected) << c.name;
  }

  // The body writes the same grey with its "#".
  auto scheme = schemeOf(Color::white(), Color::black());
  scheme->primary = TVKDynamicColor(grey, grey);
  useScheme(scheme);
  // The body gets the same 128 per channel as the address.
  EXPECT_EQ(createCardSessionRequest(true).customization.primaryColor, "#808080");

  // By default the one scene follows the device.
  ScopedInterfaceStyle dark(InterfaceStyle::dark);
  // No scenes are set here, so darkMode=true comes only from the scoped dark device style.
  Application app;
  EXPECT_NE(createURL("abc", &app).find("&darkMode=true&"), std::string::npos);
}

TEST_F(CardSessionTest, PinsTheKeyWindowToTheCurrentStyle) {
  for (const auto device : {InterfaceStyle::dark, InterfaceStyle::light, InterfaceStyle::unspecified}) {
    ScopedInterfaceStyle style(device);
    Application app;
    ASSERT_EQ(app.keyWindow()->overrideUserInterfaceStyle(), InterfaceStyle::unspecified);
    // After building the address, the key window is overridden to dark for a dark device and to
    // light for both light and unspecified.
    createURL("abc", &app);
    EXPECT_EQ(app.keyWindow()->overrideUserInterfaceStyle(),
              device == InterfaceStyle::dark ? InterfaceStyle::dark : InterfaceStyle::light)
        << toString(device);
  }
}

TEST_F(CardSessionTest, SessionIdThatWouldChangeTheAddressGivesNone) {
  // The ids hold a slash, a query part, an ampersand parameter, a dot-dot segment, a space or a
  // fragment mark. Each gives an empty address and leaves the key window's override untouched, so
  // the id is rejected before the style is pinned.
  for (const char* id : {"a/b", "a?b=1", "a&lng=xx", "..", "a b", "a#b"}) {
    Application app;
    EXPECT_EQ(createURL(id, &app), "") << id;
    EXPECT_EQ(app.keyWindow()->overrideUserInterfaceStyle(), InterfaceStyle::unspecified) << id;
  }
  // Letters, digits, underscore, a single dot, hyphen and tilde are accepted, so this id yields an
  // address even with no application.
  EXPECT_NE(createURL("cs_9.A-b~1", nullptr), "");
}

class CardWebViewTest : public ::testing::Test {
 protected:
  void show(bool enabled, bool cvv, std::string url = "https://cards.example/v2/add-card/abc?primary=%23FFFFFF") {
    // The web view takes the address, the enabled flag, the continue callback and the flag that
    // adds the no-CVV line.
    host.show(Node(CardWebView{std::move(url), enabled, [this] { ++continued; }, cvv}));
  }

  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (auto& node : host.findAll(byKind(NodeKind::text))) out.push_back(node.text());
    return out;
  }

  testing::ConfigurationScope config;
  testing::ModuleTestHost host;
  int continued = 0;
};

TEST_F(CardWebViewTest, ContinueWorksOnlyWhileEnabled) {
  show(false, false);
  EXPECT_FALSE(host.find(byId("continueButton")).disabled());  // drawn dimmed, still takes the tap
  host.tap(byId("continueButton"));
  EXPECT_EQ(continued, 0);

  show(true, false);
  host.tap(byId("continueButton"));
  EXPECT_EQ(continued, 1);
  // Two seconds later a second tap counts too, so an enabled button accepts repeated taps.
  host.advance(Duration(2.0));
  host.tap(byId("continueButton"));
  EXPECT_EQ(continued, 2);
}

TEST_F(CardWebViewTest, PageWindowAndDisclaimers) {
  const std::string noCvv = "You don't need the card's security code (CVV) to send money to it.";
  const std::string review = "Please make sure all the details are correct before you continue.";

  show(false, true);
  auto web = host.find(byKind(NodeKind::webView));
  EXPECT_EQ(web.loadedUrl(), "https://cards.example/v2/add-card/abc?primary=%23FFFFFF");
  // The page is drawn without its own scrolling, refuses a permission request from its host and
  // allows navigation within the site.
  EXPECT_FALSE(web.data().propsAs<platform::detail::WebViewProps>()->options.scrollable);
  EXPECT_EQ(web.simulatePermissionRequest("cards.example"), PermissionDecision::deny);
  EXPECT_EQ(web.simulateNavigation("https://cards.example/v2/add-card/abc/done"), NavigationPolicy::allow);
  auto shown = texts();
  ASSERT_GE(shown.size(), 3u);
  // With the last flag true, the three trailing texts are the button label, the no-CVV line and
  // the review line. With it false the no-CVV line is absent.
  EXPECT_EQ(std::vector<std::string>(shown.end() - 3, shown.end()),
            (std::vector<std::string>{"Continue", noCvv, review}));

  show(false, false);
  shown = texts();
  EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()), (std::vector<std::string>{"Continue", review}));
}

TEST_F(CardWebViewTest, AddressThatDoesNotParseLoadsNothing) {
  // The inputs are empty text, plain words, a scheme with no host, unclosed IPv6 brackets, a space
  // or control character in the path, and a missing scheme. None loads, but the button and the
  // review line are still drawn.
  for (const char* url : {"", "not an address", "https://", "http://[", "https://[::1", "https://cards.example/a b",
                          "https://cards.example/\x07", "cards.example/v2/add-card/abc"}) {
    show(true, true, url);
    EXPECT_EQ(host.find(byKind(NodeKind::webView)).loadedUrl().value_or(""), "") << url;
    EXPECT_TRUE(host.exists(byId("continueButton")));
    EXPECT_TRUE(host.exists(byText("Please make sure all the details are correct before you continue.")));
  }
}

// Real threads: the fake platform receives both bodies as built and opens a session for each.
TEST(CardSessionOverLoopback, BothBodiesOpenSessions) {
  // The seeded platform answers over real threads, so the repository's call is awaited rather than
  // advanced on virtual time.
  testing::SeededPlatform platform;
  CardRepository repository(platform.service);
  for (const bool isSender : {true, false}) {
    // Cleared per kind, so the one recorded request belongs to this body.
    platform.server.clearRequests();
    const auto request = createCardSessionRequest(isSender);
    const auto result = platform.await(repository.createCardSession(request));
    ASSERT_TRUE(result.hasValue()) << result.error().error.message;
    EXPECT_FALSE(result.value().operation.empty());
    const auto sent = platform.server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // The server must have received the POST path and the body exactly as encoded on this side.
    EXPECT_TRUE(testing::matches(sent[0], {"POST", "/v1/card-onboarding-sessions",
                                           json::parse(platform::encodeJsonText(request).value())}));
  }
}

}  // namespace
}  // namespace tivaro
