#pragma once
// Loads content by reference for whoever is handed references rather than paths: the mediators load their views
// here on their first show. Each call is a new operation; nothing is cached here (the resources share one object
// per path anyway).
#include "game/framework/LoadOperation.h"

class IAddressableService {
public:
    virtual ~IAddressableService() = default;

    // Completes on a later frame with the object of kind T named by the reference. A failed load, or one stopped
    // because another failed, fails the task. The token is accepted and not looked at.
    template <typename T>
    engine::Task<T*> LoadAsset(engine::AssetReference reference, CancellationToken cancellationToken = {}) {
        auto operation = std::make_shared<LoadAssetOperation<T>>(std::move(reference));
        AddOperation(operation);
        return operation->Load();
    }

protected:
    virtual void AddOperation(std::shared_ptr<LoadOperationBase> operation) = 0;
};
