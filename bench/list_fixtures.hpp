#pragma once
// Long lists made of the module's real rows for the view-layer benchmarks: the recipient list
// and the transfer history screens with 1,000 records each, and a country list of the rows the
// country picker shows. Each screen comes with its launch's services and its module fonts.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "features/home/transfer_list_view.hpp"
#include "features/recipients/recipient_list_view.hpp"
#include "flow/dependency_container.hpp"
#include "model/country.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/ui/font_registry.hpp"
#include "platform/ui/image_set.hpp"
#include "platform/ui/node.hpp"
#include "platform/ui/view_host.hpp"
#include "sdk/service_registrations.hpp"
#include "ui/module_view_environment.hpp"
#include "ui/record_rows.hpp"

namespace tivaro::bench {

inline constexpr int kRows = 1000;

// The module's services and fonts, once per process (the screens resolve Analytics and flags).
inline void launchServices() {
  static const bool done = [] {
    auto container = std::make_shared<Container>();
    registerServiceGroups(*container);
    InjectSettings::setResolver(container);
    for (const char* file : {"SF-Pro-Text-Regular.otf", "SF-Pro-Text-Bold.otf", "SF-Pro-Text-Italic.ttf"}) {
      platform::FontRegistry::shared().registerFont(file);
    }
    return true;
  }();
  (void)done;
}

// Country flags of the module's image set, cycled through by the rows.
inline const std::vector<std::string>& flagCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> out;
    for (const auto& name : platform::ImageSet::module().imageNames()) {
      if (name.size() == 3 && name != "fallback") out.push_back(name);
    }
    return out;
  }();
  return codes;
}

inline const char* const kFirstNames[] = {"Ana", "Bruno", "Carla", "Diego", "Elena", "Felipe", "Gloria",
                                          "Hector", "Irene", "Jorge", "Karla", "Luis", "Marta", "Nicolas",
                                          "Olga", "Pablo", "Rosa", "Sergio", "Teresa", "Victor"};

// `count` recipients with distinct names, each with one bank account in a country of its own.
inline std::vector<RecipientData> recipients(int count) {
  std::vector<RecipientData> out;
  const auto& flags = flagCodes();
  for (int i = 0; i < count; ++i) {
    RecipientData r;
    r.recipientId = "R" + std::to_string(i);
    r.firstName = std::string(kFirstNames[i % 20]) + " " + std::to_string(i);
    r.lastName = "Lastname" + std::to_string(i % 97);
    RecipientAccount account;
    account.transferMethod = "BANK_ACCOUNT";
    account.dstCountryIso3Code = flags.empty() ? "MEX" : flags[static_cast<std::size_t>(i) % flags.size()];
    r.recipientAccounts = std::vector<RecipientAccount>{account};
    out.push_back(std::move(r));
  }
  return out;
}

// The recipient list screen showing `count` recipients in their sections; the one at `edited`
// (if any) has a longer last name.
inline std::shared_ptr<RecipientListView> recipientListView(int count, int edited = -1) {
  launchServices();
  auto view = std::make_shared<RecipientListView>(nullptr, nullptr, false);
  auto& model = *view->viewModel();
  auto list = recipients(count);
  if (edited >= 0 && edited < count) {
    auto& r = list[static_cast<std::size_t>(edited)];
    r.lastName = r.lastName.value_or("") + " Edited";
  }
  model.setOriginalRecipientList(list);
  model.setRecipientList(list);
  model.groupRecipients();
  model.setIsLoading(false);
  return view;
}

// `count` sent transfers over the last months, newest first.
inline std::vector<std::shared_ptr<Transfer>> transfers(int count) {
  std::vector<std::shared_ptr<Transfer>> out;
  for (int i = 0; i < count; ++i) {
    auto t = std::make_shared<Transfer>();
    t->transferId = "T" + std::to_string(i);
    char date[64];
    std::snprintf(date, sizeof date, "20%02d-%02d-%02dT10:%02d:15.900031+0000", 26 - i / 336, 12 - (i / 28) % 12,
                  28 - i % 28, i % 60);
    t->createdAt = date;
    t->receiveAmount = 100.0 + i * 3.25;
    DestinationCurrency currency;
    currency.name = "Mexican Peso";
    currency.iso3Code = "MXN";
    currency.symbol = "$";
    currency.decimalPlaces = 2;
    t->destinationCurrency = currency;
    RecipientDetails recipient;
    recipient.firstName = kFirstNames[i % 20];
    recipient.lastName = "Lastname" + std::to_string(i % 97);
    t->recipientDetails = recipient;
    out.push_back(std::move(t));
  }
  return out;
}

// The transfer history screen showing `count` transfers in month sections; the one at `edited`
// (if any) received a larger amount.
inline std::shared_ptr<TransferListView> transferHistoryView(int count, int edited = -1) {
  launchServices();
  auto list = transfers(count);
  if (edited >= 0 && edited < count) list[static_cast<std::size_t>(edited)]->receiveAmount = 123456.78;
  auto model = std::make_shared<TransferListViewModel>(std::move(list), TransferListType::history);
  return std::make_shared<TransferListView>(model, std::make_shared<TransferListInteractor>(), nullptr);
}

// A scrolling list of `count` country rows (name, spacer, flag), as the country picker lists them.
inline platform::Node countryList(int count) {
  launchServices();
  using namespace platform;
  const auto& flags = flagCodes();
  std::vector<Node> rows;
  for (int i = 0; i < count; ++i) {
    Country country;
    country.iso3Code = flags.empty() ? "MEX" : flags[static_cast<std::size_t>(i) % flags.size()];
    country.name = "Country " + std::to_string(i) + " " + country.iso3Code;
    rows.push_back(HStack({.alignment = VAlign::center, .spacing = 16}, {rowView(country)}).padding(Edge::vertical, 8));
  }
  return ScrollView(VStack({.alignment = HAlign::leading, .spacing = 0}, std::move(rows)).padding(Edge::horizontal, 16));
}

// A host on virtual time with the module's view environment, laying out every render.
struct Host {
  platform::TestScheduler scheduler;
  platform::ViewHost host{scheduler};
  Host() {
    installModuleViewEnvironment(host);
    host.setReportsMeasuredSizes(true);
  }
};

}  // namespace tivaro::bench
