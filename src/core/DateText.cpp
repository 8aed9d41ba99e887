/*
 * Converts moments in whole seconds to and from civil fields and the fixed text MM/dd/yyyy
 * HH:mm:ss. Format and TryParse are each other's reverse; TryParse checks the shape, the digits,
 * the ranges and the calendar before it builds a moment, and Parse turns a failure into the
 * minimum date. The text names no time zone, so whoever reads it must know whether UTC or local
 * time was written.
 */
#include "src/core/DateText.h"

#include <cstdio>

namespace {
using namespace std::chrono;

// Accepts digits only, no sign or space; on failure value may already be changed.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}
}  // namespace

DateTime DateTime::MinValue() { return {sys_days{year{1} / January / 1}}; }

DateTime DateTime::FromTimePoint(Clock::TimePoint moment) { return {floor<seconds>(moment)}; }

// Nothing is checked here: 30 February runs on into March, and hour 24 into the next day.
DateTime DateTime::FromCivil(int yearNumber, int monthNumber, int dayNumber, int hour, int minute, int second)
{
    const year_month_day date{year{yearNumber}, month{static_cast<unsigned>(monthNumber)},
                              day{static_cast<unsigned>(dayNumber)}};
    return {sys_days{date} + hours{hour} + minutes{minute} + seconds{second}};
}

DateTime DateTime::UtcNow() { return FromTimePoint(Clock::UtcNow()); }

DateTime DateTime::LocalNow() { return FromTimePoint(Clock::LocalNow()); }

DateTime DateTime::Date() const { return {floor<days>(value)}; }

CivilTime DateTime::ToCivil() const
{
    // floor rounds towards the past, so moments before 1970 also get their own day and a time of
    // day from 0 to 86399 seconds.
    const sys_days day = floor<days>(value);
    const year_month_day date{day};
    const auto sinceMidnight = (value - day).count();
    CivilTime fields;
    fields.year = static_cast<int>(date.year());
    fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.hour = static_cast<int>(sinceMidnight / 3600);
    // For 3725 seconds the hour is 1, the minute 62 % 60 = 2 and the second 5.
    fields.minute = static_cast<int>(sinceMidnight / 60 % 60);
    fields.second = static_cast<int>(sinceMidnight % 60);
    fields.dayOfWeek = static_cast<int>(weekday{day}.c_encoding());
    return fields;
}

std::string DateText::Format(DateTime moment)
{
    const CivilTime civil = moment.ToCivil();
    char text[32];
    // The zero padding gives years 1 to 9999 the 19 characters TryParse insists on.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", civil.month, civil.day, civil.year, civil.hour,
                  civil.minute, civil.second);
    return text;
}

std::optional<DateTime> DateText::TryParse(std::string_view text)
{
    // MM/dd/yyyy HH:mm:ss, exactly 19 characters.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int monthNumber = 0, dayNumber = 0, yearNumber = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 2, monthNumber) || !ReadDigits(text, 3, 2, dayNumber) ||
        !ReadDigits(text, 6, 4, yearNumber) || !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second))
        return std::nullopt;
    if (yearNumber < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const year_month_day date{year{yearNumber}, month{static_cast<unsigned>(monthNumber)},
                              day{static_cast<unsigned>(dayNumber)}};
    // Refuses month 0 or 13 and days the month lacks: 02/29/2023 fails, 02/29/2024 passes.
    if (!date.ok()) return std::nullopt;
    return DateTime{sys_days{date} + hours{hour} + minutes{minute} + seconds{second}};
}

// Unreadable text and a stored minimum date look alike here; TryParse tells them apart.
DateTime DateText::Parse(std::string_view text) { return TryParse(text).value_or(DateTime::MinValue()); }
