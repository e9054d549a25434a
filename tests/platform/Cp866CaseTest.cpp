// Letter case in code page 866, the same whatever the host's locale.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Cp866Case.h"

namespace nivra {
namespace {

TEST(Cp866CaseTest, UpperCaseDoesNotDependOnTheLocale) {
    const struct {
        uint8_t in, out;
    } cases[] = {
        {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {'~', '~'},
        {0xA0, 0x80}, {0xAF, 0x8F},                                            // а п
        {0xE0, 0x90}, {0xEF, 0x9F},                                            // р я
        {0x80, 0x80}, {0x9F, 0x9F},                                            // capitals stay
        {0xF1, 0xF0}, {0xF3, 0xF2}, {0xF5, 0xF4}, {0xF7, 0xF6},                // ё є ї ў
        {0xF0, 0xF0}, {0xF8, 0xF8}, {0xB0, 0xB0}, {0xC4, 0xC4}, {0xDF, 0xDF},  // shades and box drawing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.in));
        EXPECT_EQ(Cp866Upper(c.in), c.out);
    }
}

}  // namespace
}  // namespace nivra
