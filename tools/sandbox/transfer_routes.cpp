/*
 * Registers the transfer endpoints: the field schema of a corridor, the transfer list, one
 * transfer, and cancellation. Routes that read or change transfers first call
 * World::advanceTransfers, so the stored statuses follow the world's clock before they are read.
 * Each transfer in a reply passes through inLanguageOf, which reorders the available date for
 * Spanish askers on a copy, leaving the seed as it was. A successful cancel marks the record
 * canceled inside access and then removes its status progress from the World.
 */
#include "sandbox/field_schemas.hpp"
#include "sandbox/platform.hpp"

namespace tivaro::sandbox {
namespace {

// The 404 of every route that looks up a transfer by its path id.
Reply transferNotFound() { return errorReply(404, "Transfer not found", "TRANSFER_NOT_FOUND", "transferId"); }

// The platform writes the date a transfer is available in the asker's language: "MM/d/yyyy" in
// English, as it is recorded, and "d/MM/yyyy" in Spanish.
Json inLanguageOf(const RecordedRequest& request, Json transfer) {
  // Any language starting with "es" (such as "es-MX") is rewritten; every other language, or none,
  // gets the record as stored.
  if (!request.header("Accept-Language").value_or("").starts_with("es")) return transfer;
  const auto it = transfer.find("dateAvailable");
  if (it == transfer.end() || !it->is_string()) return transfer;
  const std::string date = *it;
  const auto first = date.find('/');
  const auto second = first == std::string::npos ? std::string::npos : date.find('/', first + 1);
  // Text with fewer than two slashes is returned as it is.
  if (second == std::string::npos) return transfer;
  const std::string month = date.substr(0, first);
  // Only the first two slashes count. "AA/B/CCCC" becomes "B/AA/CCCC", and anything after the
  // second slash is kept verbatim.
  const std::string day = date.substr(first + 1, second - first - 1);
  *it = day + "/" + month + "/" + date.substr(second + 1);
  return transfer;
}

}  // namespace

void addTransferRoutes(RouteTable& routes, std::shared_ptr<World> world) {
  routes.add("GET", "/v1/transfer-fields", platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               // A missing parameter becomes an empty string, which matches no corridor.
               const auto country = request.param("dstCountryIso3Code").value_or("");
               const auto currency = request.param("dstCurrencyIso3Code").value_or("");
               const auto method = request.param("transferMethod").value_or("");
               // The recipient type is checked first, so a wrong type gets this 422 even for an
               // unknown corridor.
               if (request.param("recipientType").value_or("") != "PERSON") {
                 return validationReply(
                     {errorRecord("Only PERSON recipients are supported", "INVALID_RECIPIENT_TYPE", "recipientType")});
               }
               // Read before access; the schema builder uses it.
               const auto base = w.baseUrl();
               return w.access([&](const SeedData& data) {
                 // A corridor needs an exact match of country, currency and method.
                 if (findCorridor(data, country, currency, method) == nullptr) {
                   return validationReply({errorRecord("This delivery method is not available for the selected country",
                                                       "CORRIDOR_NOT_AVAILABLE", "transferMethod")});
                 }
                 return jsonReply(schemaInLanguage(transferFieldsSchema(data, country, method, base),
                                                   request.header("Accept-Language").value_or("")));
               });
             }));

  routes.add("GET", "/v1/transfers", platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams&) {
               // Advances the statuses before reading them, so each list shows every transfer's
               // current stage.
               w.advanceTransfers();
               return w.access([&](const SeedData& data) {
                 // The list always holds every transfer, so the pagination is fixed at offset 0
                 // and limit 50, with count and total both equal to the number of records.
                 const auto count = data.transfers.size();
                 Json transfers = Json::array();
                 for (const auto& transfer : data.transfers) transfers.push_back(inLanguageOf(request, transfer));
                 return jsonReply({{"transfers", std::move(transfers)},
                                   {"pagination", {{"offset", 0}, {"limit", 50}, {"count", count}, {"total", count}}}});
               });
             }));

  routes.add("GET", "/v1/transfers/{transferId}", platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams& params) {
               w.advanceTransfers();
               return w.access([&](const SeedData& data) {
                 // Picks the first record whose "transferId" text equals the path id.
                 const Json* transfer = findRecord(data.transfers, "transferId", params.at("transferId"));
                 return transfer ? jsonReply(inLanguageOf(request, *transfer)) : transferNotFound();
               });
             }));

  routes.add("POST", "/v1/transfers/{transferId}/cancel",
             platformHandler(world, [](World& w, const RecordedRequest& request, const PathParams& params) {
               // Parsed before anything changes, so invalid JSON gives 400 without advancing the
               // transfers.
               const auto body = requestBody(request);
               // Advances first so that canCancel reflects the stage the clock has reached; a
               // transfer past its cancelable stage is refused.
               w.advanceTransfers();
               bool canceled = false;
               auto reply = w.access([&](SeedData& data) {
                 Json* transfer = findRecord(data.transfers, "transferId", params.at("transferId"));
                 // The checks run in this order: unknown transfer 404, missing reason 422, other
                 // sender 403, not cancelable 422.
                 if (transfer == nullptr) return transferNotFound();
                 if (!body.is_object() || body.value("cancellationReason", "").empty()) {
                   return validationReply({errorRecord("A cancellation reason is required", "REQUIRED_FIELD", "cancellationReason")});
                 }
                 // A missing senderId compares as an empty string. A non-text one makes value
                 // throw, and platformHandler answers that with 400.
                 if (body.value("senderId", "") != data.sender["senderId"]) {
                   return errorReply(403, "This transfer belongs to another sender", "SENDER_MISMATCH", "senderId");
                 }
                 if (!transfer->value("canCancel", false)) {
                   return validationReply({errorRecord("This transfer can no longer be canceled", "TRANSFER_NOT_CANCELABLE")});
                 }
                 (*transfer)["status"] = "Canceled";
                 (*transfer)["canCancel"] = false;
                 // Recorded so that the progress is stopped after access returns.
                 canceled = true;
                 return jsonReply(inLanguageOf(request, *transfer));
               });
               // A canceled transfer moves no further.
               if (canceled) w.stopTransferProgress(params.at("transferId"));
               // The reply built inside access, whichever case it was.
               return reply;
             }));
}

}  // namespace tivaro::sandbox
