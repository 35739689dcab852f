#pragma once
// The calendar as authored: a few entries that repeat (a delivery event every week, a season every month), which
// the resource loader turns into calendar records around today's date. Each repeat is a record under "Calendar/"
// named after its entry and its first day ("Delivery-2027-03-01"), made from the entry's source record with its own
// days, so a repeat's name and days follow from the schedule alone: they are the same in every run and never change
// once it has begun. Folders beside the source (a season's "Free" and "VIP" levels) are repeated under the record's
// name. The schedule is the record "config/EventSchedule"; it is read once after every mount.
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/DateTime.h"
#include "game/economy/events/EventData.h"

#include <string>
#include <vector>

class EventSchedule : public engine::Asset {
    TILVARO_TYPE(EventSchedule, engine::Asset)

public:
    static constexpr const char* kPath = "config/EventSchedule";

    struct Entry {
        TILVARO_RECORD(Entry)
    public:
        // The records' names start with it.
        std::string name;
        // The packed record every repeat starts from: its type, medallion, crates and levels.
        std::string source;
        // The first day of one repeat; the others lie whole periods before and after it.
        EventDate first;
        // The period, in days or in months (a day of the month up to 28 then stays the same).
        int everyDays = 0;
        int everyMonths = 0;
        // How long each repeat runs, in the same unit as the period.
        int length = 1;
        // Folders under the source's path that each record gets under its own name.
        std::vector<std::string> folders;
    };

    // Repeats are made as far as this many days before and after today.
    int reachDays = 70;
    std::vector<Entry> Entries;

    // The records of every repeat that runs within `reachDays` of the local day `today`, with their folders.
    std::vector<engine::Resources::GeneratedRecord> Expand(engine::DateTime today) const;
    // The name of the repeat that starts on `day`.
    static std::string RecordName(const Entry& entry, const EventDate& day);

    // Lets the resource loader make the calendar from the schedule in the packed content.
    static void RegisterGenerator();
};
