/*
 * Checks how the detector finds area headers in a list held in memory. RunPass feeds it line by
 * line, skips the lines of each header found, and records both the areas and the lines fetched in
 * advance. The tests use these two records to pin down template choice, the limits on lines and
 * templates, and what the capture buffer carries from one attempt to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/FileArea.h"
#include "ftn/FtnAddress.h"

namespace nivra {
namespace {

// The line under test is handed to Detect directly, so fetched holds just the further lines
// requested through the callback.
struct PassResult {
    std::vector<TAreaRec> areas;
    std::vector<int> fetched;  // lines the detector looked ahead at
};

// Drives the detector the way the indexing pass does: after a header the
// pass goes on with the line after it.
PassResult RunPass(const std::vector<std::string>& lines, const TAreaTemplates* templates) {
    PassResult r;
    const auto count = static_cast<std::int32_t>(lines.size());
    // The callback checks its index, as a request at or past count would read beyond the vector.
    TAreaDetector detector(templates, count, [&](std::int32_t n) {
        r.fetched.push_back(n);
        EXPECT_LT(n, count);
        return std::string_view(lines[static_cast<std::size_t>(n)]);
    });
    for (std::int32_t n = 0; n < count;) {
        TAreaRec area;
        const int k = detector.Detect(n, lines[static_cast<std::size_t>(n)], area);
        if (k > 0) {
            r.areas.push_back(area);
            // k is the number of lines in the header, so the search resumes at the first line
            // below it.
            n += k;
        } else {
            ++n;
        }
    }
    return r;
}

// Order matters: the frame is template 1 and the tag line template 2. The name field is 11 columns
// wide, two for ~A and one for each of the ten # signs.
const char kFramed[] =
    "[TEMPLATE frame]\n==========\n~A##########~i\n==========\n[END]\n"
    "[TEMPLATE tagged]\nArea: ~A~i\n[END]\n";

TEST(AreaDetectorTest, HeaderAtLineZeroThenOnlyTheChosenTemplate) {
    const TAreaTemplates table = ParseTemplates(kFramed);
    const std::vector<std::string> lines = {
        "==========",
        " Utilities",
        "==========",
        "UTIL.ZIP 1234 01-01-98 Tools",
        "==========",
        "Games and more stuff",
        "==========",
        "Area: not tried, the frame was chosen",
        "GAME.ZIP 10 01-01-98 Game",
    };
    const PassResult r = RunPass(lines, &table);
    ASSERT_EQ(r.areas.size(), 2u);
    EXPECT_EQ(r.areas[0].FirstLine, 0);
    EXPECT_EQ(r.areas[0].Name, "Utilities");
    EXPECT_EQ(r.areas[0].Template, 1);
    EXPECT_EQ(r.areas[1].FirstLine, 4);
    // "Games and more stuff" is cut to the field's 11 columns, and ~i passes over the remainder.
    EXPECT_EQ(r.areas[1].Name, "Games and m");
    EXPECT_EQ(r.areas[1].Address.Zone, 0);
    // Lines ahead are fetched only while the lines before them matched.
    EXPECT_EQ(r.fetched, (std::vector<int>{1, 2, 5, 6}));
}

TEST(AreaDetectorTest, NextTemplateStartsAgainAtTheSameLine) {
    const TAreaTemplates table = ParseTemplates(
        "[TEMPLATE dashes]\n==========\n~A~i\n----------\n[END]\n"
        "[TEMPLATE equals]\n==========\n~A~i\n==========\n[END]\n");
    const PassResult r = RunPass({"intro", "==========", "Fidonet", "==========", "x"}, &table);
    ASSERT_EQ(r.areas.size(), 1u);
    EXPECT_EQ(r.areas[0].FirstLine, 1);
    EXPECT_EQ(r.areas[0].Template, 2);
    EXPECT_EQ(r.areas[0].Name, "Fidonet");
}

TEST(AreaDetectorTest, TemplatesAreTriedOnlyInTheFirst300Lines) {
    const TAreaTemplates table = ParseTemplates(kFramed);
    // The filler puts the header at index 299, the last one tried, or at 300, the first one
    // ignored.
    for (const int first : {299, 300}) {
        SCOPED_TRACE(first);
        std::vector<std::string> lines(static_cast<std::size_t>(first), "filler");
        lines.insert(lines.end(), {"Area: Late", "x"});
        const PassResult r = RunPass(lines, &table);
        EXPECT_EQ(r.areas.size(), first < 300 ? 1u : 0u);
    }
}

TEST(AreaDetectorTest, AddressesAreCapturedPerArea) {
    const TAreaTemplates table = ParseTemplates("[TEMPLATE two]\nArea ~A~i\nNode ~q\n[END]\n");
    // "Node none" still satisfies ~q, so the second header matches although it holds no address.
    const PassResult r =
        RunPass({"Area FIDO ", "Node 2:5020/52", "f", "Area LOCAL", "Node none", "g"}, &table);
    ASSERT_EQ(r.areas.size(), 2u);
    EXPECT_EQ(r.areas[0].Name, "FIDO");
    EXPECT_EQ(FormatAddress(r.areas[0].Address), "2:5020/52");
    // The buffer is cleared after an area: no address is inherited.
    EXPECT_EQ(r.areas[1].Name, "LOCAL");
    EXPECT_EQ(FormatAddress(r.areas[1].Address), "0:0/0");
}

TEST(AreaDetectorTest, ZonesAbove32767AreAddresses) {
    // A zone of 32768..65535 has its sign bit set in the 16-bit record; it
    // is still a zone, and the list carries area addresses.
    const TAreaTemplates table = ParseTemplates("[TEMPLATE two]\nArea ~A~i\nNode ~q\n[END]\n");
    const PassResult r = RunPass({"Area FIDO ", "Node 40000:5020/52", "f"}, &table);
    ASSERT_EQ(r.areas.size(), 1u);
    EXPECT_EQ(FormatAddress(r.areas[0].Address), "40000:5020/52");
    TAreaCollection areas;
    areas.Insert(r.areas[0]);
    // As a signed 16-bit number 40000 is -25536, so a check for zones greater than zero would miss
    // this area.
    EXPECT_TRUE(areas.AnyWithAddress());
}

TEST(AreaDetectorTest, TemplateWithoutNameFieldTakesTheLastCapturedName) {
    const TAreaTemplates table = ParseTemplates(
        "[TEMPLATE named]\nArea ~A~i\n---\n[END]\n"
        "[TEMPLATE plain]\nArea ~C\n[END]\n");
    // The first template captures "Foo" and then fails, since "xxx" is not "---". The second has
    // no name field and leaves the buffer alone, so "Foo" survives the failed attempt.
    const PassResult r = RunPass({"Area Foo", "xxx"}, &table);
    ASSERT_EQ(r.areas.size(), 1u);
    EXPECT_EQ(r.areas[0].Template, 2);
    EXPECT_EQ(r.areas[0].Name, "Foo");
}

TEST(AreaDetectorTest, HeaderCutByTheEndOfTheListDoesNotMatch) {
    const TAreaTemplates table = ParseTemplates(kFramed);
    const PassResult r = RunPass({"x", "==========", "Last"}, &table);
    EXPECT_TRUE(r.areas.empty());
    EXPECT_TRUE(r.fetched.empty());
}

TEST(AreaDetectorTest, NoTableNoAreas) {
    EXPECT_TRUE(RunPass({"Area: x", "=========="}, nullptr).areas.empty());
}

TEST(AreaDetectorTest, OnlyTheFirst200TemplatesTakePart) {
    std::string text;
    for (int t = 1; t <= 300; ++t) {
        // Each pattern contains its own number, so a test line can fit one template only.
        text += "[TEMPLATE t" + std::to_string(t) + "]\nArea " + std::to_string(t) + " ~A~i\n[END]\n";
    }
    const TAreaTemplates table = ParseTemplates(text);
    ASSERT_EQ(table.Count(), TAreaTemplates::kMaxTemplates);
    EXPECT_TRUE(RunPass({"Area 250 late"}, &table).areas.empty());
    const PassResult r = RunPass({"Area 200 last one"}, &table);
    ASSERT_EQ(r.areas.size(), 1u);
    EXPECT_EQ(r.areas[0].Template, 200);
    EXPECT_EQ(r.areas[0].Name, "last one");
}

}  // namespace
}  // namespace nivra
