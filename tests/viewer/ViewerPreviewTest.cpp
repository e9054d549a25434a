// A large list shown from its preview while the whole list loads, reached
// from outside its window: the results of "Search all lists" open and tag
// hits on lines past the preview.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TagFakeManager.h"
#include "ViewerHarness.h"
#include "filelist/SearchAll.h"
#include "viewer/SearchAllWindow.h"

namespace nivra::test {
namespace {

class PreviewFromOutside : public TaggingFixture {
protected:
    PreviewEveryList previewAlways;

    void SetUp() override {
        TaggingFixture::SetUp();
        std::string list = "Files of a large board\n";
        for (int i = 1; i < kLines; ++i) list += "F" + std::to_string(i) + ".ZIP 10 01-01-98 x\n";
        h.dir.Write("big.lst", list);
        results = static_cast<TSearchResultsWindow*>(
            h.program->InsertWindow(std::make_unique<TSearchResultsWindow>(TProgram::deskTop->GetExtent())));
        ASSERT_NE(results, nullptr);
        TSearchAllHit hit;
        hit.list = 0;
        hit.line = kHitLine;
        hit.column = 1;
        hit.text = "F" + std::to_string(kHitLine) + ".ZIP 10 01-01-98 x";
        results->Viewer()->AddHits({hit}, {{h.dir.File("big.lst"), 0, {}, {}}});
    }

    static constexpr int kLines = 20000;
    static constexpr int32_t kHitLine = 15000;  // far past the preview's lines
    TSearchResultsWindow* results = nullptr;
};

TEST_F(PreviewFromOutside, OpeningAHitPastThePreviewShowsItsLine) {
    ASSERT_TRUE(results->Viewer()->OpenHit(0));
    TFileWindow* w = FindListWindow(h.dir.File("big.lst"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Viewer()->ListLoading());
    EXPECT_EQ(w->Viewer()->Focused, kHitLine);
}

TEST_F(PreviewFromOutside, TaggingAHitPastThePreviewTagsItsLine) {
    ASSERT_TRUE(results->Viewer()->TagHit(0));
    TFileWindow* w = FindListWindow(h.dir.File("big.lst"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(TaggedNames(*w->Viewer()), Set({"F15000.ZIP"}));
}

}  // namespace
}  // namespace nivra::test
