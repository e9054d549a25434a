/*
 * Runs area templates over real file lists from the shared corpus and checks how many headers are
 * found, and the line and name of the first and last. Each test reads a list, parses one template
 * and passes both to Detect, which walks the list as an indexing pass would. The counts guard
 * against missed and false headers in between.
 */
#include <gtest/gtest.h>

#include "ParseCorpusLines.h"
#include "filelist/FileArea.h"
#include "support/TestPaths.h"

namespace nivra {
namespace {

using testing_corpus::ReadCorpusLines;

std::vector<TAreaRec> Detect(const std::vector<std::string>& lines, const TAreaTemplates& table) {
    std::vector<TAreaRec> areas;
    const auto count = static_cast<std::int32_t>(lines.size());
    TAreaDetector detector(
        &table, count, [&](std::int32_t n) { return std::string_view(lines[static_cast<std::size_t>(n)]); });
    for (std::int32_t n = 0; n < count;) {
        TAreaRec area;
        const int k = detector.Detect(n, lines[static_cast<std::size_t>(n)], area);
        // The insert count is 1 for a match and 0 otherwise, so an unmatched area is dropped. A
        // match of k lines moves the walk past the whole header; without one it moves a single
        // line, or the loop would never end.
        areas.insert(areas.end(), k > 0 ? 1 : 0, area);
        n += k > 0 ? k : 1;
    }
    return areas;
}

TEST(AreaCorpusTest, CentredTitleUnderlinedWithAsterisks) {
    NIVRA_SKIP_WITHOUT_SHARED();
    const auto lines = ReadCorpusLines("datastorm-bbsfiles.txt");
    ASSERT_FALSE(lines.empty());
    const TAreaTemplates table = ParseTemplates("[TEMPLATE stars]\n~s~A~i\n~s*****~i\n[END]\n");
    const auto areas = Detect(lines, table);
    ASSERT_EQ(areas.size(), 13u);
    // FirstLine is a zero-based index into the list, so 9 is the tenth line.
    EXPECT_EQ(areas.front().FirstLine, 9);
    EXPECT_EQ(areas.front().Name, "PROCOMM PLUS 2.01");
    EXPECT_EQ(areas.back().FirstLine, 319);
    EXPECT_EQ(areas.back().Name, "Miscellaneous File Downloads");
}

// Box-drawing frame in code page 437: "│ # :   1 │ Area : Textfiler   ...". The
// number field uses its whole width, so the blank after it is passed over;
// "#" stands for a digit, so the literal one is matched by "@".
TEST(AreaCorpusTest, NumberedAreasInsideAFrame) {
    NIVRA_SKIP_WITHOUT_SHARED();
    const auto lines = ReadCorpusLines("nevernever-febbs-2-200-509.txt");
    ASSERT_FALSE(lines.empty());
    const TAreaTemplates table = ParseTemplates("[TEMPLATE frame]\n@ @ : ~d:3@ Area : ~A:36~C\n[END]\n");
    const auto areas = Detect(lines, table);
    ASSERT_EQ(areas.size(), 27u);
    EXPECT_EQ(areas.front().FirstLine, 38);
    EXPECT_EQ(areas.front().Name, "Textfiler");
    EXPECT_EQ(areas.back().FirstLine, 2254);
    EXPECT_EQ(areas.back().Name, "Matematik");
}

}  // namespace
}  // namespace nivra
