#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "filelist/EntryConditions.h"

namespace nivra {
namespace {

TEST(EntryConditions, SizesAndDatesAsTyped) {
    const struct {
        const char* text;
        std::optional<std::int64_t> size;
    } sizes[] = {
        {"1234", 1234},       {"100K", 102400},      {"10m", 10485760},     {"1.5M", 1572864},
        {"2G", 2147483648},   {"", std::nullopt},    {"K", std::nullopt},   {"1.M", std::nullopt},
        {"-5", std::nullopt}, {"10X", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseSizeCondition(c.text), c.size);
    }
    EXPECT_EQ(ParseDateCondition("2026-12-01"), 20261201);
    EXPECT_EQ(ParseDateCondition("2026-13-01"), std::nullopt);
    EXPECT_EQ(ParseDateCondition("26-12-01"), std::nullopt);
}

// Lists write dates in the DOS directory's order with dashes or slashes,
// in the European order with dots, or as ISO dates.
TEST(EntryConditions, EntryDatesInTheFormsListsUse) {
    const struct {
        const char* field;
        std::optional<int> date;
    } cases[] = {
        {"01-02-98 a description", 19980102}, {"12/31/26", 20261231},        {"31.12.26 описание", 20261231},
        {"  2026-12-01  text", 20261201},     {"01-02-79", 20790102},        {"01-02-80", 19800102},
        {"13-01-98", std::nullopt},  // no 13th month in the DOS order
        {"01-02.98", std::nullopt},           {"description", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ParseEntryDate(c.field), c.date);
    }
}

}  // namespace
}  // namespace nivra
