#pragma once
// The player's record in memory and the notice that it changed. Every screen, controller and service that shows
// or uses player values reads CurrentUser and listens to ProfileUpdated.
#include "engine/core/Event.h"

class UserData;

class IUserService {
public:
    virtual ~IUserService() = default;

    // Raised one second after a delivery of the player document, once for every delivery within that second,
    // with the latest record. No replay for later subscribers.
    virtual engine::Event<UserData*>& ProfileUpdated() = 0;
    // The record of the latest delivery; null until the first record has arrived. Readers may assign its fields;
    // the next delivery replaces it whole.
    virtual UserData* CurrentUser() = 0;
    virtual void SetCurrentUser(const UserData& user) = 0;
};
