/*
 * Tests the transfer repository. Platform endpoints go through a seeded sandbox, while
 * createTransfer never calls the platform and hands the request to a host submitter instead. The
 * endpoint table checks method, path, body and a summary of each answer. Other tests show that the
 * response's request id lands on a transfer and on the list but not on list items, and that the
 * cancel body reads the sender id at send time. RecordingHost holds submissions so tests can
 * answer them by hand, covering one ask per call, replay to every subscriber, refusals, and the
 * default submitter.
 */
#include "services/transfer_repository.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/localization.hpp"
#include "sdk/tivaro_internals.hpp"
#include "support/seeded_platform.hpp"

namespace tivaro {
namespace {

using Json = nlohmann::json;
using Submission = platform::Result<std::string, APIFailure>;

using TransferRow = testing::EndpointRow<TransferRepository>;

TEST(TransferRepository, EveryPlatformEndpointSendsItsMethodPathHeadersAndBody) {
  testing::SeededPlatform platform;
  // None of these endpoints submits a transfer, so reaching the submitter fails the test.
  TransferRepository repository(platform.service, [](auto, auto) { FAIL() << "no submission here"; });
  // Summary "id status", with "?" when the status is absent, e.g. "trf-5004 Complete".
  const auto statusOf = [](std::shared_ptr<Transfer> t) { return t->transferId + " " + t->status.value_or("?"); };

  const std::vector<TransferRow> rows = {
      {"fetchTransferFields", [](auto& r) { return r.fetchTransferFields("MEX", "MXN", "CASH_PICKUP").map([](GetRecipientFields f) {
         std::string ids;
         for (const auto& set : f.fieldSets) ids += (ids.empty() ? "" : ",") + set.fieldSetId;
         return ids;
       }); },
       {"GET", "/v1/transfer-fields?dstCountryIso3Code=MEX&dstCurrencyIso3Code=MXN&transferMethod=CASH_PICKUP&recipientType=PERSON",
        std::nullopt},
       "TRANSFER_FIELDS,CASH_PICKUP_FIELDS"},
      {"fetchTransfer", [&](auto& r) { return r.fetchTransfer("trf-5004").map(statusOf); },
       {"GET", "/v1/transfers/trf-5004", std::nullopt}, "trf-5004 Complete"},
      {"fetchTransfers", [](auto& r) { return r.fetchTransfers().map([](std::shared_ptr<Transfers> list) {
         std::string statuses;
         for (const auto& t : list->transfers) statuses += (statuses.empty() ? "" : ",") + t->status.value_or("?");
         return statuses;
       }); },
       {"GET", "/v1/transfers", std::nullopt}, "Pending,Initiated,Complete,Failed,Refunded,Canceled,Complete"},
      {"cancelTransfer", [&](auto& r) { return r.cancelTransfer("trf-5006", "snd-7c41e2").map(statusOf); },
       {"POST", "/v1/transfers/trf-5006/cancel", Json{{"cancellationReason", "NO_RCV_LOC"}, {"senderId", "snd-7c41e2"}}},
       "trf-5006 Canceled"},
  };

  platform.expectEndpoints(repository, rows);
}

TEST(TransferRepository, ATransferAndTheListCarryTheResponsesRequestId) {
  testing::SeededPlatform platform;
  TransferRepository repository(platform.service, [](auto, auto) {});
  const auto transfer = platform.await(repository.fetchTransfer("trf-5005"));
  ASSERT_TRUE(transfer.hasValue());
  EXPECT_TRUE(transfer.value()->requestId.value_or("").starts_with("req_"));
  const auto list = platform.await(repository.fetchTransfers());
  ASSERT_TRUE(list.hasValue());
  EXPECT_TRUE(list.value()->requestId.value_or("").starts_with("req_"));
  // Only the list carries a request id; the transfers inside it do not.
  EXPECT_EQ(list.value()->transfers.at(0)->requestId, std::nullopt);
}

TEST(TransferRepository, TheCancelBodyCarriesTheSenderIdLoadedWhenItIsSent) {
  testing::SeededPlatform platform;
  TransferRepository repository(platform.service, [](auto, auto) {});
  // Reads senderId() each time it runs, so the two calls send different bodies.
  const auto cancel = [&] {
    return platform.await(repository.cancelTransfer("trf-5005", platform.configuration->senderId()));
  };

  // Before the sender details arrive the sender id is empty; the platform refuses that.
  const auto early = cancel();
  ASSERT_FALSE(early.hasValue());
  EXPECT_EQ(early.error().error.code, "SENDER_MISMATCH");
  platform.configuration->applySenderDetails("snd-7c41e2", std::nullopt, std::nullopt);
  const auto later = cancel();
  ASSERT_TRUE(later.hasValue());
  EXPECT_EQ(later.value()->status, "Canceled");

  const auto requests = platform.server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/v1/transfers/trf-5005/cancel");
  // The empty id is sent as an empty string rather than being left out of the body.
  EXPECT_EQ(requests[0].body, R"({"cancellationReason":"NO_RCV_LOC","senderId":""})");
  EXPECT_EQ(requests[1].body, R"({"cancellationReason":"NO_RCV_LOC","senderId":"snd-7c41e2"})");
}

// A host that keeps the submissions it is asked for; the test answers for it.
struct RecordingHost {
  // Requests and answer callbacks share an index, so answers[i] completes requests[i].
  std::vector<std::shared_ptr<Tivaro::TransferRequest>> requests;
  std::vector<std::function<void(Submission)>> answers;

  TransferSubmitter submitter() {
    // Captures this, so the host must outlive any repository holding this submitter.
    return [this](std::shared_ptr<Tivaro::TransferRequest> request, std::function<void(Submission)> done) {
      requests.push_back(std::move(request));
      answers.push_back(std::move(done));
    };
  }
};

std::shared_ptr<Tivaro::TransferRequest> aRequest() {
  return std::make_shared<Tivaro::TransferRequest>("MEX", "MXN", "USD", "BANK_ACCOUNT", "SEND_AMOUNT", 10050, 299,
                                                   "rcp-1001", "acc-1101", std::nullopt, "qh-1", std::nullopt);
}

TEST(TransferRepository, TheHostIsAskedOnceAtTheCallAndItsAnswerIsReplayed) {
  RecordingHost host;
  // A null service is enough here, because createTransfer only talks to the submitter.
  TransferRepository repository(nullptr, host.submitter());

  const auto request = aRequest();
  auto submission = repository.createTransfer(request);
  // The count is checked before any sink, so the host must already have been asked inside
  // createTransfer.
  ASSERT_EQ(host.requests.size(), 1u) << "asked inside the call, before anybody subscribes";
  EXPECT_EQ(host.requests[0], request);

  std::vector<std::string> received;
  auto early = submission.sink([&](std::string id) { received.push_back("early " + id); });
  host.answers[0](Submission::success("trf-7001"));
  // A second answer is ignored; only the first value is kept and replayed.
  host.answers[0](Submission::success("trf-7002"));  // a second block call changes nothing
  // Subscribing after the answer still delivers the stored first id.
  auto late = submission.sink([&](std::string id) { received.push_back("late " + id); });

  EXPECT_EQ(received, (std::vector<std::string>{"early trf-7001", "late trf-7001"}));
  EXPECT_EQ(host.requests.size(), 1u);

  // Nobody subscribes at all: the host is still asked.
  auto unobserved = repository.createTransfer(aRequest());
  EXPECT_EQ(host.requests.size(), 2u);
}

TEST(TransferRepository, TheHostsRefusalIsReplayedToEverySubscriber) {
  RecordingHost host;
  TransferRepository repository(nullptr, host.submitter());
  auto submission = repository.createTransfer(aRequest());
  host.answers[0](Submission::failure(APIFailure::hostRejection("QuoteAmountChanged", "The rate changed")));

  std::vector<APIFailure> failures;
  for (int i = 0; i < 2; ++i) {
    // Each sink is given an empty value handler and subscribes after the refusal; both subscribers
    // receive the same stored failure.
    auto sink = submission.sink({}, [&](const platform::Completion<APIFailure>& c) {
      if (c.isFailure()) failures.push_back(c.error());
    });
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0], failures[1]);
  EXPECT_EQ(failures[0].error.code, "QuoteAmountChanged");
  // The message starts with the host's text and continues in parentheses.
  EXPECT_TRUE(failures[0].error.message.starts_with("The rate changed ("));
}

TEST(TransferRepository, ByDefaultTheSharedEntryAsksTheHost) {
  // Without a launch the shared entry has no delegate and fails at once (and logs the attempt).
  auto logger = std::make_shared<testing::RecordingLogger>();
  // Installs a recording logger on the shared entry. The logger is reset before the assertions, so
  // a failing check does not leave it installed.
  TivaroInternals::setDependencies(Tivaro::shared(), {.logger = logger});
  // No submitter is passed, so the default one, which goes through the shared entry, is used.
  TransferRepository repository(nullptr);

  std::optional<APIFailure> failure;
  auto sink = repository.createTransfer(aRequest()).sink({}, [&](const platform::Completion<APIFailure>& c) {
    if (c.isFailure()) failure = c.error();
  });
  TivaroInternals::setDependencies(Tivaro::shared(), {});

  ASSERT_TRUE(failure.has_value());
  // The message begins with the localized generic API error text.
  EXPECT_TRUE(failure->error.message.starts_with(localizedString("tvk_error_api_message")));
  // Exactly one operation is logged, named by method and path.
  EXPECT_EQ(logger->operationNames(), std::vector<std::string>{"POST /transfers"});
}

}  // namespace
}  // namespace tivaro
