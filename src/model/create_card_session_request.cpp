/*
 * Writes the card-session request body as nested JSON: the top level puts the entity mode and the
 * customization, and the customization puts its two font records under "texts" and "inputs"
 * through their own encode.
 */
#include "model/create_card_session_request.hpp"

namespace tivaro {

void CreateCardSessionRequest::CustomizationTexts::encode(platform::JsonWriter& writer) const {
  writer.put("family", family);
  // Size goes out as a JSON integer while weight stays a text such as "400".
  writer.put("size", size);
  writer.put("weight", weight);
}

void CreateCardSessionRequest::Customization::encode(platform::JsonWriter& writer) const {
  writer.put("primaryColor", primaryColor);
  writer.put("submitButtonLabel", submitButtonLabel);
  writer.put("locale", locale);
  writer.put("texts", texts);
  writer.put("inputs", inputs);
  writer.put("submitBorderRadius", submitBorderRadius);
  writer.put("title", title);
  writer.put("description", description);
}

void CreateCardSessionRequest::encode(platform::JsonWriter& writer) const {
  writer.put("entityMode", entityMode);
  writer.put("customization", customization);
}

}  // namespace tivaro
