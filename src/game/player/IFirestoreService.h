#pragma once
// The game's access to the document database: it signs this device's player in, republishes every delivery of
// the player document, hands out the references of the player's documents and the remote settings, gives the
// clock every stored player time comes from, and deletes the player's data for the developer resets.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "platform/documents/DocumentStore.h"

#include <string>

class IFirestoreService {
public:
    virtual ~IFirestoreService() = default;

    // Raised once per run, when sign-in has reached the player document.
    virtual engine::Event<>& LoginSuccess() = 0;
    // Raised for every delivery of the player document, in delivery order; the first follows LoginSuccess.
    virtual engine::Event<const platform::DocumentSnapshot&>& ProfileUpdated() = 0;
    // The database's current timestamp as local time: the clock of every time stored in the player record.
    virtual engine::DateTime GetLocalTime() = 0;
    // The signed-in player's id; empty until sign-in has set it.
    virtual const std::string& UserID() = 0;
    // Starts the sign-in and returns at once. Later calls do nothing.
    virtual void Login() = 0;

    // "users"/id. The references that hold the player's id are programming errors (std::logic_error) before
    // sign-in has set it.
    virtual platform::DocumentReference GetUserDocReference() = 0;
    // "settings"/"general": the remote settings.
    virtual platform::DocumentReference GetSettingsDocReference() = 0;
    // "settings"/"VanInteriorCost".
    virtual platform::DocumentReference GetVansSettingsReference() = 0;
    // "users"/id/"VanSaves" and "users"/id/"Events".
    virtual platform::CollectionReference GetUserVansSaveReference() = 0;
    virtual platform::CollectionReference GetUserEventsSaveReference() = 0;

    // Deletes the van saves, then the event saves, then the player document; fails with the first failure.
    virtual engine::Task<> ResetUser() = 0;
    // Starts deleting the van saves (or the event saves) and blanks the player's name; completes once started.
    virtual engine::Task<> ResetVans() = 0;
    virtual engine::Task<> ResetEvents() = 0;
};
