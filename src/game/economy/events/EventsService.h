#pragma once
// The events' saves: users/<id>/Events/<event name>, one document per event with the field "save" holding its state
// as JSON. A plain service, bound by IEventsService before the controller. It reads the documents after sign-in,
// trying again until a read succeeds, and writes nothing before that; a save asked for is written a second later,
// or at once when the game pauses or quits.
#include "engine/core/Routine.h"
#include "game/economy/events/IEventsService.h"
#include "game/framework/BaseService.h"
#include "platform/documents/DocumentStore.h"

#include <map>
#include <memory>
#include <vector>

class IApplicationService;
class IDataService;
class IFirestoreService;
class IUserService;

class EventsService : public BaseService, public IEventsService {
public:
    static constexpr const char* kSaveField = "save";
    // Beside the save: a text found there earlier that could not be understood.
    static constexpr const char* kDamagedField = "damaged";
    // Between a failed read and the next.
    static constexpr float kRetrySeconds = 5;

    ~EventsService() override;
    void Inject(Injection& in);

    void Initialize() override;
    void SaveEventProgress() override;
    void RestoreEventData() override;
    void SetupController(EventController* controller) override { eventController = controller; }
    void TestProgress() override;
    bool IsRestored() const override { return restored; }

private:
    using Snapshots = std::vector<platform::DocumentSnapshot>;
    engine::Task<> Read(engine::Task<Snapshots> query, std::shared_ptr<bool> alive);
    void Apply(const Snapshots& documents);
    engine::Routine SaveAfterDelay(std::shared_ptr<bool> alive);
    engine::Routine RetryRead(std::shared_ptr<bool> alive);
    // Writes every state now, when a save is waiting.
    void FlushPendingSave();
    void WriteAll();

    IFirestoreService* firestoreService = nullptr;
    IDataService* dataService = nullptr;
    IUserService* userService = nullptr;
    IApplicationService* applicationService = nullptr;
    EventController* eventController = nullptr;
    engine::RoutineHandle saveCoroutine;
    // A save asked for while one waits, or before the read succeeded: written when it can be.
    bool savePending = false;
    bool restored = false;
    bool reading = false;
    bool retryPending = false;
    // Save texts that could not be understood, by document: each write of that document keeps its text beside
    // the new save, under "damaged", so that nothing stored is lost by being written over.
    std::map<std::string, std::string> damaged;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
