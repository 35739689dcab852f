#pragma once
// A date-time: an instant counted in 100 ns ticks from 0001-01-01T00:00:00 UTC, tagged as universal, local or
// unspecified. Local times are the same count shifted by the time zone's offset at that date (from TZ). The text
// form is locale-free ISO 8601: "2027-03-01T10:00:00.0000000Z" for universal times, with the offset for local ones.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<int64_t>(s * kTicksPerSecond)); }
    static constexpr TimeSpan FromMinutes(double m) { return FromSeconds(m * 60); }
    static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600); }
    static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400); }
    constexpr int64_t Ticks() const { return ticks_; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    constexpr double TotalMinutes() const { return TotalSeconds() / 60; }
    constexpr double TotalHours() const { return TotalSeconds() / 3600; }
    constexpr double TotalDays() const { return TotalSeconds() / 86400; }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;
    static constexpr int64_t kMaxTicks = 3155378975999999999;

    constexpr DateTime() = default;
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Utc);
    static DateTime FromUnixSeconds(double seconds);

    // The engine's wall clock: the system's, or the one tests and the playtest harness set.
    static DateTime UtcNow();
    static DateTime Now() { return UtcNow().ToLocal(); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    bool IsMin() const { return ticks_ == 0; }

    DateTime ToLocal() const;
    DateTime ToUniversal() const;
    // The local midnight that starts this time's date, by that date's offset.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % (TimeSpan::kTicksPerSecond * 86400), kind_); }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / (TimeSpan::kTicksPerSecond * 3600) % 24); }
    int Minute() const { return static_cast<int>(ticks_ / (TimeSpan::kTicksPerSecond * 60) % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int DayOfWeek() const { return static_cast<int>((ticks_ / (TimeSpan::kTicksPerSecond * 86400) + 1) % 7); }
    double UnixSeconds() const;

    DateTime operator+(TimeSpan span) const { return DateTime(Clamp(ticks_ + span.Ticks()), kind_); }
    DateTime operator-(TimeSpan span) const { return DateTime(Clamp(ticks_ - span.Ticks()), kind_); }
    // The difference between two times, each taken as the instant it names.
    TimeSpan operator-(const DateTime& other) const;
    DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
    DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }

    // Compares instants: a local and a universal time of the same moment are equal.
    bool operator==(const DateTime& other) const { return Instant() == other.Instant(); }
    auto operator<=>(const DateTime& other) const { return Instant() <=> other.Instant(); }

    std::string ToString() const;
    // Reads the text form (with "Z", an offset, or neither for unspecified); nullopt when it is not one.
    static std::optional<DateTime> Parse(std::string_view text);

    // The offset of local time from UTC at this instant, as TZ says.
    static TimeSpan LocalOffsetAt(int64_t utcTicks);

private:
    static int64_t Clamp(int64_t t) { return t < 0 ? 0 : t > kMaxTicks ? kMaxTicks : t; }
    int64_t Instant() const;
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The wall clock behind DateTime::UtcNow. Tests and the playtest harness replace the system clock with a virtual
// one that moves only when told.
class WallClock {
public:
    static void UseSystem();
    static void UseVirtual(DateTime utcStart);
    static void Advance(TimeSpan span);
    static bool IsVirtual();
};

}  // namespace engine
