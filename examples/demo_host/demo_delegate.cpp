/*
 * Answers the module's two requests for the demo host by posting to the platform's host-side
 * endpoints through HostBackend, then passing the result back through the module's success or
 * failure callback. Each backend answer arrives on the backend's thread and is handed on with
 * onMain, so the module's callbacks run on the main queue. Every step is also reported as one line
 * through the note callback given at construction.
 */
#include "demo_delegate.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "tivaro/host_navigation.hpp"

namespace demo {
namespace {

// Runs `task` on the main queue, where the module wants its answers.
void onMain(std::function<void()> task) { tivaro::platform::mainQueue().post(std::move(task)); }

// A text member of an answer's body; empty when absent or not a text.
std::string textOf(const nlohmann::json& body, const char* key) {
  // Any body that is not an object gives an empty text, including the null body left by a non-JSON
  // answer. A member that is not text, such as {"code": 42}, also gives an empty text.
  if (!body.is_object()) return {};
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Builds the one-line reason used in notes. With no HTTP answer (status 0) it is the transport
// error; otherwise it is, for example, "status 409, LIMIT", or just "status 500" when the body has
// no text code.
std::string describe(const HostBackend::Answer& answer) {
  if (answer.status == 0) return answer.transportError;
  const auto code = textOf(answer.body, "code");
  return "status " + std::to_string(answer.status) + (code.empty() ? "" : ", " + code);
}

}  // namespace

DemoDelegate::DemoDelegate(std::shared_ptr<HostBackend> backend, std::string senderId,
                           std::function<void(const std::string&)> note)
    : backend_(std::move(backend)), senderId_(std::move(senderId)), note_(std::move(note)) {}

void DemoDelegate::onAuthTokenRequestWithSuccess(std::function<void(std::string token)> success,
                                                 std::function<void()> failure) {
  note_("host: asking the platform for a token for sender " + senderId_);
  // The handler captures copies of the callbacks and of note_ rather than this, so handling the
  // answer uses nothing of the delegate.
  backend_->post("/host/v1/sender-tokens", {{"senderId", senderId_}},
                 [success = std::move(success), failure = std::move(failure), note = note_](HostBackend::Answer answer) {
                   // Only a 201 answer carrying a text accessToken succeeds. A 200 answer, or a
                   // missing or non-text token, goes to failure.
                   const auto token = answer.status == 201 ? textOf(answer.body, "accessToken") : std::string();
                   onMain([=] {
                     if (token.empty()) {
                       note("host: no token (" + describe(answer) + ")");
                       failure();
                     } else {
                       note("host: token received");
                       success(token);
                     }
                   });
                 });
}

void DemoDelegate::onSubmitTransferWithTransferRequest(
    std::shared_ptr<tivaro::Tivaro::TransferRequest> request, std::function<void(std::string transferId)> success,
    std::function<void(std::string message, std::string code)> failure) {
  // A null request, a toJSON that gives nothing, or text that does not parse all lead to
  // INVALID_REQUEST below. Parsing without exceptions yields a discarded value, which is not an
  // object.
  const auto text = request ? request->toJSON() : std::nullopt;
  auto body = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!body.is_object()) {
    note_("host: the transfer request could not be read");
    onMain([failure] { failure("The transfer could not be submitted.", "INVALID_REQUEST"); });
    return;
  }
  body["senderId"] = senderId_;
  // request is non-null here, because a null request left body a non-object and returned above.
  note_("host: submitting a transfer to recipient " + request->recipientId());
  backend_->post("/host/v1/transfers", std::move(body),
                 [success = std::move(success), failure = std::move(failure), note = note_](HostBackend::Answer answer) {
                   onMain([=] {
                     const auto id = answer.status == 201 ? textOf(answer.body, "transferId") : std::string();
                     if (!id.empty()) {
                       note("host: transfer " + id + " submitted");
                       success(id);
                       return;
                     }
                     note("host: transfer refused (" + describe(answer) + ")");
                     // Status 0 means no HTTP answer came, so the body is not consulted and the
                     // failure is reported as a network error.
                     if (answer.status == 0) {
                       failure("The transfer could not be submitted. Check your connection and try again.",
                               "NETWORK_ERROR");
                       return;
                     }
                     // The platform's error record goes to the module unchanged.
                     auto message = textOf(answer.body, "message");
                     auto code = textOf(answer.body, "code");
                     // Message and code fall back separately, so a body with only a code keeps
                     // that code and gets the generic message.
                     failure(message.empty() ? "The transfer could not be submitted." : message,
                             code.empty() ? "SUBMISSION_FAILED" : code);
                   });
                 });
}

}  // namespace demo
