#pragma once
// A screen's controller as the UI service sees it: an awaitable show and hide, each with an argument of the
// screen's own choosing (or none).
#include "engine/core/Routine.h"

#include <any>

class IUIMediator {
public:
    virtual ~IUIMediator() = default;
    virtual engine::Task<> Show(std::any args) = 0;
    virtual engine::Task<> Hide(std::any args) = 0;
};
