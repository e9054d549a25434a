#include <gtest/gtest.h>

#include <ctime>

#include "platform/DosTime.h"

namespace nivra {
namespace {

std::time_t LocalTime(int year, int month, int day, int hour, int min, int sec) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

constexpr uint32_t Packed(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t min,
                          uint32_t sec) {
    return ((year - 1980) << 9 | month << 5 | day) << 16 | (hour << 11 | min << 5 | sec / 2);
}

// The year field has seven bits: the ends of its range hold, and times
// outside it clamp to them instead of wrapping into another century.
TEST(DosTime, PacksLocalTimeAndClampsToTheRepresentableYears) {
    const struct {
        std::time_t t;
        uint32_t packed;
    } cases[] = {
        {LocalTime(1980, 1, 1, 0, 0, 0), Packed(1980, 1, 1, 0, 0, 0)},
        {LocalTime(1998, 1, 2, 3, 4, 7), Packed(1998, 1, 2, 3, 4, 6)},
        {LocalTime(2107, 12, 31, 23, 59, 59), Packed(2107, 12, 31, 23, 59, 58)},
        {LocalTime(1979, 12, 31, 23, 59, 59), Packed(1980, 1, 1, 0, 0, 0)},
        {LocalTime(2108, 1, 1, 0, 0, 0), Packed(2107, 12, 31, 0, 0, 0)},
        {LocalTime(2200, 6, 15, 12, 0, 0), Packed(2107, 12, 31, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<long long>(c.t));
        EXPECT_EQ(PackDosDateTime(c.t), c.packed);
    }
}

}  // namespace
}  // namespace nivra
