/*
 * Tests the bank search sheet, whose model is made from a field key, a country, a selection
 * binding and an optional dismiss callback. The view debounces typed text and queries the banks
 * endpoint. The fixture records the chosen OptionsSet through the binding and counts dismissals,
 * answers or fails requests through the session's scripted requester, and reads the spinner and
 * rows from the host tree. Time moves only through host.advance: a search goes out 1.5 seconds
 * after the last edit, and an empty-text search runs once the sheet opens. Other tests cover the
 * form's dropdown field opening this sheet and light and dark pictures.
 */
#include "features/recipient_accounts/bank/bank_receipt_bottom_modal_view.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/fields/searchable_drop_down_view.hpp"
#include "platform/ui/node_data.hpp"
#include "platform/ui/interface_style.hpp"
#include "support/container_session.hpp"
#include "support/module_fonts.hpp"
#include "ui/component_harness.hpp"

namespace tivaro {
namespace {

using namespace platform;

// Target of the empty-text search; "MEX" comes from the ISO3 code of the country every model here
// is made with.
constexpr const char* kEmptySearch = "/v1/banks?countryIso3Code=MEX&bankName=";

// Encodes the pairs as a JSON array of id/name objects in the given order, because the tests check
// that rows keep the answer's order.
std::string banksJson(std::vector<std::pair<std::string, std::string>> banks) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [id, name] : banks) list.push_back({{"id", id}, {"name", name}});
  return list.dump();
}

class BankSearchSheetTest : public ::testing::Test {
 protected:
  // Each call builds a fresh model; without withDismiss the callback stays empty, which shows that
  // a tap still sets the field.
  void show(bool withDismiss = true) {
    std::function<void()> dismiss;
    if (withDismiss) dismiss = [this] { ++dismissals; };
    model = BankReceiptBottomModalModel::make("BANK", Country{std::nullopt, "Mexico", "MEX"},
                                              Binding<std::optional<OptionsSet>>(
                                                  [this] { return selected; },
                                                  [this](const std::optional<OptionsSet>& v) { selected = v; }),
                                              dismiss);
    session.host.show(EmptyView());  // a sheet shown before keeps its model otherwise
    session.host.show(std::make_shared<BankReceiptBottomModalView>(model));
  }
  testing::ScriptedRequestable& requests() { return *session.services.requests; }
  std::vector<std::string> sentTargets() {
    std::vector<std::string> out;
    for (const auto& r : requests().sent()) out.push_back(r.target);
    return out;
  }
  // Loading counts as shown when any image node on screen is named "spinner".
  bool spinnerShown() {
    for (const auto& image : session.host.findAll(byKind(NodeKind::image))) {
      if (image.imageName() == "spinner") return true;
    }
    return false;
  }
  void type(std::string_view text) { session.host.type(byKind(NodeKind::textField), text); }

  testing::ContainerSession session;
  std::shared_ptr<BankReceiptBottomModalModel> model;
  std::optional<OptionsSet> selected;
  int dismissals = 0;
};

TEST_F(BankSearchSheetTest, TheFirstSearchIsForTheEmptyTextAfterASecondAndAHalf) {
  show();
  // At 1.49 seconds nothing is sent; the extra 0.01 reaches exactly 1.5.
  session.host.advance(Duration(1.49));
  EXPECT_TRUE(requests().sent().empty());
  session.host.advance(Duration(0.01));
  EXPECT_EQ(sentTargets(), std::vector<std::string>{kEmptySearch});
  EXPECT_EQ(requests().sent().at(0).method, HTTPMethod::GET);
}

TEST_F(BankSearchSheetTest, TypingSendsOneFoldedSearchForTheFinalText) {
  show();
  session.host.advance(Duration(1.0));
  // The second edit comes after 1.0 seconds and restarts the wait, so only the final text "Ñuñoa"
  // is searched, sent folded to "nunoa".
  type("Ñu");
  session.host.advance(Duration(1.0));
  type("ñoa");  // one edit per character, each restarting the wait
  session.host.advance(Duration(1.49));
  EXPECT_TRUE(requests().sent().empty());
  session.host.advance(Duration(0.01));
  EXPECT_EQ(sentTargets(), std::vector<std::string>{"/v1/banks?countryIso3Code=MEX&bankName=nunoa"});
}

TEST_F(BankSearchSheetTest, WhileASearchRunsTheListIsEmptyUnderTheSpinnerThenShowsTheAnswerInOrder) {
  show();
  session.host.advance(Duration(1.5));
  requests().answer(HTTPMethod::GET, kEmptySearch, banksJson({{"AZTECA", "Banco Azteca"}, {"BBVA_MX", "BBVA México"}}));
  session.host.advance(Duration::zero());
  EXPECT_FALSE(spinnerShown());
  EXPECT_TRUE(session.host.exists(byText("Banco Azteca")));

  // A new search empties the list and shows the spinner until its answer arrives.
  type("b");
  session.host.advance(Duration(1.5));
  EXPECT_TRUE(model->isLoading.get());
  EXPECT_TRUE(spinnerShown());
  EXPECT_FALSE(session.host.exists(byText("Banco Azteca")));

  requests().answer(HTTPMethod::GET, "/v1/banks?countryIso3Code=MEX&bankName=b",
                    banksJson({{"BBVA_MX", "BBVA México"}, {"AZTECA", "Banco Azteca"}}));
  session.host.advance(Duration::zero());
  EXPECT_FALSE(spinnerShown());
  ASSERT_EQ(model->filtered.get().size(), 2u);
  EXPECT_EQ(model->filtered.get()[0].name, "BBVA México");
  // Rows follow the answer's order (BBVA above Azteca) and are not sorted by name.
  EXPECT_LT(session.host.find(byText("BBVA México")).frame().y, session.host.find(byText("Banco Azteca")).frame().y);
}

// A failure shows no error text and records no analytics operation.
TEST_F(BankSearchSheetTest, AFailedSearchOnlyEndsTheLoading) {
  show();
  session.host.advance(Duration(1.5));
  requests().fail(HTTPMethod::GET, kEmptySearch, APIFailure::genericAPIError());
  session.host.advance(Duration::zero());
  EXPECT_FALSE(model->isLoading.get());
  EXPECT_TRUE(model->filtered.get().empty());
  EXPECT_FALSE(spinnerShown());
  EXPECT_FALSE(session.host.exists(byTextContaining(APIFailure::genericAPIError().error.message)));
  EXPECT_TRUE(session.services.analyticsClient->operations().empty());
}

TEST_F(BankSearchSheetTest, ANewerSearchSupersedesTheOneStillRunning) {
  show();
  session.host.advance(Duration(1.5));
  type("banco");
  session.host.advance(Duration(1.5));
  // Both the empty search and the "banco" search are now outstanding.
  ASSERT_EQ(requests().sent().size(), 2u);

  // The older, slower answer arrives after the newer search started: it is ignored.
  requests().answer(HTTPMethod::GET, kEmptySearch, banksJson({{"BANORTE", "Banorte"}}));
  session.host.advance(Duration::zero());
  EXPECT_TRUE(model->filtered.get().empty());
  EXPECT_TRUE(model->isLoading.get());

  requests().answer(HTTPMethod::GET, "/v1/banks?countryIso3Code=MEX&bankName=banco",
                    banksJson({{"AZTECA", "Banco Azteca"}}));
  session.host.advance(Duration::zero());
  EXPECT_FALSE(model->isLoading.get());
  EXPECT_TRUE(session.host.exists(byText("Banco Azteca")));
  EXPECT_FALSE(session.host.exists(byText("Banorte")));
}

TEST_F(BankSearchSheetTest, TappingARowSetsTheFieldThenDismissesOnce) {
  // The same flow runs with and without a dismiss callback.
  for (const bool withDismiss : {true, false}) {
    SCOPED_TRACE(withDismiss);
    selected.reset();
    dismissals = 0;
    show(withDismiss);
    session.host.advance(Duration(1.5));
    requests().answer(HTTPMethod::GET, kEmptySearch, banksJson({{"AZTECA", "Banco Azteca"}, {"BANORTE", "Banorte"}}));
    session.host.advance(Duration::zero());

    // The selection is written during the tap itself, with no time advanced.
    EXPECT_TRUE(session.host.tap(byText("Banorte")));
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->id, "BANORTE");
    EXPECT_EQ(dismissals, withDismiss ? 1 : 0);
  }
}

TEST_F(BankSearchSheetTest, TheFormsBankFieldSearchesThroughThisSheet) {
  // The field key "BANK" is also the id tapped below to open the sheet.
  auto field = std::make_shared<PickerFieldValue<OptionsSet>>(
      Field("BANK", "Bank", true, "", std::nullopt, std::nullopt, "DROPDOWN", std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt),
      false, std::nullopt);
  std::vector<std::string> reported;
  session.host.show(std::make_shared<testing::ComponentHarness>([&] {
    return Embed<SearchableDropDownView>([](const OptionsSet& o) { return o.name; },
                                         [&](const OptionsSet& o) { reported.push_back(o.id); }, field,
                                         Country{std::nullopt, "Mexico", "MEX"}, Binding<bool>::constant(false));
  }));
  ASSERT_TRUE(session.host.tap(byId("BANK")));
  type("Banco ");
  session.host.advance(Duration(1.5));
  // The text is lowercased with its trailing space kept and percent-encoded as %20.
  EXPECT_EQ(sentTargets(), std::vector<std::string>{"/v1/banks?countryIso3Code=MEX&bankName=banco%20"});
  requests().answer(HTTPMethod::GET, "/v1/banks?countryIso3Code=MEX&bankName=banco%20",
                    banksJson({{"AZTECA", "Banco Azteca"}}));
  session.host.advance(Duration::zero());
  ASSERT_TRUE(session.host.tap(byText("Banco Azteca")));
  // Gives the sheet's dismissal time to finish before the field and the screen are checked.
  session.host.advance(Duration(0.25));
  ASSERT_TRUE(field->value().has_value());
  EXPECT_EQ(field->value()->id, "AZTECA");
  EXPECT_EQ(reported, std::vector<std::string>{"AZTECA"});
  EXPECT_FALSE(session.host.exists(byKind(NodeKind::textField)));  // the sheet is gone
  EXPECT_TRUE(session.host.exists(byText("Banco Azteca")));         // the field shows the bank
}

TEST(BankSearchSheetPictures, LightAndDark) {
  testing::registerModuleFonts();
  const auto directory = std::filesystem::temp_directory_path() / "tivaro-screens";
  for (const auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
    const std::string name = style == InterfaceStyle::dark ? "dark" : "light";
    // The colours of an appearance are pinned at their first read: each picture has its own session.
    ScopedInterfaceStyle appearance(style);
    testing::ContainerSession session;
    // Starts presented, so the sheet opens at the medium detent over the stack.
    Published<bool> presented{true};
    auto model = BankReceiptBottomModalModel::make("BANK", Country{std::nullopt, "Mexico", "MEX"},
                                                   Binding<std::optional<OptionsSet>>::variable(std::nullopt));
    session.host.show(VStack({Text("Bank account"), Spacer()}).sheet(bind(presented), [model] {
      return Node(std::make_shared<BankReceiptBottomModalView>(model)).presentationDetents({Detent::medium()});
    }));
    // Typing right away restarts the wait, so the only search sent is for "ban".
    session.host.type(byKind(NodeKind::textField), "ban");
    session.host.advance(Duration(1.5));
    session.services.requests->answer(
        HTTPMethod::GET, "/v1/banks?countryIso3Code=MEX&bankName=ban",
        banksJson({{"AZTECA", "Banco Azteca"}, {"BANORTE", "Banorte"}, {"BBVA_MX", "BBVA México"}}));
    session.host.advance(Duration::zero());
    EXPECT_TRUE(session.host.saveSnapshot(directory / ("bank_search_" + name + ".png")));

    // While searching: the spinner over the emptied list.
    session.host.type(byKind(NodeKind::textField), "c");
    session.host.advance(Duration(1.5));
    EXPECT_TRUE(session.host.saveSnapshot(directory / ("bank_search_loading_" + name + ".png")));
  }
}

}  // namespace
}  // namespace tivaro
