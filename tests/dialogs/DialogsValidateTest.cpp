// Closing the open dialog: which names it takes, what it says about the
// others (texts of the message table, in error boxes), and names that
// are UTF-8 on disk. Then the change-directory dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "platform/CodePage866.h"
#include "tui/controls/Button.h"
#include "tui/controls/InputLine.h"
#include "tui/stddlg/DirListBox.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"

namespace nivra::test {
namespace {

// "Список.txt" in UTF-8, as the file system holds it, and in code page
// 866, as the dialog shows it.
const std::string kCyrillicUtf8 = "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA.txt";
const std::string kCyrillicCp866 = "\x91\xAF\xA8\xE1\xAE\xAA.txt";

class ValidateTest : public FileDialogFixture {
protected:
    void SetUp() override {
        FileDialogFixture::SetUp();
        MakeDir("DOCS");
        Write("LIST.TXT", "Board list\n");
        Write("files,2024.txt", "list\n");
        Write("a;b=c+[d].lst", "list\n");
        Write("empty.lst", "");
        Write(kCyrillicUtf8, "list\n");
        Configure("");
    }
    // Runs Valid on the name typed into the line and notes the error box
    // that came up, by its first line of text ("" for none).
    bool Check(TOpenFileDialog& d, DialogHarness& h, const std::string& typed) {
        shown.clear();
        h.Term().SetEmptyQueueHook([&] {
            if (!shown.empty()) return;
            h.Program().Flush();
            for (int y = 0; y < h.Term().Rows(); ++y) {
                const std::string row = h.Term().RowText(y);
                for (const char* title : {"Error", "Warning"}) {
                    if (row.find(title) != std::string::npos) shown = "box";
                }
                if (shown == "box") {
                    for (int k = y + 1; k < h.Term().Rows(); ++k) {
                        std::string text = h.Term().Text(h.Term().Columns() / 2 - 18, k, 36);
                        const std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
                        if (a != std::string::npos) {
                            shown = text.substr(a, b - a + 1);
                            return;
                        }
                    }
                }
            }
        });
        d.fileName->SetText(typed);
        return d.Valid(cmFileOpen);
    }
    std::string shown;
};

TEST_F(ValidateTest, NamesTakenRefusedAndWhatTheBoxesSay) {
    DialogHarness h;
    TOpenFileDialog d(work + "/*", "Open a File", "~N~ame", fdOpenButton, 100);
    struct Case {
        std::string typed;
        bool taken;
        std::string box;  // the box's text, "" for none
        std::string dirAfter, maskAfter;
    };
    const Case cases[] = {
        {"LIST.TXT", true, "", work, "*"},
        // The file system takes any byte but "/" and NUL.
        {"files,2024.txt", true, "", work, "*"},
        {"a;b=c+[d].lst", true, "", work, "*"},
        {"missing.txt", false, "File not found:", work, "*"},
        {"empty.lst", false, "File is empty", work, "*"},
        {"nowhere/list.txt", false, "Invalid filename", work, "*"},
        {"nowhere/*.txt", false, "Invalid directory", work, "*"},
        {"DOCS", false, "", work + "/DOCS", "*"},       // a directory is entered
        {"../*.lst", false, "", work, "*.lst"},         // a mask takes directory and mask
        {work + "/LIST.TXT", true, "", work, "*.lst"},  // a full name is taken as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 40));
        EXPECT_EQ(Check(d, h, c.typed), c.taken);
        EXPECT_EQ(shown.substr(0, c.box.size()), c.box);
        if (c.box.empty()) {
            EXPECT_EQ(shown, "");
        }
        EXPECT_EQ(d.directory, c.dirAfter);
        EXPECT_EQ(d.wildCard, c.maskAfter);
    }
    // A component longer than the file system takes (the line itself holds
    // 255 characters, so only a name handed in can be that long).
    EXPECT_FALSE(d.ValidName(work + "/" + std::string(256, 'n')));
    EXPECT_TRUE(d.ValidName(work + "/" + std::string(255, 'n')));
    EXPECT_FALSE(d.ValidName(work + "/nowhere/LIST.TXT"));
    // Cancel and Clear close without a look at the name.
    d.fileName->SetText("missing.txt");
    EXPECT_TRUE(d.Valid(cmCancel));
    EXPECT_TRUE(d.Valid(cmFileClear));
}

TEST_F(ValidateTest, TextsComeFromTheMessageTable) {
    const std::string file = tmp.File("nivra.msg");
    {
        std::ofstream out(file);
        out << "\n\"Nothing found: %s\"\n\"Bad directory\"\n\"Nothing in it\"\n\"Bad name\"\n";
    }
    LoadMessages(file);
    DialogHarness h;
    TOpenFileDialog d(work + "/*", "Open a File", "~N~ame", fdOpenButton, 100);
    struct Case {
        std::string typed, box;
    };
    const Case cases[] = {
        {"missing.txt", "Nothing found:"},
        {"nowhere/*.txt", "Bad directory"},
        {"empty.lst", "Nothing in it"},
        {"nowhere/list.txt", "Bad name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_FALSE(Check(d, h, c.typed));
        EXPECT_EQ(shown.substr(0, c.box.size()), c.box);
    }
}

TEST_F(ValidateTest, EmptyFileKeepsTheDialogOpenUntilAGoodOne) {
    DialogHarness h;
    TOpenFileDialog d(work + "/*", "Open a File", "~N~ame", fdOpenButton, 100);
    h.Type("empty.lst");
    h.Keys({kbEnter, kbEnter});  // the box, closed by its OK
    h.Key(kbCtrlY);
    h.Type("LIST.TXT");
    h.Key(kbEnter);
    EXPECT_EQ(h.Program().deskTop->ExecView(&d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), work + "/LIST.TXT");
}

TEST_F(ValidateTest, Utf8NameShownInCp866OpenedByItsBytes) {
    DialogHarness h;
    TOpenFileDialog* d = h.Program().deskTop->Insert(
        std::make_unique<TOpenFileDialog>(work + "/*", "Open a File", "~N~ame", fdOpenButton, 100));
    auto& list = dynamic_cast<TDirEntryListBox&>(*d->fileList);
    const std::vector<std::string> texts = Texts(list);
    ASSERT_NE(std::find(texts.begin(), texts.end(), kCyrillicCp866), texts.end())
        << testing::PrintToString(texts);
    list.Select();
    for (int32_t i = 0; i < list.Range; ++i)
        if (list.GetText(i, 255) == kCyrillicCp866) list.FocusItem(i);
    EXPECT_EQ(d->fileName->Text(), kCyrillicCp866);
    EXPECT_TRUE(d->Valid(cmFileOpen));
    EXPECT_EQ(d->GetFileName(), work + "/" + kCyrillicUtf8);
    h.Program().deskTop->Remove(d);
}

// "File not found" names the file as typed, with its letters cp866 lacks,
// in a directory named as the file system has it; cp866 text that reads as
// UTF-8 ("сок") stays what was typed. A deep path shows its end.
TEST_F(ValidateTest, FileNotFoundNamesTheFileInItsOwnLetters) {
    MakeDir("M\u00e5l");
    DialogHarness h;
    TOpenFileDialog d(work + "/*", "Open a File", "~N~ame", fdOpenButton, 100);
    struct Case {
        std::string cells;
        std::vector<std::pair<int, char32_t>> wide;
        std::string shownEnd;  // UTF-8
    };
    const Case cases[] = {
        {"AAO-gone.lst",
         {{0, U'\u00c5'}, {1, U'\u00c4'}, {2, U'\u00d6'}},
         "/work/\u00c5\u00c4\u00d6-gone.lst"},
        {"Mal/none.lst", {{1, U'\u00e5'}}, "/work/M\u00e5l/none.lst"},
        {work + "/Mal/none.lst", {{int(work.size()) + 2, U'\u00e5'}}, "/work/M\u00e5l/none.lst"},
        {"\xE1\xAE\xAA.lst", {}, "/work/\u0441\u043e\u043a.lst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownEnd);
        std::string box;  // the box's rows as shown, blanks left out
        h.Term().SetEmptyQueueHook([&] {
            if (!box.empty()) return;
            h.Program().Flush();
            for (int y = 0; y < h.Term().Rows(); ++y) {
                if (h.Term().RowText(y).find("Error") == std::string::npos) continue;
                for (int k = y + 1; k < y + kMessageBoxHeight - 3; ++k)
                    for (int x = h.Term().Columns() / 2 - 18; x < h.Term().Columns() / 2 + 18; ++x) {
                        const TScreenCell& cell = h.Term().Cell(x, k);
                        if (cell.ch != ' ')
                            AppendUtf8(box, cell.wide != 0 ? cell.wide : Cp866ToUnicode(cell.ch));
                    }
                return;
            }
        });
        d.fileName->SetText(c.cells, c.wide);
        EXPECT_FALSE(d.Valid(cmFileOpen));
        ASSERT_EQ(box.rfind("Filenotfound:", 0), 0u) << box;
        EXPECT_GE(box.size(), c.shownEnd.size());
        EXPECT_EQ(box.substr(box.size() - std::min(box.size(), c.shownEnd.size())), c.shownEnd) << box;
    }
}

class ChangeDirTest : public FileDialogFixture {
protected:
    void SetUp() override {
        FileDialogFixture::SetUp();
        MakeDir("one/two");
        MakeDir("three");
        saved = std::filesystem::current_path();
        std::filesystem::current_path(work);
    }
    void TearDown() override {
        std::filesystem::current_path(saved);
        FileDialogFixture::TearDown();
    }
    std::filesystem::path saved;
};

TEST_F(ChangeDirTest, ChdirRevertOkAndTheInvalidDirectoryText) {
    DialogHarness h;
    TChangeDirDialog d(cdHelpButton, 0);
    EXPECT_EQ(d.title, "Change Directory");
    EXPECT_EQ(d.GetBounds(), TRect(16, 2, 64, 20));
    uint16_t helpCommand = 0;
    d.ForEach([&](TView* v) {
        if (auto* b = dynamic_cast<TButton*>(v); b != nullptr && b->title == "Help") helpCommand = b->command;
    });
    EXPECT_EQ(helpCommand, cmContextHelp);
    EXPECT_EQ(d.dirInput->Text(), work);

    d.dirInput->SetText("one");
    TEvent chdir = TEvent::Command(cmChangeDir);
    d.HandleEvent(chdir);
    EXPECT_EQ(chdir.what, evNothing);
    EXPECT_EQ(d.dirInput->Text(), work + "/one");
    EXPECT_EQ(d.dirList->PathOf(d.dirList->Range - 1), work + "/one/two");
    TEvent revert = TEvent::Command(cmRevert);
    d.HandleEvent(revert);
    EXPECT_EQ(d.dirInput->Text(), work);

    std::string said;
    h.Term().SetEmptyQueueHook([&] {
        h.Program().Flush();
        if (h.Term().Contains("Invalid directory")) said = "Invalid directory";
    });
    d.dirInput->SetText("nowhere");
    EXPECT_FALSE(d.Valid(cmOK));
    EXPECT_EQ(said, "Invalid directory");
    EXPECT_EQ(std::filesystem::current_path().string(), work);

    d.dirInput->SetText("three");
    EXPECT_TRUE(d.Valid(cmOK));
    EXPECT_EQ(std::filesystem::current_path().string(), work + "/three");
}

}  // namespace
}  // namespace nivra::test
