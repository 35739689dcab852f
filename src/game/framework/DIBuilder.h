#pragma once
// Builds objects through the container for code that is handed classes rather than instances: the UI service makes
// its mediators here. A mediator class is never bound, so every call builds a new one.
#include "game/framework/DiContainer.h"

class DIBuilder {
public:
    void Inject(Injection& in) { container_ = &in.Container(); }

    // The resolution of T; null when the container gives nothing.
    template <typename T>
    T* Create() {
        return container_ ? container_->Resolve<T>() : nullptr;
    }

private:
    DiContainer* container_ = nullptr;
};
