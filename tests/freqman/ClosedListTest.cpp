// A list window closed while freqs of its lines are pending: its index keeps
// their tag marks, so whatever becomes of those freqs afterwards (written,
// deleted, discarded at quit, failed) must reach that index, or the list
// brings a written freq back as pending the next time it is opened.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filelist/IndexFile.h"
#include "freqman/FreqManager.h"
#include "freqman/FreqOutput.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "viewer/ViewerHarness.h"

namespace nivra::test {
namespace {

const char* const kList =
    "Files of the board\n"
    "FILE.ZIP     100 01-01-98 a\n"
    "FILEX.ARJ    300 01-01-98 c\n";

class ClosedListTest : public ::testing::Test {
protected:
    void SetUp() override { NewRun(); }
    // A fresh manager, as at the start of a run, whose request writer
    // answers through write_ when set, else fails while fail_ is set.
    void NewRun() {
        if (manager_) h_.program->Destroy(manager_);
        TFreqOutput output{nullptr, [this](const TFreq& freq, TCreateRun& run) {
                               if (write_) return write_(freq, run);
                               if (!fail_) return true;
                               run.Error = "Disk full on " + freq.FileName;
                               return false;
                           }};
        manager_ =
            h_.program->Insert(std::make_unique<TFreqManager>(TFreqManager::PlaceFor(80), std::move(output)));
    }
    TFileListViewer* Open() {
        TFileWindow* w = h_.OpenPath(h_.dir.File("LIST.TXT"));
        if (!w) return nullptr;
        h_.Idle();
        return w->Viewer();
    }
    void Close() { TProgram::deskTop->Destroy(h_.FirstWindow()); }

    ScopedBuildProfile build_{BuildKind::Dos};  // keeps its index without CREATEINDEX
    ViewerHarness h_;
    TFreqManager* manager_ = nullptr;
    bool fail_ = false;
    std::function<bool(const TFreq&, TCreateRun&)> write_;
};

TEST_F(ClosedListTest, WhatBecomesOfTheFreqsReachesTheClosedListsIndex) {
    const struct {
        const char* what;
        std::function<void(TFreqManager&)> act;
        bool fail;
        uint8_t flags;     // line 1 when the list is opened in the next run
        int pendingAfter;  // freqs the next run holds after opening the list
    } cases[] = {
        {"created", [](TFreqManager& m) { EXPECT_TRUE(m.CreateFreqs()); }, false, ltFileEntry | lfRequested,
         0},
        {"deleted all", [](TFreqManager& m) { m.DeleteAll(); }, false, ltFileEntry, 0},
        {"one deleted", [](TFreqManager& m) { m.ForgetAndFree(0); }, false, ltFileEntry, 1},
        {"failed", [](TFreqManager& m) { EXPECT_FALSE(m.CreateFreqs()); }, true, ltFileEntry | lfTagged, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h_.dir.Write("LIST.TXT", kList);
        std::remove(IndexNameFor(h_.dir.File("LIST.TXT")).c_str());
        NewRun();
        fail_ = c.fail;
        TFileListViewer* v = Open();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->TagLine(1));
        ASSERT_TRUE(v->TagLine(2));
        Close();
        ASSERT_EQ(manager_->Freqs().Count(), 2);
        c.act(*manager_);

        NewRun();
        v = Open();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->List->IndexReused());
        EXPECT_EQ(v->List->LineTypeFlags(1), c.flags);
        EXPECT_EQ(manager_->Freqs().Count(), c.pendingAfter);
        EXPECT_EQ(v->TaggedCount, c.pendingAfter);
        Close();
    }
}

// A run killed half-way: whatever was written before the kill must not come
// back pending. The index is caught as it is on disk while the second freq
// is being written, and the next run starts from that copy.
TEST_F(ClosedListTest, FreqsWrittenBeforeAKillDoNotComeBackPending) {
    enum class Window { Closed, OpenAgain, OpenSinceAnEarlierRun };
    const struct {
        const char* what;
        Window window;
    } cases[] = {
        {"closed during the run", Window::Closed},
        {"closed, then open again during the run", Window::OpenAgain},
        {"open all the run, its tags from an earlier run", Window::OpenSinceAnEarlierRun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h_.dir.Write("LIST.TXT", kList);
        const std::string index = IndexNameFor(h_.dir.File("LIST.TXT"));
        std::remove(index.c_str());
        NewRun();
        std::string atKill;
        int calls = 0;
        write_ = [&](const TFreq&, TCreateRun&) {
            if (++calls == 2) atKill = h_.dir.Read(BaseName(index));
            return true;
        };
        TFileListViewer* v = Open();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->TagLine(1));
        ASSERT_TRUE(v->TagLine(2));
        Close();
        if (c.window == Window::OpenSinceAnEarlierRun) NewRun();
        if (c.window != Window::Closed) {
            ASSERT_NE(Open(), nullptr);
            ASSERT_EQ(manager_->Freqs().Count(), 2);
        }
        EXPECT_TRUE(manager_->CreateFreqs());
        ASSERT_FALSE(atKill.empty());
        if (c.window != Window::Closed) Close();
        ASSERT_TRUE(h_.dir.Write(BaseName(index), atKill));  // the state on disk at the kill

        NewRun();
        v = Open();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->List->IndexReused());
        EXPECT_EQ(v->List->LineTypeFlags(1), ltFileEntry | lfRequested);
        EXPECT_EQ(v->List->LineTypeFlags(2), ltFileEntry | lfTagged);  // the one in flight comes back
        EXPECT_EQ(manager_->Freqs().Count(), 1);
        Close();
    }
}

// A list with descriptions that go on below their entries.
const char* const kDescribedList =
    "Files of the board\n"
    "FILE.ZIP     100 01-01-98 first\n"
    "                          and more\n"
    "FILEX.ARJ    300 01-01-98 second\n"
    "OTHER.RAR    500 01-01-98 third\n";

std::string Written(const TFreq& f) {
    std::string out = f.FileName + " to " + FormatAddress(f.To) + ":";
    for (const std::string& d : f.Desc) out += " [" + d + "]";
    return out;
}

TEST_F(ClosedListTest, FreqsOfAClosedListAreWrittenWithTheirTextAndEdits) {
    h_.dir.Write("LIST.TXT", kDescribedList);
    std::vector<std::string> written;
    write_ = [&](const TFreq& freq, TCreateRun&) {
        written.push_back(Written(freq));
        return true;
    };
    TFileListViewer* v = Open();
    ASSERT_NE(v, nullptr);
    v->Settings.To = FtnAddress{2, 5020, 77, 0, ""};
    ASSERT_EQ(v->SelectByMask("*", true), 3);
    // Edited while its list is open, as the Edit freq dialog does.
    manager_->Freqs().At(1)->FileName = "EDITED.ARJ";
    manager_->Freqs().Reindex();
    Close();
    ASSERT_EQ(manager_->Freqs().Count(), 3);
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_EQ(written, (std::vector<std::string>{
                           "FILE.ZIP to 2:5020/77: [first] [and more]",
                           "EDITED.ARJ to 2:5020/77: [second]",
                           "OTHER.RAR to 2:5020/77: [third]",
                       }));
}

TEST_F(ClosedListTest, TagsBroughtBackByAReopenedListUntagByMask) {
    h_.dir.Write("LIST.TXT", kDescribedList);
    TFileListViewer* v = Open();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->SelectByMask("*", true), 3);
    Close();
    // The same run: the reopened list finds its marks, and the freqs it
    // puts back are those still pending, not new ones.
    v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->TaggedCount, 3);
    ASSERT_EQ(manager_->Freqs().Count(), 3);
    EXPECT_EQ(v->SelectByMask("FILE*", false), 2);
    EXPECT_EQ(v->TaggedCount, 1);
    ASSERT_EQ(manager_->Freqs().Count(), 1);
    EXPECT_EQ(manager_->Freqs().At(0)->FileName, "OTHER.RAR");
    EXPECT_EQ(v->List->LineTypeFlags(4), ltFileEntry | lfTagged);
    EXPECT_EQ(v->List->LineTypeFlags(1), ltFileEntry);
    Close();
}

TEST_F(ClosedListTest, DeleteAllForgetsTheTagsOfAnOpenList) {
    h_.dir.Write("LIST.TXT", kDescribedList);
    TFileListViewer* v = Open();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->SelectByMask("*", true), 3);
    manager_->DeleteAll();
    EXPECT_EQ(manager_->Freqs().Count(), 0);
    EXPECT_EQ(v->TaggedCount, 0);
    EXPECT_EQ(v->TaggedBytes, 0);
    for (int32_t line : {1, 3, 4}) EXPECT_EQ(v->List->LineTypeFlags(line), ltFileEntry) << line;
    // Tagged again afterwards as if never tagged.
    EXPECT_EQ(v->SelectByMask("*", true), 3);
    Close();
}

}  // namespace
}  // namespace nivra::test
