#pragma once
// The calendar's records and the progress kept for them.
//
// `EventData` is one event of the calendar (every record under "Calendar/"): its days, the lobby medallion it shows
// and the level it waits for. Its record name is its identity: the id of its progress and of its saved document.
// `DeliveryEventData` and `FishingEventData` add the crates of the two events; the season records derive from it too.
// `EventProgressState` is what the game keeps of one event (one `EventProgress` per delivery crate, or the tickets
// and the next free ticket's time for fishing); the event controller owns the live ones, and crates, medallions and
// screens change their entries in place.
#include "engine/assets/Asset.h"
#include "engine/core/DateTime.h"
#include "game/economy/EventReward.h"
#include "game/player/AdsSettings.h"

#include <string>
#include <vector>

namespace engine {
class Template;
}

// A calendar day as authored: day of month, month 1 to 12, four-digit year.
struct EventDate {
    TILVARO_RECORD(EventDate)
public:
    int day = 1;
    int month = 1;
    int year = 2000;
};

// One reward set of a crate: all of it is granted together.
struct CrateRewards {
    TILVARO_RECORD(CrateRewards)
public:
    std::vector<EventReward> eventRewards;
};

// A crate of either event. Delivery crate i is entry i of its event's progress; fishing crates are what the
// dial's prize zones point at.
struct Crate {
    TILVARO_RECORD(Crate)
public:
    // One set is drawn each time the crate is shown.
    std::vector<CrateRewards> PossibleRewards;
    // None: the crate has no way to open by an advertisement.
    GamePlaceAds AdPlacement = GamePlaceAds::None;
    // Crystals that open it at once; 0 or less opens it for free.
    int GemCost = 0;
    // Seconds a delivery crate stays shut after it was opened.
    int Cooldown = 0;
    engine::Template* CratePrefab = nullptr;
};

class EventData : public engine::Asset {
    TILVARO_TYPE(EventData, engine::Asset)

public:
    enum class EventTypes { Delivery = 1, Fishing = 2 };
    static constexpr const char* kFolder = "Calendar";

    std::string EventName = "BaseEvent";
    std::string EventDescription = "BaseEventDescription";
    EventDate StartDate;
    // The event ends as this day begins: the day itself is not part of it.
    EventDate EndDate;
    // Read from the record as "Type".
    EventTypes type = EventTypes::Delivery;
    // The lobby button made for the event; its root carries an EventMedallion.
    engine::Template* Medallion = nullptr;
    // Offered once the player's LastMatch2Level is at least this.
    int MinimumLevel = 0;

    // Local midnight at the start of the day, as a UTC time: the day as the player's clock sees it.
    engine::DateTime GetStartDateFull() const;
    engine::DateTime GetEndDateFull() const;
    // Whether `utcNow` lies strictly between the start and the end.
    bool IsRunningAt(engine::DateTime utcNow) const;
};

class DeliveryEventData : public EventData {
    TILVARO_TYPE(DeliveryEventData, EventData)

public:
    // One per crate spot of the world, in spot order.
    std::vector<Crate> Crates;
};

class FishingEventData : public EventData {
    TILVARO_TYPE(FishingEventData, EventData)

public:
    int CooldownInHoursPerFreeTicket = 1;
    std::vector<Crate> Crates;
};

// Delivery: one per crate, the time it was last opened. Fishing: entry 0, the tickets left and when the next free
// ticket is due. Times are UTC.
struct EventProgress {
    int progress = 0;
    engine::DateTime dateTime;

    EventProgress() = default;
    EventProgress(int progress, engine::DateTime dateTime) : progress(progress), dateTime(dateTime) {}
};

// The saved progress of one event.
struct EventProgressState {
    std::string EventId;
    std::vector<EventProgress> Progresses;
    // When the state was made; never changed afterwards.
    engine::DateTime SaveDate;
    bool HasSeenInitialPopup = false;

    // The document's text: {"EventId":..,"Progresses":[{"progress":..,"dateTime":..}],"SaveDate":..,
    // "HasSeenInitialPopup":..}, compact, times in UTC with "Z".
    std::string ToJson() const;
    // Members in any order, unknown ones skipped, ones of the wrong kind read as their defaults with every entry
    // in its place; std::invalid_argument when the text is no JSON object.
    static EventProgressState FromJson(const std::string& text);
};

// "2027-03-01T10:00:00Z", with up to seven fraction digits only when there is a fraction.
std::string EventTimeText(engine::DateTime time);
