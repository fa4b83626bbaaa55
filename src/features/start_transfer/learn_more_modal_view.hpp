#pragma once
// Explains the delivery methods the sender is comparing: for each method on offer a heading and
// a few bullet points (what the recipient needs, how safe the money is, how fast it arrives),
// always in the same order, whatever order the methods come in. A close button at the top left
// ("closeButton") tracks "LearnMore - Back Tapped" and dismisses the presentation.
#include <memory>
#include <vector>

#include "flow/inject.hpp"
#include "model/transfer_type.hpp"
#include "platform/ui/view.hpp"
#include "services/analytics.hpp"

namespace tivaro {

class LearnMoreModalView final : public platform::View {
 public:
  // Duplicates and order of `availableMethods` do not matter; methods are compared by id.
  explicit LearnMoreModalView(std::vector<TransferType> availableMethods);

  platform::Node body() override;

 private:
  std::vector<TransferType> availableMethods_;
  Inject<Analytics> analytics_;
};

}  // namespace tivaro
