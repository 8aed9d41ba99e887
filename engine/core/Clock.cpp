/*
 * Answers the time from the system clock, or from s_fixedNow when it is set, and the UTC offset
 * from the system's zone or s_offset. The two overrides are independent: UseSystem leaves a set
 * offset in place. Local time is a UTC point shifted by the offset, so the calendar conversions
 * need no zone.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace {
std::optional<Clock::TimePoint> s_fixedNow;
std::optional<std::chrono::minutes> s_offset;
}  // namespace

Clock::TimePoint Clock::UtcNow()
{
    return s_fixedNow ? *s_fixedNow : std::chrono::system_clock::now();
}

std::chrono::minutes Clock::UtcOffset()
{
    if (s_offset) return *s_offset;
    // The offset is asked for the moment UtcNow gives, so a fixed clock gets the summer or winter
    // time of its own date.
    const std::time_t now = std::chrono::system_clock::to_time_t(UtcNow());
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

Clock::TimePoint Clock::LocalNow() { return UtcNow() + UtcOffset(); }

void Clock::SetFixed(TimePoint utcNow) { s_fixedNow = utcNow; }

void Clock::Advance(std::chrono::nanoseconds elapsed)
{
    if (s_fixedNow) *s_fixedNow += std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

bool Clock::IsFixed() { return s_fixedNow.has_value(); }

void Clock::UseSystem() { s_fixedNow.reset(); }

void Clock::SetUtcOffset(std::optional<std::chrono::minutes> offset) { s_offset = offset; }

CivilTime Clock::ToCivil(TimePoint moment)
{
    using namespace std::chrono;
    // floor rounds down before 1970 too: 1 ms before the epoch is 23:59:59.999 on 31 December
    // 1969, not a negative time of day.
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const auto sinceMidnight = moment - day;
    const auto ms = duration_cast<milliseconds>(sinceMidnight).count();
    CivilTime fields;
    fields.year = static_cast<int>(date.year());
    fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.hour = static_cast<int>(ms / 3'600'000);
    fields.minute = static_cast<int>(ms / 60'000 % 60);
    fields.second = static_cast<int>(ms / 1000 % 60);
    fields.millisecond = static_cast<int>(ms % 1000);
    fields.dayOfWeek = static_cast<int>(weekday{day}.c_encoding());
    return fields;
}

Clock::TimePoint Clock::FromCivil(const CivilTime& fields)
{
    using namespace std::chrono;
    const year_month_day date{year{fields.year}, month{static_cast<unsigned>(fields.month)},
                              day{static_cast<unsigned>(fields.day)}};
    // dayOfWeek is not read, and times past a day's end carry over: hour 24 is midnight of the
    // next day.
    return sys_days{date} + hours{fields.hour} + minutes{fields.minute} + seconds{fields.second} +
           milliseconds{fields.millisecond};
}
