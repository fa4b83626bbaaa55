/*
 * Builds the transfer list's model: the handed transfers move into its published list, and the
 * list kind stays fixed for the model's lifetime.
 */
#include "features/home/transfer_list_view_model.hpp"

#include <utility>

namespace tivaro {

TransferListViewModel::TransferListViewModel(std::vector<std::shared_ptr<Transfer>> transfers,
                                             TransferListType listType, ViewModelEnvironment environment)
    : ViewModel(environment), transfers(std::move(transfers)), listType(listType) {}

}  // namespace tivaro
