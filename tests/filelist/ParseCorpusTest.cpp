#include <gtest/gtest.h>

#include "ParseCorpusLines.h"
#include "filelist/EntryParser.h"
#include "platform/Profile.h"
#include "support/TestPaths.h"

namespace nivra {
namespace {

using testing_corpus::ReadCorpusLines;

struct Tally {
    int entries = 0;
    long long bytes = 0;
};

Tally CountEntries(const std::vector<std::string>& lines) {
    Tally t;
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        const EntryParse r = ParseEntryLine(line, ParserSwitches{}, IsDosBuild());
        if (r.isEntry) {
            ++t.entries;
            t.bytes += r.size;
        }
    }
    return t;
}

// A plain "NAME SIZE DESCRIPTION (DATE)" list: every file line is an entry
// in both builds and nothing else is.
TEST(ParseCorpusTest, DatastormListInBothBuilds) {
    NIVRA_SKIP_WITHOUT_SHARED();
    const auto lines = ReadCorpusLines("datastorm-bbsfiles.txt");
    ASSERT_FALSE(lines.empty());
    for (const BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(kind == BuildKind::Dos ? "DOS" : "OS/2");
        ScopedBuildProfile profile(kind);
        const Tally t = CountEntries(lines);
        EXPECT_EQ(t.entries, 270);
        EXPECT_EQ(t.bytes, 9974683);
        const EntryParse first = ParseEntryLine(lines[12], ParserSwitches{},
                                                IsDosBuild());  // 2110KY.TXT      7592  ESC & CTRL ...
        ASSERT_TRUE(first.isEntry);
        EXPECT_EQ(first.size, 7592);
        EXPECT_EQ(first.sizeCol, kind == BuildKind::Dos ? 17 : 16);
    }
}

// A files.bbs without sizes has (almost) no entries; a list with the date
// before the size ("9 Jun 88  23552") is read with the day as the size,
// which is what the column rules give.
TEST(ParseCorpusTest, ListsOfOtherShapes) {
    NIVRA_SKIP_WITHOUT_SHARED();
    const auto bbs = ReadCorpusLines("superhackerdocs-files-bbs.txt");
    const auto liberty = ReadCorpusLines("libertybell-handmade.txt");
    ASSERT_FALSE(bbs.empty());
    ASSERT_FALSE(liberty.empty());
    ScopedBuildProfile dos(BuildKind::Dos);
    EXPECT_LT(CountEntries(bbs).entries, 10);
    const EntryParse day = ParseEntryLine("BRAINWSH.ARC  9 Jun 88    23552 Article on brainwashing",
                                          ParserSwitches{}, IsDosBuild());
    ASSERT_TRUE(day.isEntry);
    EXPECT_EQ(day.size, 9);
}

}  // namespace
}  // namespace nivra
