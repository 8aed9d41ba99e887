#pragma once
#include <chrono>
#include <optional>

// Calendar fields of a moment, as read on a wall clock.
struct CivilTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 1;   // 0 Sunday .. 6 Saturday
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// The wall clock. Nothing in the game reads the system clock directly: tests
// fix it (it then moves only with the frames) and set the time zone.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    // The local wall time written as a UTC time point: its calendar fields
    // (ToCivil) are the local date and time.
    static TimePoint LocalNow();
    static std::chrono::minutes UtcOffset();   // local minus UTC, now

    static void SetFixed(TimePoint utcNow);                    // stands still until Advance
    static void Advance(std::chrono::nanoseconds elapsed);     // only moves a fixed clock
    static bool IsFixed();
    static void UseSystem();                                   // back to the system clock
    static void SetUtcOffset(std::optional<std::chrono::minutes> offset);   // nullopt: the system's zone

    static CivilTime ToCivil(TimePoint moment);
    static TimePoint FromCivil(const CivilTime& fields);       // fields read as UTC
};
