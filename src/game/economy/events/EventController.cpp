/*
 * Holds the loaded event records and at most one progress state per event id, and answers which
 * records run at the moment of asking. Questions about records load the list first if nothing has
 * loaded it yet. Questions about progress go through Find, and a miss makes or adds a state, so
 * later callers share the same object. Changes stay in memory until SaveEventProgress hands the
 * writing to the events service.
 */
#include "game/economy/events/EventController.h"

#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"
#include "game/economy/events/IEventsService.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"

TILVARO_DEFINE_TYPE(EventController)
void EventController::Describe(engine::TypeBuilder<EventController>&) {}

void EventController::Inject(Injection& in) {
    in(eventsService);
    in(userService);
}

void EventController::Start() {
    // Manager is set before the service is called, so whatever that call reaches can already find
    // the controller.
    Manager = this;
    if (eventsService) eventsService->SetupController(this);
    LoadCalendar();
    BaseMonoService::Start();
}

void EventController::OnDestroy() {
    // Cleared only while it still points here: a controller that started later keeps its place
    // when this one goes.
    if (Manager.Get() == this) Manager = nullptr;
}

void EventController::LoadCalendar() {
    events = engine::Resources::LoadAll<EventData>(EventData::kFolder);
    loaded = true;
}

std::vector<EventData*> EventController::GetActiveEvents() const {
    // The flag, not an empty list, marks the load as done, so a calendar with no records is not
    // loaded again on every call.
    if (!loaded) const_cast<EventController*>(this)->LoadCalendar();
    std::vector<EventData*> active;
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // Without a user record the level counts as 0, so only events with a MinimumLevel of 0 or less
    // can pass.
    const int level = record ? record->LastMatch2Level : 0;
    // One reading of the clock serves the whole loop, so all events are judged at the same
    // instant.
    const engine::DateTime now = engine::DateTime::UtcNow();
    for (EventData* event : events)
        if (level >= event->MinimumLevel && event->IsRunningAt(now)) active.push_back(event);
    return active;
}

bool EventController::IsEventInDate(const std::string& eventId) const {
    if (!loaded) const_cast<EventController*>(this)->LoadCalendar();
    for (EventData* event : events)
        if (event->Name() == eventId) return event->IsRunningAt(engine::DateTime::UtcNow());
    return false;
}

EventProgressState* EventController::Find(const std::string& eventId) {
    for (auto& state : progress)
        if (state->EventId == eventId) return state.get();
    return nullptr;
}

EventProgressState& EventController::MakeState(const std::string& eventId) {
    auto state = std::make_shared<EventProgressState>();
    state->EventId = eventId;
    state->SaveDate = engine::DateTime::UtcNow();
    progress.push_back(state);
    return *state;
}

EventProgressState& EventController::GetEventProgress(const EventData& data) {
    if (EventProgressState* state = Find(data.Name())) return *state;
    return MakeState(data.Name());
}

void EventController::AddEventProgress(const EventProgressState& state) {
    if (Find(state.EventId)) return;
    progress.push_back(std::make_shared<EventProgressState>(state));
}

void EventController::AddEventProgressForEvent(const EventProgress& prog, const std::string& eventId) {
    EventProgressState* state = Find(eventId);
    if (!state) state = &MakeState(eventId);
    state->Progresses.push_back(prog);
}

void EventController::UpdateProgressForEvent(const EventProgress& prog, const std::string& eventId, int index) {
    EventProgressState* state = Find(eventId);
    if (!state) {
        AddEventProgressForEvent(prog, eventId);
        return;
    }
    // A negative index becomes a huge size_t and throws like one past the end.
    state->Progresses.at(static_cast<size_t>(index)) = prog;
}

void EventController::ApplyRestoredState(EventProgressState state) {
    // Assigning into the object keeps references to the state valid, but references to entries of
    // its former Progresses do not survive.
    if (EventProgressState* existing = Find(state.EventId)) {
        *existing = std::move(state);
        return;
    }
    progress.push_back(std::make_shared<EventProgressState>(std::move(state)));
}

void EventController::SaveEventProgress() {
    if (eventsService) eventsService->SaveEventProgress();
}

void EventController::Test() {
    if (eventsService) eventsService->TestProgress();
}

bool EventController::IsRestored() const { return eventsService && eventsService->IsRestored(); }
