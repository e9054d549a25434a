// Where the catalog lives, and the dates the operator types.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalog/Catalog.h"
#include "config/Config.h"

namespace nivra {
namespace {

// Loads configuration texts and sets environment variables, then checks the path CatalogPath gives
// for them; a second test parses and formats dates. The configuration and the environment belong
// to the whole process, so the first test saves both variables before its cases and puts them back
// after.
TEST(CatalogPath, ConfigurationThenStateDirectoryThenHome) {
    struct Case {
        const char* config;
        const char* env;  // NIVRA_CATALOG; null: unset
        const char* expected;
    };
    // The third row has NO in the variable and still expects the configured path, so the
    // configuration wins; its quotes let the path hold a space.
    const Case cases[] = {
        {"", nullptr, "/st/nivra/catalog.db"},
        {"[DIRECTORY]\nCATALOG /srv/fido/seen.db\n", nullptr, "/srv/fido/seen.db"},
        {"[DIRECTORY]\nCATALOG \"/srv/my lists/seen.db\"\n", "NO", "/srv/my lists/seen.db"},
        {"[DIRECTORY]\nCATALOG NO\n", "/x/seen.db", ""},
        {"[DIRECTORY]\nCATALOG no\n", nullptr, ""},
        {"", "NO", ""},
        {"", "/x/seen.db", "/x/seen.db"},
        {"", "", "/st/nivra/catalog.db"},
    };
    // The value is copied into a string, since a later setenv may make the pointer from getenv
    // invalid.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto oldState = keep("XDG_STATE_HOME"), oldCatalog = keep("NIVRA_CATALOG");
    ::setenv("XDG_STATE_HOME", "/st", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " / " + (c.env ? c.env : "unset"));
        LoadConfigText(c.config);
        restore("NIVRA_CATALOG", c.env ? std::optional<std::string>(c.env) : std::nullopt);
        EXPECT_EQ(CatalogPath(), c.expected);
    }
    restore("XDG_STATE_HOME", oldState);
    restore("NIVRA_CATALOG", oldCatalog);
    LoadConfigText("");
    // A relative XDG_STATE_HOME is to be ignored, as the standard says.
    EXPECT_EQ(DefaultCatalogPath("state", "/home/op"), "/home/op/.local/state/nivra/catalog.db");
    EXPECT_EQ(DefaultCatalogPath(nullptr, nullptr), "catalog.db");
}

TEST(CatalogPath, DatesAreDaysOrNothing) {
    const auto jan4 = ParseCatalogDate("2027-01-04");
    ASSERT_TRUE(jan4);
    EXPECT_EQ(FormatCatalogDate(*jan4), "2027-01-04");
    // 86399 is the last second of a day (24 * 3600 - 1), so the time of day must not move the
    // date.
    EXPECT_EQ(FormatCatalogDate(*jan4 + 86399), "2027-01-04");
    // 2027-02-30 has a possible month and day number but is no real day, and 1969-12-31 lies
    // before the epoch.
    for (const char* bad : {"", "2027-13-01", "2027-02-30", "04.01.2027", "2027-01-04x", "1969-12-31"})
        EXPECT_FALSE(ParseCatalogDate(bad)) << bad;
}

}  // namespace
}  // namespace nivra
