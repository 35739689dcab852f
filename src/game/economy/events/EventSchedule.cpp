/*
 * Turns each repeating entry of the schedule into concrete records around the current day. The
 * registered generator loads the schedule and passes today's date to Expand, which works out a
 * generous range of repeat numbers for each entry, then drops the repeats outside the reach by an
 * exact test on day numbers. A repeat that stays yields one calendar record with its own days,
 * plus one record for each item in the entry's folders. Nothing is kept between runs.
 */
#include "game/economy/events/EventSchedule.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

TILVARO_DEFINE_RECORD(EventSchedule::Entry)
void EventSchedule::Entry::Describe(engine::TypeBuilder<Entry>& t) {
    t.Field("name", &Entry::name)
        .Field("source", &Entry::source)
        .Field("first", &Entry::first)
        .Field("everyDays", &Entry::everyDays)
        .Field("everyMonths", &Entry::everyMonths)
        .Field("length", &Entry::length)
        .Field("folders", &Entry::folders);
}

TILVARO_DEFINE_TYPE(EventSchedule)
void EventSchedule::Describe(engine::TypeBuilder<EventSchedule>& t) {
    t.Field("reachDays", &EventSchedule::reachDays).Field("Entries", &EventSchedule::Entries);
}

namespace {

// Days are counted on the calendar alone: a UTC midnight stands for the day, whatever the zone.
int64_t DayNumber(const EventDate& date) {
    return engine::DateTime::FromParts(date.year, date.month, date.day).Ticks() /
           (engine::TimeSpan::kTicksPerSecond * 86400);
}

EventDate DateOfDay(int64_t day) {
    const engine::DateTime time(day * engine::TimeSpan::kTicksPerSecond * 86400, engine::DateTimeKind::Utc);
    return {time.Day(), time.Month(), time.Year()};
}

// Counts months from year 0 so that a year's end needs no special case: November 2026 plus 3 is
// 2026 * 12 + 10 + 3 = 24325, which splits into year 2027 and month 2. The day is carried over as
// it is, so it has to exist in every month reached.
EventDate AddMonths(const EventDate& date, int64_t months) {
    const int64_t index = date.year * 12LL + (date.month - 1) + months;
    const int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
    return {date.day, static_cast<int>(index - year * 12 + 1), static_cast<int>(year)};
}

engine::Json DateJson(const EventDate& date) { return {{"day", date.day}, {"month", date.month}, {"year", date.year}}; }

// Rounds down for negative values too, where plain division rounds towards zero: FloorDiv(-1, 7)
// is -1, not 0. Repeats before the entry's first day depend on this. `b` must be positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::string EventSchedule::RecordName(const Entry& entry, const EventDate& day) {
    return fmt::format("{}-{:04}-{:02}-{:02}", entry.name, day.year, day.month, day.day);
}

std::vector<engine::Resources::GeneratedRecord> EventSchedule::Expand(engine::DateTime today) const {
    std::vector<engine::Resources::GeneratedRecord> records;
    const int64_t todayNumber = DayNumber({today.Day(), today.Month(), today.Year()});
    const int64_t from = todayNumber - reachDays, to = todayNumber + reachDays;
    for (const Entry& entry : Entries) {
        // The two period tests are equal when both periods are set or neither is, so exactly one
        // positive period passes. This also keeps the divisions below from dividing by zero.
        if (entry.length <= 0 || (entry.everyDays <= 0) == (entry.everyMonths <= 0)) {
            engine::Log::Error("The schedule's entry {} needs a length and one period, in days or in months",
                               entry.name);
            continue;
        }
        if (!engine::Resources::Exists<EventData>(entry.source)) {
            engine::Log::Warning("The schedule's entry {} has no calendar record at {}; it makes nothing", entry.name,
                                 entry.source);
            continue;
        }
        // The repeats that may touch [from, to], a period more on each side.
        std::vector<std::pair<EventDate, EventDate>> repeats;
        if (entry.everyDays > 0) {
            const int64_t first = DayNumber(entry.first);
            // A repeat longer than its period can start several periods before `from` and still be
            // running, hence the extra length / everyDays. With today 170, reach 70, first day
            // 100, period 7 and length 7, k runs from -2 to 21; the test below keeps 0 to 20.
            const int64_t lo = FloorDiv(from - first, entry.everyDays) - 1 - entry.length / entry.everyDays;
            const int64_t hi = FloorDiv(to - first, entry.everyDays) + 1;
            for (int64_t k = lo; k <= hi; ++k) {
                const int64_t start = first + k * entry.everyDays;
                repeats.emplace_back(DateOfDay(start), DateOfDay(start + entry.length));
            }
        } else {
            const EventDate todayDate = DateOfDay(todayNumber);
            const int64_t monthsAway = (todayDate.year - entry.first.year) * 12LL + todayDate.month - entry.first.month;
            // Dividing by the shortest month and adding one rounds the reach up: 70 days become 3
            // months.
            const int64_t reachMonths = reachDays / 28 + 1;
            const int64_t lo =
                FloorDiv(monthsAway - reachMonths, entry.everyMonths) - 1 - entry.length / entry.everyMonths;
            const int64_t hi = FloorDiv(monthsAway + reachMonths, entry.everyMonths) + 1;
            for (int64_t k = lo; k <= hi; ++k) {
                const EventDate start = AddMonths(entry.first, k * entry.everyMonths);
                repeats.emplace_back(start, AddMonths(start, entry.length));
            }
        }
        // Item paths are cut to the part after the source, leading slash included, so the same
        // tail fits both the source and each repeat's name.
        std::vector<std::string> folderItems;
        for (const std::string& folder : entry.folders)
            for (const std::string& path : engine::Resources::List<engine::Asset>(entry.source + "/" + folder))
                folderItems.push_back(path.substr(entry.source.size()));
        for (const auto& [start, end] : repeats) {
            // The end day is not part of the repeat: one that ends on `from` is dropped, while one
            // that starts on `to` is kept.
            if (DayNumber(end) <= from || DayNumber(start) > to) continue;
            const std::string name = RecordName(entry, start);
            engine::Json fields = {{"StartDate", DateJson(start)}, {"EndDate", DateJson(end)}};
            records.push_back({std::string(EventData::kFolder) + "/" + name, entry.source, fields.dump()});
            for (const std::string& item : folderItems) records.push_back({name + item, entry.source + item, "{}"});
        }
    }
    return records;
}

void EventSchedule::RegisterGenerator() {
    engine::Resources::RegisterGenerator("EventSchedule", [] {
        std::vector<engine::Resources::GeneratedRecord> records;
        if (!engine::Resources::Exists<EventSchedule>(kPath)) return records;
        // The date is taken each time the generator runs, so the reach moves along with the day.
        if (const EventSchedule* schedule = engine::Resources::Load<EventSchedule>(kPath))
            records = schedule->Expand(engine::DateTime::Now());
        return records;
    });
}
