// Where the catalog lives, and the dates the operator types.

#include <gtest/gtest.h>

#include "catalog/Catalog.h"
#include "config/Config.h"

namespace nivra {
namespace {

TEST(CatalogPath, ConfigurationThenStateDirectoryThenHome) {
    struct Case {
        const char* config;
        const char* stateHome;
        const char* expected;
    };
    // An explicit CATALOG wins over the state directory, quotes keep a path with a space whole,
    // and NO in either letter case gives an empty path.
    const Case cases[] = {
        {"", "/st", "/st/nivra/catalog.db"},
        {"[DIRECTORY]\nCATALOG /srv/fido/seen.db\n", "/st", "/srv/fido/seen.db"},
        {"[DIRECTORY]\nCATALOG \"/srv/my lists/seen.db\"\n", "/st", "/srv/my lists/seen.db"},
        {"[DIRECTORY]\nCATALOG NO\n", "/st", ""},
        {"[DIRECTORY]\nCATALOG no\n", "/st", ""},
    };
    const char* oldState = std::getenv("XDG_STATE_HOME");
    // Copied before the loop because setenv may invalidate what getenv returned; afterwards
    // oldState only tells set from unset.
    const std::string saved = oldState ? oldState : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        LoadConfigText(c.config);
        ::setenv("XDG_STATE_HOME", c.stateHome, 1);
        EXPECT_EQ(CatalogPath(), c.expected);
    }
    if (oldState)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    // The loaded configuration outlives the test, so the last case's CATALOG no is dropped here.
    LoadConfigText("");
    // A relative XDG_STATE_HOME is to be ignored, as the standard says.
    EXPECT_EQ(DefaultCatalogPath("state", "/home/op"), "/home/op/.local/state/nivra/catalog.db");
    EXPECT_EQ(DefaultCatalogPath(nullptr, nullptr), "catalog.db");
}

TEST(CatalogPath, DatesAreDaysOrNothing) {
    const auto jan4 = ParseCatalogDate("2027-01-04");
    ASSERT_TRUE(jan4);
    EXPECT_EQ(FormatCatalogDate(*jan4), "2027-01-04");
    // 86399 is one second short of a day, so this passes only if the parsed value is the day's
    // first second.
    EXPECT_EQ(FormatCatalogDate(*jan4 + 86399), "2027-01-04");
    // Well-formed but impossible days, another order, trailing text and the day before the epoch
    // all give nothing.
    for (const char* bad : {"", "2027-13-01", "2027-02-30", "04.01.2027", "2027-01-04x", "1969-12-31"})
        EXPECT_FALSE(ParseCatalogDate(bad)) << bad;
}

}  // namespace
}  // namespace nivra
