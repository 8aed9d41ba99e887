#pragma once
#include "engine/core/Clock.h"

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

// A wall-clock date and time to the whole second, wide enough for the
// minimum date (1 January of year 1, 00:00:00) that stands for "never".
// It carries no zone: UtcNow and LocalNow say which clock it was read from.
// Kept apart from Clock::TimePoint on purpose: that one counts nanoseconds and
// cannot hold year 1, so convert with FromTimePoint, never by mixing the two.
struct DateTime {
    std::chrono::sys_seconds value{};

    static DateTime MinValue();
    static DateTime FromTimePoint(Clock::TimePoint moment);   // drops the part below a second
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime UtcNow();
    static DateTime LocalNow();

    bool IsMinValue() const { return *this == MinValue(); }
    DateTime Date() const;   // the same day at midnight
    CivilTime ToCivil() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
    friend std::chrono::seconds operator-(DateTime later, DateTime earlier) { return later.value - earlier.value; }
    friend DateTime operator+(DateTime at, std::chrono::seconds offset) { return {at.value + offset}; }
    friend DateTime operator-(DateTime at, std::chrono::seconds offset) { return {at.value - offset}; }
};

// The one text form of stored dates, the same on every device and region:
// "MM/dd/yyyy HH:mm:ss" (24-hour clock, no zone), so a stored date always reads
// back as the same date.
class DateText {
public:
    static constexpr const char* Pattern = "MM/dd/yyyy HH:mm:ss";

    static std::string Format(DateTime moment);
    // Empty for text in any other form or naming a day that does not exist.
    static std::optional<DateTime> TryParse(std::string_view text);
    // Missing, empty or unreadable text reads as the minimum date.
    static DateTime Parse(std::string_view text);
};
