#pragma once
// The base of plain services: the container builds one, fills its fields, and its post-construct hook runs
// Initialize, where a service subscribes, reads and starts its routines. Owned by the container for the run.
#include "game/framework/DiContainer.h"

class BaseService {
public:
    virtual ~BaseService() = default;
    void Inject(Injection& in) {
        in.Then([this] { PostConstructor(); });
    }

protected:
    virtual void Initialize() {}

private:
    void PostConstructor() { Initialize(); }
};
