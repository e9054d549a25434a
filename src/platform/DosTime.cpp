/*
 * Clamps a local time to the years the packed form can hold, then packs it.
 */
#include "platform/DosTime.h"

namespace nivra {

uint32_t PackDosDateTime(std::time_t t) {
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) return (1u << 5 | 1u) << 16;
    // The year has seven bits, so 127 is its largest value; an unclamped 128 would overflow the
    // 16-bit date.
    if (tm.tm_year > 80 + 127) {
        tm = std::tm{};
        tm.tm_year = 80 + 127;
        tm.tm_mon = 11;
        tm.tm_mday = 31;
    }
    const auto date = static_cast<uint32_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    const auto time = static_cast<uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    return date << 16 | time;
}

}  // namespace nivra
