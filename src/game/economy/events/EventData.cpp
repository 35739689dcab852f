/*
 * Binds the record fields to their authored names, turns authored days into instants, and converts
 * progress states to JSON text and back. Days are read as local midnights but compared in UTC, and
 * saved times are written in UTC as well. Reading is tolerant where writing is strict: only text
 * that is no JSON object throws, while a bad member falls back to its default and is counted for
 * one warning. RegisterEventTypes, at the end, hands the types of the whole event group to the
 * registry.
 */
#include "game/economy/events/EventData.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Template.h"
#include "game/economy/EconomyEnums.h"
#include "game/economy/events/DeliveryCrate.h"
#include "game/economy/events/EventController.h"
#include "game/economy/events/EventMedallion.h"
#include "game/economy/events/EventSchedule.h"
#include "game/player/AdsEnums.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <stdexcept>

TILVARO_ENUM(EventData::EventTypes, "EventTypes", {"Delivery", 1}, {"Fishing", 2});

TILVARO_DEFINE_RECORD(EventDate)
void EventDate::Describe(engine::TypeBuilder<EventDate>& t) {
    t.Field("day", &EventDate::day).Field("month", &EventDate::month).Field("year", &EventDate::year);
}

TILVARO_DEFINE_RECORD(CrateRewards)
void CrateRewards::Describe(engine::TypeBuilder<CrateRewards>& t) {
    t.Field("eventRewards", &CrateRewards::eventRewards);
}

TILVARO_DEFINE_RECORD(Crate)
void Crate::Describe(engine::TypeBuilder<Crate>& t) {
    t.Field("PossibleRewards", &Crate::PossibleRewards)
        .Field("AdPlacement", &Crate::AdPlacement)
        .Field("GemCost", &Crate::GemCost)
        .Field("Cooldown", &Crate::Cooldown)
        .Field("CratePrefab", &Crate::CratePrefab);
}

TILVARO_DEFINE_TYPE(EventData)
void EventData::Describe(engine::TypeBuilder<EventData>& t) {
    t.Field("EventName", &EventData::EventName)
        .Field("EventDescription", &EventData::EventDescription)
        .Field("StartDate", &EventData::StartDate)
        .Field("EndDate", &EventData::EndDate)
        .Field("Type", &EventData::type)
        .Field("Medallion", &EventData::Medallion)
        .Field("MinimumLevel", &EventData::MinimumLevel);
}

TILVARO_DEFINE_TYPE(DeliveryEventData)
void DeliveryEventData::Describe(engine::TypeBuilder<DeliveryEventData>& t) {
    t.Field("Crates", &DeliveryEventData::Crates);
}

TILVARO_DEFINE_TYPE(FishingEventData)
void FishingEventData::Describe(engine::TypeBuilder<FishingEventData>& t) {
    // Crates is declared separately here and in DeliveryEventData and the base has none, so code
    // holding an EventData must cast before it can reach them.
    t.Field("CooldownInHoursPerFreeTicket", &FishingEventData::CooldownInHoursPerFreeTicket)
        .Field("Crates", &FishingEventData::Crates);
}

namespace {
// The date is taken in the device's zone and then converted: two hours ahead of UTC, 1 March 2027
// becomes 2027-02-28T22:00:00Z.
engine::DateTime LocalMidnight(const EventDate& date) {
    return engine::DateTime::FromParts(date.year, date.month, date.day, 0, 0, 0, engine::DateTimeKind::Local)
        .ToUniversal();
}
}  // namespace

engine::DateTime EventData::GetStartDateFull() const { return LocalMidnight(StartDate); }
engine::DateTime EventData::GetEndDateFull() const { return LocalMidnight(EndDate); }

// Both comparisons are strict, so an event whose start and end are the same day never runs. One
// from 1 March to 3 March runs through the 1st and the 2nd.
bool EventData::IsRunningAt(engine::DateTime utcNow) const {
    return GetStartDateFull() < utcNow && utcNow < GetEndDateFull();
}

std::string EventTimeText(engine::DateTime time) {
    const engine::DateTime utc = time.ToUniversal();
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", utc.Year(), utc.Month(), utc.Day(),
                                   utc.Hour(), utc.Minute(), utc.Second());
    // The fraction is padded to seven digits so its leading zeros count, then trailing zeros are
    // dropped: 5000000 ticks give ".5" and 1200 ticks give ".00012". The loop that drops them
    // needs the test for 0 here, since a nonzero fraction has a digit to stop at.
    if (const int64_t fraction = utc.Ticks() % engine::TimeSpan::kTicksPerSecond; fraction != 0) {
        std::string digits = fmt::format("{:07}", fraction);
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text + "Z";
}

std::string EventProgressState::ToJson() const {
    engine::Json progresses = engine::Json::array();
    // Entries are written in vector order and carry no index of their own, so their order in the
    // array is the only link to their crates.
    for (const EventProgress& entry : Progresses)
        progresses.push_back({{"progress", entry.progress}, {"dateTime", EventTimeText(entry.dateTime)}});
    const engine::Json state = {{"EventId", EventId},
                                {"Progresses", std::move(progresses)},
                                {"SaveDate", EventTimeText(SaveDate)},
                                {"HasSeenInitialPopup", HasSeenInitialPopup}};
    return state.dump();
}

EventProgressState EventProgressState::FromJson(const std::string& text) {
    const engine::Json json = engine::ParseJsonText(text);
    // Text that cannot be parsed shows up here as a discarded value rather than an exception, so
    // it must be tested before the value is used.
    if (json.is_discarded()) throw std::invalid_argument("the save is no JSON");
    if (!json.is_object()) throw std::invalid_argument("the save is not an object");
    // Read member by member: one of the wrong kind reads as its default (no tickets, a time long past) and every
    // entry keeps its place, since an entry's place is its crate.
    int wrong = 0;
    // Shared by the entry times and SaveDate. A value that is no string and a string that does not
    // parse are both counted as wrong and give a default DateTime.
    auto time = [&wrong](const engine::Json& value) {
        std::optional<engine::DateTime> read;
        if (value.is_string()) read = engine::DateTime::Parse(value.get<std::string>());
        if (!read) {
            ++wrong;
            return engine::DateTime();
        }
        // A time written without a zone was written as UTC.
        return read->ToUniversal();
    };
    EventProgressState state;
    // A member that is absent keeps the default of the new state and is not counted as wrong; only
    // one present with the wrong kind is.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const engine::Json& value = it.value();
        if (it.key() == "EventId") {
            if (value.is_string())
                state.EventId = value.get<std::string>();
            else
                ++wrong;
        } else if (it.key() == "Progresses") {
            if (!value.is_array()) {
                ++wrong;
                continue;
            }
            for (const engine::Json& entry : value) {
                // The entry is added before its JSON is looked at, so a bad element still takes up
                // its index. [5, {"progress":2}] gives entry 0 with progress 0, entry 1 with
                // progress 2, and a count of one wrong member.
                EventProgress& progress = state.Progresses.emplace_back();
                if (!entry.is_object()) {
                    ++wrong;
                    continue;
                }
                if (auto p = entry.find("progress"); p != entry.end()) {
                    // The range is tested in 64 bits before narrowing to int: 3000000000 is
                    // counted as wrong and leaves progress at 0 instead of wrapping. A number
                    // written as 2.0 is no integer to the parser and is refused too.
                    if (p->is_number_integer() && p->get<int64_t>() >= std::numeric_limits<int>::min() &&
                        p->get<int64_t>() <= std::numeric_limits<int>::max())
                        progress.progress = p->get<int>();
                    else
                        ++wrong;
                }
                // An entry without this member keeps its default time and adds nothing to the
                // count.
                if (auto d = entry.find("dateTime"); d != entry.end()) progress.dateTime = time(*d);
            }
        } else if (it.key() == "SaveDate") {
            state.SaveDate = time(value);
        } else if (it.key() == "HasSeenInitialPopup") {
            if (value.is_boolean())
                state.HasSeenInitialPopup = value.get<bool>();
            else
                ++wrong;
        }
    }
    // One warning sums up the whole save, and the state is still returned with everything that
    // could be read.
    if (wrong > 0)
        engine::Log::Warning("The event save {} holds {} members of the wrong kind; they read as empty", state.EventId,
                             wrong);
    return state;
}

void RegisterEventContentRules();

// The calendar's records, the schedule that makes them, the controller, the medallions and the delivery crates.
void RegisterEventTypes() {
    using engine::TypeRegistry;
    TypeRegistry::AddEnum(engine::EnumTraits<EventData::EventTypes>::Info());
    // The types are added in this order, which puts EventData and EventMedallion ahead of the
    // types derived from them.
    for (const engine::TypeInfo* type :
         {&EventDate::StaticType(), &CrateRewards::StaticType(), &Crate::StaticType(), &EventData::StaticType(),
          &DeliveryEventData::StaticType(), &FishingEventData::StaticType(), &EventSchedule::Entry::StaticType(),
          &EventSchedule::StaticType(), &EventController::StaticType(), &EventMedallion::StaticType(),
          &DeliveryMedallion::StaticType(), &FishingMedallion::StaticType(), &DeliveryCrate::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    EventSchedule::RegisterGenerator();
    RegisterEventContentRules();
}
