// The platform's answers: strict decoding of every record the module decodes, chosen by the first
// byte, the rest being the answer's body. A record that decodes is encoded again (where the module
// can write it) and must decode from that text to a record that writes the same text. The feature
// flags' answer is read by the flag client itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "model/card_session_dto.hpp"
#include "model/corridor.hpp"
#include "model/country.hpp"
#include "model/country_calling_code.hpp"
#include "model/get_recipient_fields.hpp"
#include "model/holidays.hpp"
#include "model/kyc_info_flow_data.hpp"
#include "model/nothing.hpp"
#include "model/options_set.hpp"
#include "model/quote.hpp"
#include "model/recipient_account.hpp"
#include "model/recipient_data.hpp"
#include "model/recipient_list_dto.hpp"
#include "model/sender_account.hpp"
#include "model/sender_details.hpp"
#include "model/sender_terms_status.hpp"
#include "model/transfer.hpp"
#include "model/transfers.hpp"
#include "platform/async/test_scheduler.hpp"
#include "platform/data/print.hpp"
#include "platform/net/fake_transport.hpp"
#include "services/api_error.hpp"
#include "services/remote_feature_flag_client.hpp"

using namespace tivaro;

namespace {

template <class T>
void decodeOnly(std::string_view body) {
  (void)platform::decodeJsonText<T>(body);
}

template <class T>
void roundTrip(std::string_view body) {
  const auto decoded = platform::decodeJsonText<T>(body);
  if (!decoded) return;
  const auto written = platform::encodeJsonText(*decoded);
  FUZZ_CHECK(written.hasValue());
  const auto again = platform::decodeJsonText<T>(*written);
  FUZZ_CHECK(again.hasValue());
  const auto rewritten = platform::encodeJsonText(*again);
  FUZZ_CHECK(rewritten.hasValue() && *rewritten == *written);
}

void errors(std::string_view body) {
  (void)readAPIError(body);
  (void)readAPIErrorList(body);
}

void flags(std::string_view body) {
  platform::TestScheduler scheduler;
  platform::FakeTransport transport;
  RemoteFeatureFlagClient client{transport, scheduler};
  client.start({"mob-key", true}, {"customer", "customer-1", {}}, platform::Duration(1.0), nullptr);
  transport.completeNext(platform::HttpResponse{200, {{"Content-Type", "application/json"}}, std::string(body)});
  scheduler.runUntilIdle();
  (void)client.boolVariation("home-screen-v-2-sdk", false);
}

constexpr void (*kRecords[])(std::string_view) = {
    decodeOnly<std::shared_ptr<Transfers>>,  // transfer list
    roundTrip<Transfer>,
    roundTrip<Quote>,
    roundTrip<std::vector<Corridor>>,
    roundTrip<std::vector<Country>>,
    roundTrip<RecipientListDTO>,
    roundTrip<RecipientData>,
    roundTrip<RecipientAccount>,
    roundTrip<GetRecipientFields>,  // recipient fields and field sets
    decodeOnly<SenderTermsStatus>,
    decodeOnly<AcceptedSenderTerms>,
    roundTrip<SenderDetails>,
    decodeOnly<SenderAccountsDTO>,
    roundTrip<SenderAccount>,
    roundTrip<CardSessionDTO>,
    roundTrip<CardStatus>,
    decodeOnly<KycInfoFlowData>,
    roundTrip<std::vector<OptionsSet>>,  // option sets, bank search
    decodeOnly<std::vector<Holidays>>,
    decodeOnly<std::vector<CountryCallingCode>>,
    decodeOnly<Nothing>,
    errors,
    flags,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setPrintSink([](std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  kRecords[data[0] % std::size(kRecords)](std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}
