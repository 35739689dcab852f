#pragma once
// Saving the live event progress to the player's "Events" documents and reading it back after sign-in.
class EventController;

class IEventsService {
public:
    virtual ~IEventsService() = default;
    // Asks for a save; every event's document is written a second later, once for all requests made meanwhile.
    virtual void SaveEventProgress() = 0;
    // Reads the stored documents into the controller's progress.
    virtual void RestoreEventData() = 0;
    virtual void SetupController(EventController* controller) = 0;
    // A developer operation: an empty state for the first calendar event, then a save.
    virtual void TestProgress() = 0;
    // Whether a read of the stored documents has succeeded in this run. Until then nothing is written and no event
    // screen opens, so that states made before the read cannot overwrite stored tickets and cooldowns.
    virtual bool IsRestored() const = 0;
};
