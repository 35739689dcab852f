#pragma once
// The plain service behind IAddressableService, bound second at start-up and owned by the container. It keeps the
// operations in flight; the first failure of any load stops all of them, and the stopped and failed ones stay
// listed for the rest of the run.
#include "game/framework/BaseService.h"
#include "game/framework/IAddressableService.h"

class AddressableService : public BaseService, public IAddressableService {
public:
    const std::vector<std::shared_ptr<LoadOperationBase>>& CurrentLoadings() const { return currentLoadings_; }

protected:
    void AddOperation(std::shared_ptr<LoadOperationBase> operation) override;

private:
    void OnOperationCompleted(LoadOperationBase* operation);
    void OnOperationError(LoadOperationBase* operation, const std::string& message);
    std::vector<std::shared_ptr<LoadOperationBase>> currentLoadings_;
};
