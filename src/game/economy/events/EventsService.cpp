#include "game/economy/events/EventsService.h"

#include "engine/core/Log.h"
#include "game/economy/events/EventController.h"
#include "game/framework/IApplicationService.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/puzzle/level/GameManager.h"

#include <nlohmann/json.hpp>

EventsService::~EventsService() {
    *alive = false;
    if (firestoreService) firestoreService->LoginSuccess().Remove(this);
    // The application service is a scene object, which may have gone before this; its handlers test `alive`.
}

void EventsService::Inject(Injection& in) {
    in(firestoreService);
    in(dataService);
    in(userService);
    in(applicationService);
    BaseService::Inject(in);
}

void EventsService::Initialize() {
    if (firestoreService) firestoreService->LoginSuccess().Add(this, [this] { RestoreEventData(); });
    if (applicationService) {
        applicationService->PauseTriggered().Add(this, [this, alive = alive](bool paused) {
            if (*alive && paused) FlushPendingSave();
        });
        applicationService->OnQuitTriggered().Add(this, [this, alive = alive] {
            if (*alive) FlushPendingSave();
        });
    }
}

// Saving.

void EventsService::SaveEventProgress() {
    savePending = true;
    if (!restored || saveCoroutine.Running()) return;
    GameManager* host = GameManager::Instance.Get();
    if (!host) {
        engine::Log::Warning("No running game manager to wait on; the events are saved at once");
        WriteAll();
        return;
    }
    saveCoroutine = host->StartRoutine(SaveAfterDelay(alive));
}

void EventsService::TestProgress() {
    if (eventController && !eventController->Events().empty()) {
        EventProgressState state;
        state.EventId = eventController->Events().front()->Name();
        state.SaveDate = engine::DateTime::UtcNow();
        eventController->AddEventProgress(state);
    }
    SaveEventProgress();
}

engine::Routine EventsService::SaveAfterDelay(std::shared_ptr<bool> alive) {
    co_await engine::Seconds(1);
    if (!*alive) co_return;
    saveCoroutine = {};
    WriteAll();
}

void EventsService::FlushPendingSave() {
    if (!savePending || !restored) return;
    saveCoroutine.Stop();
    saveCoroutine = {};
    WriteAll();
}

void EventsService::WriteAll() {
    savePending = false;
    if (!eventController || !firestoreService) return;
    const platform::CollectionReference collection = firestoreService->GetUserEventsSaveReference();
    for (const auto& state : eventController->Progress()) {
        // Not awaited: a failed write shows on the next read, and the next save writes every state again.
        engine::Json data = {{kSaveField, state->ToJson()}};
        if (auto kept = damaged.find(state->EventId); kept != damaged.end()) data[kDamagedField] = kept->second;
        engine::Task<> write = collection.Document(state->EventId).Set(std::move(data));
        (void)write;
    }
}

// Restoring.

void EventsService::RestoreEventData() {
    if (reading) return;
    engine::Task<Snapshots> query;
    try {
        query = firestoreService->GetUserEventsSaveReference().Get();
    } catch (const std::exception& e) {
        engine::Log::Info("The event saves could not be asked for: {}", e.what());
        throw;
    }
    reading = true;
    Read(std::move(query), alive);
}

engine::Task<> EventsService::Read(engine::Task<Snapshots> query, std::shared_ptr<bool> alive) {
    Snapshots documents;
    bool succeeded = true;
    try {
        documents = co_await query;
    } catch (const std::exception& e) {
        succeeded = false;
        engine::Log::Info("The event saves could not be read: {}", e.what());
    }
    if (!*alive) co_return;
    reading = false;
    if (!succeeded) {
        // Until a read succeeds nothing is written, so the stored tickets and cooldowns stay as they are.
        if (!retryPending && applicationService) {
            retryPending = true;
            applicationService->StartSimpleCoroutine(RetryRead(alive));
        }
        co_return;
    }
    Apply(documents);
    restored = true;
    // What was asked for before the read is written now, over the stored states it was merged with.
    if (savePending) SaveEventProgress();
}

void EventsService::Apply(const Snapshots& documents) {
    if (!eventController) return;
    for (const platform::DocumentSnapshot& document : documents) {
        const engine::Json& save = document.Data().value(kSaveField, engine::Json());
        // A text kept from an earlier damaged save stays with the document.
        if (const engine::Json& kept = document.Data().value(kDamagedField, engine::Json()); kept.is_string())
            damaged[document.Id()] = kept.get<std::string>();
        EventProgressState state;
        try {
            if (!save.is_string()) throw std::invalid_argument("the document has no save text");
            state = EventProgressState::FromJson(save.get<std::string>());
        } catch (const std::invalid_argument& e) {
            // One damaged document leaves the others to count; its text is kept when the event is saved again.
            engine::Log::Warning("The event save {} could not be understood: {}", document.Id(), e.what());
            damaged[document.Id()] = save.is_string() ? save.get<std::string>() : engine::JsonForLog(save, 100000);
            continue;
        }
        // A save that cannot say whose it is belongs to its document.
        if (state.EventId.empty()) state.EventId = document.Id();
        if (state.EventId != document.Id()) {
            engine::Log::Warning("The event save {} belongs to \"{}\"; it is skipped", document.Id(), state.EventId);
            damaged[document.Id()] = save.get<std::string>();
            continue;
        }
        eventController->ApplyRestoredState(std::move(state));
    }
}

engine::Routine EventsService::RetryRead(std::shared_ptr<bool> alive) {
    co_await engine::RealSeconds(kRetrySeconds);
    if (!*alive) co_return;
    retryPending = false;
    if (restored) co_return;
    try {
        RestoreEventData();
    } catch (const std::exception&) {
        // Logged by RestoreEventData; the next sign-in asks again.
    }
}
