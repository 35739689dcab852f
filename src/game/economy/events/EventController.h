#pragma once
// The event calendar and the live progress of every event, for the whole run. A scene service bound by its class and
// reached through `Manager`: it loads the calendar when it starts, says which events run now, and owns the progress
// states, which medallions, crates and screens change in place and ask `IEventsService` to save.
#include "engine/core/DateTime.h"
#include "engine/scene/Runtime.h"
#include "game/economy/events/EventData.h"
#include "game/framework/BaseMonoService.h"
#include "game/framework/DiContainer.h"

#include <memory>
#include <string>
#include <vector>

class IEventsService;
class IUserService;

class EventController : public BaseMonoService {
    TILVARO_TYPE(EventController, BaseMonoService)

public:
    static inline engine::Static<EventController*> Manager;

    void Inject(Injection& in);

    const std::vector<EventData*>& Events() const { return events; }
    // The states are kept by pointer so that a reference held by a screen survives later additions.
    const std::vector<std::shared_ptr<EventProgressState>>& Progress() const { return progress; }

    // The calendar events that run now for this player, in calendar order: begun, not ended, and MinimumLevel
    // reached. Asked afresh every time.
    std::vector<EventData*> GetActiveEvents() const;
    // Whether the first calendar event of that name runs now, whatever the player's level.
    bool IsEventInDate(const std::string& eventId) const;
    // The live state of the event; made empty (and not saved) when there is none yet.
    EventProgressState& GetEventProgress(const EventData& data);
    // Adds the state unless one with its id is there already.
    void AddEventProgress(const EventProgressState& state);
    // Appends the entry to the event's state, made when there is none.
    void AddEventProgressForEvent(const EventProgress& prog, const std::string& eventId);
    // Replaces entry `index` of the event's state (std::out_of_range when there is no such entry); without a state,
    // as AddEventProgressForEvent.
    void UpdateProgressForEvent(const EventProgress& prog, const std::string& eventId, int index);
    void SaveEventProgress();
    void Test();
    // Whether stored progress has been read; event screens open only then.
    bool IsRestored() const;

    // The restore: the stored state of an event takes the place of the contents of one made before the read
    // (nothing could change it meanwhile), in place; others are added.
    void ApplyRestoredState(EventProgressState state);
    // Loads the calendar; the start does it, and so does a first question before it.
    void LoadCalendar();

    void Start() override;
    void OnDestroy() override;

private:
    EventProgressState* Find(const std::string& eventId);
    EventProgressState& MakeState(const std::string& eventId);

    std::vector<EventData*> events;
    std::vector<std::shared_ptr<EventProgressState>> progress;
    IEventsService* eventsService = nullptr;
    IUserService* userService = nullptr;
    bool loaded = false;
};
