#pragma once
// Held by the create/edit recipient and missing-information screens; it takes no part in
// navigation (the shared TivaroRouter does all of it).
namespace tivaro {

class RecipientRouter final {};

}  // namespace tivaro
