#pragma once
// The wall clock of the request writers: message dates, MSGID serials and
// log pictures. A run's writers read it through their TWriterEnv, which a
// test gives a fixed clock instead.

#include <functional>

namespace nivra {

// Local date and time, broken down the way the writers print it.
struct TLocalTime {
    int Year = 1980;  // four digits
    int Month = 1;    // 1..12
    int Day = 1;      // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Hundredths = 0;  // 0..99
    int WeekDay = 0;     // 0 for Sunday
};

TLocalTime ClockNow();

using TClockSource = std::function<TLocalTime()>;

}  // namespace nivra
