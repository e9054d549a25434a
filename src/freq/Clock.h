#pragma once
// The wall clock of the request writers: message dates, MSGID serials and
// log pictures all read it here, so tests can fix it.

#include <functional>

namespace nivra {

// Local date and time, broken down the way the writers print it.
struct TLocalTime {
    int Year = 1980;     // four digits
    int Month = 1;       // 1..12
    int Day = 1;         // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Hundredths = 0;  // 0..99
    int WeekDay = 0;     // 0 for Sunday
};

TLocalTime ClockNow();

// Replaces the clock (tests); an empty function restores the real one.
using TClockSource = std::function<TLocalTime()>;
void SetClockSource(TClockSource source);

}  // namespace nivra
