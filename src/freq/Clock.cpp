/*
 * Reads the system's real-time clock once and breaks it into local date and time.
 */
#include "freq/Clock.h"

#include <ctime>

namespace nivra {

TLocalTime ClockNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    TLocalTime t;
    t.Year = tm.tm_year + 1900;
    t.Month = tm.tm_mon + 1;
    t.Day = tm.tm_mday;
    t.Hour = tm.tm_hour;
    t.Minute = tm.tm_min;
    // A leap second can give 60; it is held at 59.
    t.Second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    t.Hundredths = static_cast<int>(ts.tv_nsec / 10'000'000);
    t.WeekDay = tm.tm_wday;
    return t;
}

}  // namespace nivra
