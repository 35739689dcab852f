/*
 * Lists each load from the moment it is added until it completes, and answers an error from one by
 * stopping every listed load.
 */
#include "game/framework/AddressableService.h"

void AddressableService::AddOperation(std::shared_ptr<LoadOperationBase> operation) {
    operation->ErrorReceived.Add(this, &AddressableService::OnOperationError);
    operation->Completed.Add(this, &AddressableService::OnOperationCompleted);
    currentLoadings_.push_back(std::move(operation));
}

void AddressableService::OnOperationCompleted(LoadOperationBase* operation) {
    operation->Completed.Remove(this, &AddressableService::OnOperationCompleted);
    std::erase_if(currentLoadings_, [operation](const auto& listed) { return listed.get() == operation; });
}

// The resources have already logged "Download error" for the failed load; this stops the others.
void AddressableService::OnOperationError(LoadOperationBase* operation, const std::string& message) {
    // Loops over a copy, so that a Stop which changes the list cannot upset the loop, and each
    // operation stays owned until it ends.
    auto loadings = currentLoadings_;
    for (const auto& listed : loadings) listed->Stop();
}
