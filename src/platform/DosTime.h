#pragma once
// The packed DOS date and time that index headers and directory records
// carry: date in the high 16 bits (day, month, year - 1980), time in the low
// 16 (seconds / 2, minutes, hours).

#include <cstdint>
#include <ctime>

namespace nivra {

// Local time of `t` in the packed form. The year field holds 1980..2107:
// earlier times give 1980-01-01 00:00:00, later ones 2107-12-31 00:00:00,
// rather than a year that wraps into another century.
uint32_t PackDosDateTime(std::time_t t);

}  // namespace nivra
