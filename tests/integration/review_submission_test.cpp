// The review's submission road over loopback on the real main queue: the host (the demo's
// delegate) forwards the module's transfer to the fake platform's host side, and the module
// fetches the created transfer back from the platform.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "demo_delegate.hpp"
#include "features/review/transfer_review_interactor.hpp"
#include "features/review/transfer_review_presenter.hpp"
#include "features/review/transfer_review_view_model.hpp"
#include "support/flow_fixtures.hpp"
#include "support/seeded_session.hpp"

namespace tivaro {
namespace {

// Fixture that does all its setup in member initialisers and the constructor; members initialise
// in declaration order.
class ReviewSubmissionLoopbackTest : public ::testing::Test {
 protected:
  // Seeds the shared flow state with a Mexico quote carrying quoteHistoryId qh-1 and the Mexico
  // corridor before the interactor exists.
  ReviewSubmissionLoopbackTest() {
    auto& flow = *Inject<TivaroFlowState>().wrappedValue();
    Quote quote = testing::mexicoQuote();
    quote.quoteHistoryId = "qh-1";
    flow.quote = quote;
    flow.usedCorridor = testing::mexicoCorridor();

    RecipientData recipient;
    recipient.recipientId = "rcp-1001";
    RecipientAccount account;
    account.recipientAccountId = "acc-1101";
    account.transferMethod = "BANK_ACCOUNT";
    // The interactor is built for recipient rcp-1001 and bank account acc-1101; its remaining
    // three arguments are empty.
    interactor = std::make_shared<TransferReviewInteractor>(recipient, account, std::nullopt, std::nullopt, std::nullopt);
    interactor->presenter = presenter;
    presenter->viewModel = state;
  }
  // The destructor body runs before members are destroyed, so the backend is stopped while the
  // loopback session still exists.
  ~ReviewSubmissionLoopbackTest() override { backend->stop(); }

  // Declared first, so the server exists before the backend reads its base URL.
  testing::SeededSession loopback;
  std::shared_ptr<demo::HostBackend> backend =
      std::make_shared<demo::HostBackend>(loopback.platform.server.baseUrl(),
                                          demo::HostCredentials{sandbox::kSandboxClientId, sandbox::kSandboxClientSecret});
  // The delegate acts for sender snd-7c41e2, and its string callback ignores what it receives.
  std::shared_ptr<demo::DemoDelegate> delegate =
      std::make_shared<demo::DemoDelegate>(backend, "snd-7c41e2", [](const std::string&) {});
  // Before the view state and presenter below resolve their services.
  bool wired_ = [this] {
    // The host's side of the entry class: the demo delegate, answered on the main queue.
    loopback.container
        ->registerService<TransferRepositoryProtocol>([this](Resolver& r) {
          // The repository resolves Requestable as usual, but its submit function goes through the
          // demo delegate instead. Container scope keeps a single repository.
          return std::make_shared<TransferRepository>(
              r.resolve<Requestable>(),
              [delegate = delegate](std::shared_ptr<Tivaro::TransferRequest> request, auto done) {
                // A success hands the transfer id back. A failure becomes a host rejection built
                // from code and message, in that order.
                delegate->onSubmitTransferWithTransferRequest(
                    std::move(request), [done](std::string id) { done(std::move(id)); },
                    [done](std::string message, std::string code) {
                      done(APIFailure::hostRejection(std::move(code), std::move(message)));
                    });
              });
        })
        .inObjectScope(ObjectScope::container);
    // The value exists only to run the registration during member initialisation, before `state`
    // and `presenter` are built.
    return true;
  }();
  std::shared_ptr<TransferReviewViewModel> state = std::make_shared<TransferReviewViewModel>();
  std::shared_ptr<TransferReviewPresenter> presenter = std::make_shared<TransferReviewPresenter>();
  std::shared_ptr<TransferReviewInteractor> interactor;
};

TEST_F(ReviewSubmissionLoopbackTest, ABankTransferIsCreatedByTheHostAndFetchedBack) {
  // Submits with empty input.
  interactor->submitTransfer({});
  // isTransferFinished is set on an outcome either way, so the error is checked next.
  ASSERT_TRUE(loopback.runUntil([&] { return state->isTransferFinished.get(); })) << "no outcome in time";
  ASSERT_FALSE(state->error.get()) << state->error.get()->error.message;
  const std::string created = loopback.platform.world->access(
      [](const sandbox::SeedData& data) { return data.transfers.front()["transferId"]; });
  EXPECT_EQ(interactor->transferID(), created);
  // Submission alone does not move on; nextStep stays undefined until transferLoadingFinished.
  EXPECT_EQ(state->nextStep.get().caseName(), "undefined");

  // Triggers the fetch of the created transfer, after which nextStep carries it.
  interactor->transferLoadingFinished();
  ASSERT_TRUE(loopback.runUntil([&] { return state->nextStep.get().caseName() != "undefined"; }));
  EXPECT_EQ(state->nextStep.get().caseName(), "transfer");
  EXPECT_EQ(state->nextStep.get().payloadTransfer()->transferId, created);
}

TEST_F(ReviewSubmissionLoopbackTest, AChangedCorridorFeeMakesTheHostAnswerThatTheQuoteChanged) {
  // Changes the fee of the MEX bank corridor, so the host's submission no longer matches quote
  // qh-1.
  loopback.platform.world->access([](sandbox::SeedData& data) {
    for (auto& corridor : data.corridors) {
      if (corridor.countryIso3Code == "MEX" && corridor.transferMethod == "BANK_ACCOUNT") corridor.feeMinor = 349;
    }
  });
  interactor->submitTransfer({});
  ASSERT_TRUE(loopback.runUntil([&] { return state->isTransferFinished.get(); })) << "no outcome in time";
  // The changed quote surfaces as quoteChanged, not as an error, and no transfer id is kept.
  EXPECT_TRUE(state->quoteChanged.get());
  EXPECT_FALSE(state->error.get());
  EXPECT_TRUE(interactor->transferID().empty());
}

}  // namespace
}  // namespace tivaro
