#pragma once
// Whether the device is online, and the moment it goes offline.
#include "engine/core/Event.h"

class IInternetController {
public:
    virtual ~IInternetController() = default;
    // True until a probe finds the device offline.
    virtual bool IsOnline() const = 0;
    // Raised once at each transition from online to offline.
    virtual engine::Event<>& GoesOffline() = 0;
};
