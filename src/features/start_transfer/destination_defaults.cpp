/*
 * Holds the destination rows in a vector, plus a hash index from destination code to row position
 * whose keys view the rows' own strings. `destinationDefaults` builds the 39 rows once from
 * literals into a function-local static.
 */
#include "features/start_transfer/destination_defaults.hpp"

namespace tivaro {

// Duplicate codes: `emplace` keeps the first position, so `find` returns the earlier row.
DestinationDefaults::DestinationDefaults(std::vector<std::pair<std::string, DestinationDefault>> rows)
    : rows_(std::move(rows)) {
  // The `string_view` keys point into `rows_`, which is never resized or changed after this loop,
  // so they stay valid.
  for (std::size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].first, i);
}

const DestinationDefault* DestinationDefaults::find(std::string_view iso3Code) const {
  const auto it = index_.find(iso3Code);
  // Returns a pointer into `rows_`, valid for as long as the table exists.
  return it == index_.end() ? nullptr : &rows_[it->second].second;
}

const DestinationDefaults& destinationDefaults() {
  // A function-local static is initialized once, even when several threads make the first call.
  static const DestinationDefaults table = [] {
    struct Literal {
      const char* code;
      const char* currency;
      const char* mostUsedMethod;
    };
    // 13 lines of 3 rows each give the 39 destinations.
    static constexpr Literal kRows[] = {
        {"ARG", "ARS", "CASH_PICKUP"},  {"ARM", "AMD", "BANK_ACCOUNT"}, {"AUT", "EUR", "BANK_ACCOUNT"},
        {"BEL", "EUR", "BANK_ACCOUNT"}, {"BRA", "BRL", "BANK_ACCOUNT"}, {"CAN", "CAD", "BANK_ACCOUNT"},
        {"CHL", "CLP", "PUSH_TO_CARD"}, {"COL", "COP", "BANK_ACCOUNT"}, {"DEU", "EUR", "BANK_ACCOUNT"},
        {"DOM", "DOP", "PUSH_TO_CARD"}, {"ESP", "EUR", "BANK_ACCOUNT"}, {"EST", "EUR", "BANK_ACCOUNT"},
        {"FRA", "EUR", "BANK_ACCOUNT"}, {"GBR", "GBP", "BANK_ACCOUNT"}, {"GRC", "EUR", "BANK_ACCOUNT"},
        {"GTM", "GTQ", "CASH_PICKUP"},  {"HND", "HNL", "BANK_ACCOUNT"}, {"IDN", "IDR", "BANK_ACCOUNT"},
        {"IRL", "EUR", "BANK_ACCOUNT"}, {"ITA", "EUR", "BANK_ACCOUNT"}, {"JPN", "JPY", "BANK_ACCOUNT"},
        {"KAZ", "KZT", "PUSH_TO_CARD"}, {"KGZ", "KGS", "BANK_ACCOUNT"}, {"KOR", "KRW", "BANK_ACCOUNT"},
        {"LTU", "EUR", "BANK_ACCOUNT"}, {"LVA", "EUR", "BANK_ACCOUNT"}, {"MEX", "MXN", "BANK_ACCOUNT"},
        {"MNG", "MNT", "PUSH_TO_CARD"}, {"NLD", "EUR", "BANK_ACCOUNT"}, {"PER", "PEN", "BANK_ACCOUNT"},
        {"POL", "PLN", "BANK_ACCOUNT"}, {"PRI", "USD", "PUSH_TO_CARD"}, {"PRT", "EUR", "BANK_ACCOUNT"},
        {"ROU", "RON", "BANK_ACCOUNT"}, {"SVK", "EUR", "BANK_ACCOUNT"}, {"TUR", "TRY", "BANK_ACCOUNT"},
        {"USA", "USD", "BANK_ACCOUNT"}, {"UZB", "UZS", "PUSH_TO_CARD"}, {"VNM", "VND", "BANK_ACCOUNT"},
    };
    std::vector<std::pair<std::string, DestinationDefault>> rows;
    rows.reserve(std::size(kRows));
    for (const auto& row : kRows) {
      // Each row holds exactly the keys "currency" and "mostUsedMethod".
      rows.emplace_back(row.code, DestinationDefault{{"currency", row.currency}, {"mostUsedMethod", row.mostUsedMethod}});
    }
    // The type can be neither copied nor moved. Returning a prvalue initializes `table` directly
    // (guaranteed elision), so the index's views keep pointing into the same rows.
    return DestinationDefaults(std::move(rows));
  }();
  return table;
}

}  // namespace tivaro
