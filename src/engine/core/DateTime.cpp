/*
 * Converts between tick counts, calendar dates, text and the local time zone, and supplies the
 * current time. A tick is 100 nanoseconds, and ticks are read in the value's own kind, so a Local
 * value counts local wall time. Comparisons across kinds go through Instant, which brings Local
 * ticks back to universal time. UtcNow reads one shared clock that WallClock can switch from the
 * system to a virtual time.
 */
#include "engine/core/DateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {
constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerSecond * 86400;

// Days from 0001-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day at the end, where it does not shift
    // the months before it.
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01 shifted to 0001-01-01
}
// The inverse of DaysFromCivil: day 0 gives 1 January of year 1.
void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    days += 306;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The corrections keep a leap day in its own year: for doe = 1460 plain division by 365 gives
    // 4, but (1460 - 1) / 365 gives 3, and doy becomes 365, the last day of that year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
const int64_t kDayZero = DaysFromCivil(1, 1, 1);

struct Clock {
    bool isVirtual = false;
    int64_t virtualTicks = 0;
};
Clock& TheClock() {
    static Clock clock;
    return clock;
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    int64_t days = DaysFromCivil(year, month, day) - kDayZero;
    // Parts beyond their range carry over: hour 24 is midnight of the next day.
    int64_t ticks = days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * TimeSpan::kTicksPerSecond;
    return DateTime(Clamp(ticks), kind);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
    return DateTime(Clamp(kUnixEpochTicks + static_cast<int64_t>(seconds * TimeSpan::kTicksPerSecond)),
                    DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() {
    auto& clock = TheClock();
    if (clock.isVirtual) return DateTime(clock.virtualTicks, DateTimeKind::Utc);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

// Takes universal ticks; the offset follows the zone rules in force at that instant.
TimeSpan DateTime::LocalOffsetAt(int64_t utcTicks) {
    int64_t seconds = (utcTicks - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    // Dates outside what the C library can take use the offset of the nearest date it can.
    constexpr int64_t kMin = 0, kMax = 253402300799LL;
    if (seconds < kMin) seconds = kMin;
    if (seconds > kMax) seconds = kMax;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A failed conversion counts as no offset.
    if (!localtime_r(&t, &local)) return TimeSpan();
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

int64_t DateTime::Instant() const {
    if (kind_ != DateTimeKind::Local) return ticks_;
    // Local to universal: the offset is that of the instant, found by one correction step around changes.
    int64_t guess = ticks_ - LocalOffsetAt(ticks_).Ticks();
    return ticks_ - LocalOffsetAt(guess).Ticks();
}

// An Unspecified value is taken as universal time here, as in ToUniversal and Instant.
DateTime DateTime::ToLocal() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(Clamp(ticks_ + LocalOffsetAt(ticks_).Ticks()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversal() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    if (kind_ == DateTimeKind::Unspecified) return DateTime(ticks_, DateTimeKind::Utc);
    return DateTime(Clamp(Instant()), DateTimeKind::Utc);
}

// Both sides become instants first, so values of different kinds can be subtracted.
TimeSpan DateTime::operator-(const DateTime& other) const { return TimeSpan(Instant() - other.Instant()); }

// Year, Month and Day describe the value in its own kind, without conversion.
int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay + kDayZero, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay + kDayZero, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay + kDayZero, y, m, d);
    return d;
}

double DateTime::UnixSeconds() const {
    return static_cast<double>(Instant() - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
}

std::string DateTime::ToString() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay + kDayZero, y, m, d);
    int64_t inDay = ticks_ % kTicksPerDay;
    int64_t fraction = inDay % TimeSpan::kTicksPerSecond;
    std::string text =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", y, m, d, Hour(), Minute(), Second(), fraction);
    if (kind_ == DateTimeKind::Utc) return text + "Z";
    if (kind_ == DateTimeKind::Local) {
        // Derived from Instant rather than looked up again, so the printed offset agrees with the
        // instant this value stands for.
        int64_t offset = (ticks_ - Instant()) / TimeSpan::kTicksPerSecond / 60;
        char sign = offset < 0 ? '-' : '+';
        // The sign is taken off before splitting: -210 minutes prints as -03:30.
        if (offset < 0) offset = -offset;
        return text + fmt::format("{}{:02}:{:02}", sign, offset / 60, offset % 60);
    }
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
    std::string copy(text);
    // The count of 19 characters demands full-width fields; otherwise only a bare date of exactly
    // 10 characters is accepted, with the time left at midnight.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        consumed != 19) {
        if (std::sscanf(copy.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3 || consumed != 10 ||
            copy.size() != 10) {
            return std::nullopt;
        }
    }
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    std::string_view rest = text.substr(static_cast<size_t>(consumed));
    int64_t fraction = 0;
    if (!rest.empty() && rest[0] == '.') {
        size_t i = 1;
        int64_t scale = 1'000'000;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
            // ".25" adds 2 * 1000000 + 5 * 100000 = 2500000 ticks. After seven digits scale is 0,
            // so further digits are read but add nothing.
            fraction += (rest[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
        // A dot needs at least one digit after it.
        if (i == 1) return std::nullopt;
        rest = rest.substr(i);
    }
    DateTime base = FromParts(y, mo, d, h, mi, s, DateTimeKind::Unspecified) + TimeSpan(fraction);
    if (rest.empty()) return base;
    if (rest == "Z") return DateTime(base.ticks_, DateTimeKind::Utc);
    int oh = 0, om = 0;
    if ((rest[0] == '+' || rest[0] == '-') && rest.size() == 6 &&
        std::sscanf(std::string(rest.substr(1)).c_str(), "%2d:%2d", &oh, &om) == 2) {
        int64_t offset = (oh * 3600LL + om * 60LL) * TimeSpan::kTicksPerSecond * (rest[0] == '-' ? -1 : 1);
        // The offset is subtracted to reach universal time, so 12:00+02:00 is 10:00 there. The
        // result is then Local in this machine's zone; the offset from the text is not kept.
        return DateTime(Clamp(base.ticks_ - offset), DateTimeKind::Utc).ToLocal();
    }
    return std::nullopt;
}

void WallClock::UseSystem() { TheClock().isVirtual = false; }
void WallClock::UseVirtual(DateTime utcStart) {
    TheClock().isVirtual = true;
    TheClock().virtualTicks = utcStart.ToUniversal().Ticks();
}
void WallClock::Advance(TimeSpan span) {
    auto& clock = TheClock();
    // Advancing the system clock first freezes it at the present moment; from then on time moves
    // only through Advance or UseVirtual, until UseSystem.
    if (!clock.isVirtual) UseVirtual(DateTime::UtcNow());
    clock.virtualTicks += span.Ticks();
}
bool WallClock::IsVirtual() { return TheClock().isVirtual; }

}  // namespace engine
