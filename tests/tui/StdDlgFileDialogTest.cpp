// The standard file-open and change-directory dialogs over a temporary
// directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "platform/DosTime.h"
#include "platform/FileNameText.h"
#include "support/GoldenScreen.h"
#include "support/TempDir.h"
#include "tui/controls/Button.h"
#include "tui/controls/HistoryList.h"
#include "tui/stddlg/ChDirDialog.h"
#include "tui/stddlg/DirListBox.h"
#include "tui/stddlg/FileDialog.h"
#include "tui/stddlg/FileInfoPane.h"
#include "tui/stddlg/FileInputLine.h"
#include "tui/stddlg/FileList.h"
#include "tui/stddlg/FileNames.h"
#include "tui/views/Desktop.h"

namespace nivra {
namespace {

using test::ControlsFixture;

TEST(FileNames, MasksPathsAndNames) {
    struct Match {
        const char* name;
        const char* mask;
        bool matches;
    };
    // "*.*" also matches a name without a dot, "*" runs across dots and may match nothing, and "?"
    // needs exactly one character, so "a?c" refuses "ac".
    const Match matches[] = {
        {"LIST.TXT", "*.txt", true},  {"list.txt", "*.TXT", true}, {"README", "*.*", true},
        {"a.b.c", "*.c", true},       {"abc", "a?c", true},        {"ac", "a?c", false},
        {"list.txt", "*.lst", false}, {"list.txt", "l*t", true},   {"", "*", true},
    };
    for (const Match& m : matches) {
        SCOPED_TRACE(std::string(m.name) + " ~ " + m.mask);
        EXPECT_EQ(MatchWildcard(m.name, m.mask), m.matches);
    }
    // A relative path is joined to the base and then ".." is folded away as text; these
    // directories need not exist. An absolute path ignores the base, a closing slash is dropped,
    // and ".." at the root stays at the root.
    EXPECT_EQ(ExpandPath("b/../c.txt", "/x/y"), "/x/y/c.txt");
    EXPECT_EQ(ExpandPath("/abs/", "/x"), "/abs");
    EXPECT_EQ(ExpandPath("..", "/"), "/");
    // DirOf keeps the closing slash, so DirOf and NameOf put together give the path back.
    EXPECT_EQ(DirOf("/x/y.txt"), "/x/");
    EXPECT_EQ(NameOf("/x/y.txt"), "y.txt");
    for (const char* bad : {"a;b", "a,b", "a=b", "a+b", "a<b", "a>b", "a|b", "a\"b", "a[b", "a]b", ""}) {
        EXPECT_FALSE(ValidFileName(bad)) << bad;
    }
    EXPECT_TRUE(ValidFileName("list-2026_12.txt"));
    // 2026-12-20 21:30:44 local time.
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
    tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 20, tm.tm_hour = 21, tm.tm_min = 30, tm.tm_sec = 44;
    // Leaves it to mktime to find out whether daylight saving time applies, so the packed local
    // time comes out the same in any time zone.
    tm.tm_isdst = -1;
    // The fields are, from the top, the year since 1980 (2026 - 1980 = 46), month, day, hour,
    // minute and seconds in units of two, so 44 seconds are stored as 22.
    EXPECT_EQ(PackDosDateTime(std::mktime(&tm)),
              (46u << 25) | (12u << 21) | (20u << 16) | (21u << 11) | (30u << 5) | 22u);
}

// Masks as the name line gives them, over names as the disk has them:
// case is ignored for letters cp866 lacks too, and "?" is one letter.
TEST(FileNames, MasksIgnoreCaseInTheNamesOwnLetters) {
    test::TempDir tmp;
    ASSERT_FALSE(tmp.Path().empty());
    const char* names[] = {
        "LIST.TXT",
        "\u0418\u0413\u0420\u0410.ZIP" /* ИГРА */,
        "\u00C5sa.lst",
        "\u00D6stra.lst",
        "Ostra.lst",
        "A\u030Arhus.lst" /* Århus, decomposed */,
        "\u00C5\u0424\u0430\u0439\u043B.lst" /* ÅФайл */,
        "\u03A9mega.lst",
        "\u0441\u043f\u0438\u0441\u043e\u043a.lst" /* список: its cp866 bytes read as UTF-8 too */};
    for (const char* n : names) ASSERT_TRUE(tmp.Write(n, "data\n")) << n;
    struct Case {
        const char* mask;  // as typed, UTF-8
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"*.txt", {"LIST.TXT"}},
        {"\u0438\u0433\u0440\u0430*" /* игра */, {"\u0418\u0413\u0420\u0410.ZIP"}},
        {"\u00E5*" /* å */, {"\u00C5sa.lst", "\u00C5rhus.lst", "\u00C5\u0424\u0430\u0439\u043B.lst"}},
        {"\u00F6*" /* ö */, {"\u00D6stra.lst"}},
        {"o*", {"Ostra.lst"}},
        {"?stra.lst", {"Ostra.lst", "\u00D6stra.lst"}},
        {"*\u0444\u0410\u0419\u043B.LST" /* фАЙл */, {"\u00C5\u0424\u0430\u0439\u043B.lst"}},
        {"\u03C9*" /* ω */, {"\u03A9mega.lst"}},
        {"\u00E5??.lst", {"\u00C5sa.lst"}},
        {"\u0441\u043f*" /* сп */, {"\u0441\u043f\u0438\u0441\u043e\u043a.lst"}},
        {"*\u041e\u041a.LST" /* ОК */, {"\u0441\u043f\u0438\u0441\u043e\u043a.lst"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        std::vector<TDirEntry> found;
        // The mask goes through ShownFileName first, because ReadDirectory takes it in the form
        // the name line holds, not as UTF-8.
        ASSERT_TRUE(ReadDirectory(tmp.Path(), ShownFileName(c.mask), found));
        std::vector<std::string> listed;
        // Directories are skipped because ReadDirectory adds ".." whatever the mask is.
        for (const TDirEntry& e : found)
            if (!e.IsDirectory()) listed.push_back(ShownFileNameOfCells(e.name, e.wide));
        std::vector<std::string> want;
        // The expected names take the same conversion as the listed ones, and both lists are
        // sorted, so neither the encoding nor the reading order affects the comparison.
        for (const std::string& w : c.listed) want.push_back(ShownFileName(w));
        std::sort(listed.begin(), listed.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(listed, want);
    }
}

class FileDialogTest : public ControlsFixture {
protected:
    // Sets up a directory with names in mixed case, an empty file, two subdirectories and two
    // hidden entries. The history is cleared because it is shared by the whole run and could carry
    // names over from other tests.
    void SetUp() override {
        ControlsFixture::SetUp();
        ClearHistory();
        ASSERT_FALSE(tmp.Path().empty());
        for (const char* f : {"list.txt", "b.lst", "Zeta.TXT", ".hidden", "docs/inner.txt"}) {
            ASSERT_TRUE(tmp.Write(f, "data\n"));
        }
        ASSERT_TRUE(tmp.Write("empty.lst", ""));
        std::filesystem::create_directory(tmp.File("Alpha"));
        std::filesystem::create_directory(tmp.File(".git"));
        // The tests compare this path as text with what the dialog reports, so it is brought into
        // normal form first.
        dir = std::filesystem::path(tmp.Path()).lexically_normal().string();
    }
    void TearDown() override {
        ClearHistory();
        ControlsFixture::TearDown();
    }

    // The start may be a plain directory, a directory with a mask, or the path of a file.
    std::unique_ptr<TFileDialog> Make(const std::string& start, uint16_t opts = fdOpenButton) {
        return std::make_unique<TFileDialog>(start, "Open a File", "~N~ame", opts, 100);
    }
    // Returns the entries as the list shows them, in its order; directories end in a slash.
    static std::vector<std::string> Names(const TFileList& list) {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.Range; ++i) names.push_back(list.GetText(i, 255));
        return names;
    }

    test::TempDir tmp;
    std::string dir;
};

TEST_F(FileDialogTest, ListsUpDirectoriesThenFilesSortedWithoutHidden) {
    auto d = Make(dir + "/*");
    EXPECT_EQ(d->directory, dir);
    EXPECT_EQ(d->wildCard, "*");
    // Case is ignored when sorting: by byte value "Zeta.TXT" would come before "b.lst". The
    // directories come before the files, and neither .hidden nor .git appears.
    EXPECT_EQ(Names(*d->fileList), (std::vector<std::string>{"..", "Alpha/", "docs/", "b.lst", "empty.lst",
                                                             "list.txt", "Zeta.TXT"}));
    EXPECT_EQ(d->fileList->numCols, 2);

    // The mask filters files only; the directories stay, so the user can still move around.
    auto masked = Make(dir + "/*.txt");
    EXPECT_EQ(Names(*masked->fileList),
              (std::vector<std::string>{"..", "Alpha/", "docs/", "list.txt", "Zeta.TXT"}));
    EXPECT_EQ(masked->fileName->Text(), "*.txt");
}

TEST_F(FileDialogTest, ListDrawnDownTheFirstColumnWithTheInfoPane) {
    auto d = Make(dir + "/*");
    std::vector<std::string> rows;
    std::string pane;
    term->SetEmptyQueueHook([&] {
        // The hook can be called again while the dialog is open; rows being filled marks the
        // screen as already captured.
        if (!rows.empty()) return;
        // 49 x 19 centred on the 80 x 24 desktop: screen (15, 3); the list
        // at (3, 6) of the dialog, its text one column in.
        for (int y = 0; y < 8; ++y) rows.push_back(term->Text(19, 9 + y, 10));
        // The pane lies at (1, 17) of the dialog, so its text starts at screen column 15 + 1 + 1 =
        // 17 and row 3 + 17 = 20.
        pane = term->Text(17, 20, 40);
    });
    TProgram::deskTop->ExecView(d.get());
    EXPECT_EQ(rows, (std::vector<std::string>{"..        ", "Alpha/    ", "docs/     ", "b.lst     ",
                                              "empty.lst ", "list.txt  ", "Zeta.TXT  ", "          "}));
    EXPECT_EQ(pane.substr(0, 31), "..                    Directory");
}

TEST_F(FileDialogTest, ParentEntryCarriesTheParentsTime) {
    std::vector<TDirEntry> out;
    ASSERT_TRUE(ReadDirectory(dir, "*", out));
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out[0].name, "..");
    // The fallback would be 1 January 1980; the test's parent is younger.
    EXPECT_NE(out[0].time, PackDosDateTime(0));
    // Shifting by 25 leaves only the year since 1980, so the check does not depend on the exact
    // time the parent was last changed.
    EXPECT_EQ(out[0].time >> 25, PackDosDateTime(std::time(nullptr)) >> 25);
}

TEST_F(FileDialogTest, UnreadableDirectoryStillOffersTheWayUp) {
    std::vector<TDirEntry> out;
    // The read fails, yet the result still holds "..", so a list filled from it is never without a
    // way out.
    EXPECT_FALSE(ReadDirectory(dir + "/nothing", "*", out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "..");
    EXPECT_TRUE(out[0].IsDirectory());
}

TEST_F(FileDialogTest, StartingNameFormsAndLayout) {
    // A start without a mask gets "*".
    auto fromDir = Make(dir);
    EXPECT_EQ(fromDir->directory, dir);
    EXPECT_EQ(fromDir->fileName->Text(), "*");
    auto fromFile = Make(dir + "/list.txt");
    EXPECT_EQ(fromFile->fileName->Text(), "list.txt");
    EXPECT_EQ(fromFile->GetFileName(), dir + "/list.txt");

    // The flags choose the buttons but not their order: they stand three rows apart from row 3
    // down, and Cancel is there without a flag of its own.
    auto all = Make(dir, fdOKButton | fdOpenButton | fdReplaceButton | fdClearButton | fdHelpButton);
    std::vector<std::pair<std::string, TRect>> buttons;
    all->ForEach([&](TView* v) {
        if (auto* b = dynamic_cast<TButton*>(v)) buttons.emplace_back(b->title, b->GetBounds());
    });
    const std::vector<std::pair<std::string, TRect>> expected = {
        {"~O~pen", TRect(35, 3, 46, 5)},     {"O~K~", TRect(35, 6, 46, 8)},
        {"~R~eplace", TRect(35, 9, 46, 11)}, {"~C~lear", TRect(35, 12, 46, 14)},
        {"Cancel", TRect(35, 15, 46, 17)},   {"Help", TRect(35, 18, 46, 20)},
    };
    EXPECT_EQ(buttons, expected);
    EXPECT_EQ(all->fileList->GetBounds(), TRect(3, 6, 34, 16));
    EXPECT_EQ(all->infoPane->GetBounds(), TRect(1, 17, 48, 18));
}

TEST_F(FileDialogTest, FocusedEntryFeedsTheNameLineAndTheInfoPane) {
    auto owned = Make(dir + "/*");
    // The desktop takes ownership, so d is only borrowed and there is nothing to delete at the
    // end.
    TFileDialog* d = TProgram::deskTop->Insert(std::move(owned));
    d->fileList->Select();
    d->fileList->FocusItem(2);  // docs
    // A focused directory is put in the name line together with the current mask, so that
    // accepting the line would enter it and keep the mask.
    EXPECT_EQ(d->fileName->Text(), "docs/*");
    EXPECT_TRUE(d->infoPane->hasEntry);
    EXPECT_EQ(d->infoPane->fileBlock.name, "docs");
    d->fileList->FocusItem(5);  // list.txt
    EXPECT_EQ(d->fileName->Text(), "list.txt");
    const std::string line = TFileInfoPane::Describe(d->infoPane->fileBlock);
    // The 5 is the size in bytes of "data\n", which SetUp wrote.
    EXPECT_EQ(line.substr(0, 32), "list.txt                      5 ");
    EXPECT_NE(TFileInfoPane::Describe(d->fileList->Entries()[2]).find("Directory"), std::string::npos);
}

TEST_F(FileDialogTest, HomeAndEndReachTheEndsOfALongerList) {
    // 2 columns of 10 rows show 20 of the 48 entries.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(tmp.Write("f" + std::to_string(100 + i) + ".lst", "x\n"));
    auto owned = Make(dir + "/*");
    TFileDialog* d = TProgram::deskTop->Insert(std::move(owned));
    d->fileList->Select();
    const int32_t last = d->fileList->Range - 1;
    // Makes sure the entries do not fit in the two visible columns; otherwise End and Home would
    // have nothing to scroll.
    ASSERT_GT(last, 2 * d->fileList->size.y);
    d->fileList->FocusItem(5);
    test::SendKey(*d, kbEnd);
    EXPECT_EQ(d->fileList->Focused, last);
    EXPECT_EQ(d->fileName->Text(), "Zeta.TXT");
    test::SendKey(*d, kbHome);
    EXPECT_EQ(d->fileList->Focused, 0);
    EXPECT_EQ(d->fileList->TopItem, 0);
}

TEST_F(FileDialogTest, ValidationEntersDirectoriesAndRefusesBadNames) {
    auto d = Make(dir + "/*");
    std::string shown;
    // Valid shows its error box before it returns, so the box's text can only be read from inside
    // the hook. The first of the three messages found is kept until the loop below clears it.
    term->SetEmptyQueueHook([&] {
        if (shown.empty()) {
            for (const char* t : {"File not found", "Invalid directory", "Invalid filename"}) {
                if (term->Contains(t)) shown = t;
            }
        }
    });
    // directoryAfter is appended to dir, so "" stands for the test directory itself.
    struct Case {
        const char* input;
        bool valid;
        const char* message;  // the error box shown, "" for none
        const char* directoryAfter;
        const char* maskAfter;
    };
    const Case cases[] = {
        {"missing.txt", false, "File not found", "", "*"},
        {"docs", false, "", "/docs", "*"},     // enters the directory
        {"../*.lst", false, "", "", "*.lst"},  // a mask changes directory and mask
        {"nowhere/*.txt", false, "Invalid directory", "", "*.lst"},
        {"bad|name.txt", false, "Invalid filename", "", "*.lst"},
        {"list.txt", true, "", "", "*.lst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        shown.clear();
        d->fileName->SetText(c.input);
        EXPECT_EQ(d->Valid(cmFileOpen), c.valid);
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(d->directory, dir + c.directoryAfter);
        EXPECT_EQ(d->wildCard, c.maskAfter);
    }
    EXPECT_EQ(d->GetFileName(), dir + "/list.txt");
    EXPECT_TRUE(d->Valid(cmCancel));
}

TEST_F(FileDialogTest, MissingFileKeepsTheDialogOpenUntilAGoodName) {
    auto d = Make(dir + "/*");
    Type("missing.txt");
    // The first Enter submits the missing name, the second closes the error box, and Ctrl+Y
    // empties the line so that the next name is not added to the old one.
    Keys({kbEnter, kbEnter, kbCtrlY});  // the error box, closed by its OK
    Type("list.txt");
    term->PushKey(kbEnter);
    EXPECT_EQ(TProgram::deskTop->ExecView(d.get()), cmFileOpen);
    EXPECT_EQ(d->GetFileName(), dir + "/list.txt");
}

TEST_F(FileDialogTest, DoubleClickOnAFileActsAsOk) {
    auto d = Make(dir + "/*");
    d->fileList->Select();
    d->fileList->FocusItem(5);
    ASSERT_EQ(d->fileName->Text(), "list.txt");
    // The broadcast carries a pointer to the list's own entry, so the list must not be read again
    // before the event is handled. It is posted ahead of ExecView and waits for the loop there.
    // The const_cast is needed because the event takes a pointer to non-const data.
    program->PutEvent(TEvent::Broadcast(cmFileDoubleClicked, const_cast<TDirEntry*>(d->fileList->Entry(5))));
    EXPECT_EQ(TProgram::deskTop->ExecView(d.get()), cmOK);
    EXPECT_EQ(d->GetFileName(), dir + "/list.txt");
}

// Names the file system holds in UTF-8 are listed, shown and checked in
// code page 866 and come back as their real bytes; names typed in
// Cyrillic (cp866 in the name line) find them. A name written in cp866 on
// disk is listed and opened as it is.
TEST_F(FileDialogTest, UnicodeNamesShownConvertedAndTypedNamesFound) {
    const std::string dirUtf8 = "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";  // Папка
    const std::string dir866 = "\x8F\xA0\xAF\xAA\xA0";
    const std::string listUtf8 = "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA.txt";  // Список.txt
    const std::string list866 = "\x91\xAF\xA8\xE1\xAE\xAA.txt";
    const std::string old866 = "\x8E\xAB\xA4.lst";  // Олд.lst, named in cp866 on disk
    // One file is named in UTF-8 on disk and the other in raw cp866 bytes, side by side in a
    // directory with a UTF-8 name.
    ASSERT_TRUE(tmp.Write(dirUtf8 + "/" + listUtf8, "data\n"));
    ASSERT_TRUE(tmp.Write(dirUtf8 + "/" + old866, "data\n"));
    const std::string realDir = dir + "/" + dirUtf8;

    auto d = Make(realDir + "/*");
    // The dialog is opened with the UTF-8 path but holds the directory in cp866, the form it
    // shows.
    EXPECT_EQ(d->directory, dir + "/" + dir866);
    EXPECT_EQ(d->ListedPath(), dir + "/" + dir866 + "/*");
    EXPECT_EQ(Names(*d->fileList), (std::vector<std::string>{"..", old866, list866}));
    auto masked = Make(realDir + "/*.lst");
    EXPECT_EQ(Names(*masked->fileList), (std::vector<std::string>{"..", old866}));
    masked->fileName->SetText("\x91*.txt");  // a mask typed in Cyrillic: С*.txt
    // Valid returns false because a mask only reads the list again; the list then holds the one
    // .txt file.
    EXPECT_FALSE(masked->Valid(cmFileOpen));
    EXPECT_EQ(Names(*masked->fileList), (std::vector<std::string>{"..", list866}));

    bool notFound = false;
    // The result is accumulated, since the hook may run several times and a later call must not
    // wipe out a message seen earlier.
    term->SetEmptyQueueHook([&] { notFound = notFound || term->Contains("File not found"); });
    for (const std::string& typed : {list866, old866}) {
        SCOPED_TRACE(typed);
        d->fileName->SetText(typed);
        EXPECT_TRUE(d->Valid(cmFileOpen));
        EXPECT_FALSE(notFound);
    }
    d->fileName->SetText(list866);
    // GetFileName leads from the shown name back to the bytes on disk: the UTF-8 name for this
    // file, and the unchanged cp866 bytes for the other one below.
    EXPECT_EQ(d->GetFileName(), realDir + "/" + listUtf8);
    d->fileName->SetText(old866);
    EXPECT_EQ(d->GetFileName(), realDir + "/" + old866);
    // In a path typed whole, the directory part has to be turned back into its real bytes as well,
    // not just the file name.
    d->fileName->SetText(dir + "/" + dir866 + "/" + list866);  // typed whole
    EXPECT_EQ(d->GetFileName(), realDir + "/" + listUtf8);
}

// A program's own list and name line, as the setup passes them in.
class FilesFirstList : public TFileList {
public:
    // The 1 x 1 rectangle is only a placeholder; the dialog gives the list its real bounds when it
    // takes it over.
    FilesFirstList() : TFileList(TRect(0, 0, 1, 1), nullptr) {}
    // Puts files before directories and compares names by byte value within each group. ".." gets
    // no special place, and capitals come before small letters, so "LISTS" precedes "docs".
    bool Less(const TDirEntry& a, const TDirEntry& b) const override {
        if (a.IsDirectory() != b.IsDirectory()) return !a.IsDirectory();
        return a.name < b.name;
    }
    bool ReadDirectory(const std::string& d, const std::string& mask) override {
        std::vector<TDirEntry> found;
        // The namespace has to be written out: inside the class the plain name finds this member
        // function, not the free one.
        nivra::ReadDirectory(d, mask, found);
        // An entry that does not exist on disk, listed as a directory and given colour 5, to show
        // that a program can add its own.
        found.push_back(TDirEntry{0x210, 0, 0, "LISTS", 5});
        NewEntries(std::move(found));
        return true;
    }
};

class UpperNameLine : public TFileInputLine {
public:
    UpperNameLine() : TFileInputLine(TRect(0, 0, 1, 1), 255) {}
    // The brackets show that the text in the name line came from this override.
    std::string TextFor(const TDirEntry& e, const std::string&) const override { return "[" + e.name + "]"; }
};

TEST_F(FileDialogTest, SetupReplacesListAndNameLine) {
    TFileDialogSetup setup;
    // The default height is 19. The two extra rows go to the list, whose bottom edge moves from 16
    // to 18.
    setup.height = 21;
    setup.fileList = std::make_unique<FilesFirstList>();
    setup.nameLine = std::make_unique<UpperNameLine>();
    // The setup is moved into the dialog, so from here on the list and the name line are reached
    // through d.
    TFileDialog d(dir + "/*.lst", "Open", "~N~ame", fdOpenButton, 100, std::move(setup));
    EXPECT_EQ(d.size.y, 21);
    EXPECT_EQ(d.fileList->GetBounds(), TRect(3, 6, 34, 18));
    EXPECT_EQ(Names(*d.fileList),
              (std::vector<std::string>{"b.lst", "empty.lst", "..", "Alpha/", "LISTS/", "docs/"}));
    d.fileList->Select();
    d.fileList->FocusItem(4);
    EXPECT_EQ(d.fileName->Text(), "[LISTS]");
    EXPECT_EQ(d.fileList->Entry(4)->color, 5);

    // Drawn: 21 rows centred on the desktop put the list's text at screen
    // (19, 8); the coloured entry keeps the row's background.
    d.fileName->Select();
    uint8_t plain = 0, coloured = 0;
    std::string colouredText;
    term->SetEmptyQueueHook([&] {
        // The list's first row is at screen row 8, so row 11 is entry 3, "Alpha/", and row 12 is
        // entry 4, the coloured "LISTS/".
        plain = term->Attr(19, 11);
        coloured = term->Attr(19, 12);
        colouredText = term->Text(19, 12, 6);
    });
    TProgram::deskTop->ExecView(&d);
    EXPECT_EQ(plain, 0x30);
    // Only the low half of the attribute, the text colour, changes to 5; the background 3 in the
    // high half is the same as in the plain row.
    EXPECT_EQ(coloured, 0x35);
    EXPECT_EQ(colouredText, "LISTS/");  // recoloured, not blanked
}

class ChDirDialogTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        ASSERT_FALSE(tmp.Path().empty());
        std::filesystem::create_directories(tmp.File("one/two"));
        std::filesystem::create_directories(tmp.File("three"));
        dir = std::filesystem::path(tmp.Path()).lexically_normal().string();
        // The current directory belongs to the whole process and the dialog changes it, so it is
        // saved here and put back in TearDown.
        saved = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // Runs before the member tmp is destroyed, so the process is no longer inside the
        // temporary directory by then.
        std::filesystem::current_path(saved);
        ControlsFixture::TearDown();
    }
    test::TempDir tmp;
    std::string dir;
    std::filesystem::path saved;
};

TEST_F(ChDirDialogTest, TreeChdirRevertAndOk) {
    TChDirDialog d(cdNormal, 0);
    EXPECT_EQ(d.title, "Change Directory");
    EXPECT_EQ(d.size, (TPoint{48, 18}));
    EXPECT_EQ(d.dirInput->Text(), dir);
    // cur is the row of the current directory. Its ancestors stand above it, from "/" in row 0,
    // and its direct subdirectories below it in order of name. "one/two" is one level too deep to
    // be listed, so the tree ends after cur + 2.
    const int32_t cur = d.dirList->cur;
    EXPECT_EQ(d.dirList->PathOf(cur), dir);
    EXPECT_EQ(d.dirList->PathOf(cur + 1), dir + "/one");
    EXPECT_EQ(d.dirList->PathOf(cur + 2), dir + "/three");
    EXPECT_EQ(d.dirList->Range, cur + 3);
    EXPECT_EQ(d.dirList->PathOf(0), "/");

    d.dirInput->SetText("one");
    TEvent chdir = TEvent::Command(cmChangeDir);
    // The relative name is resolved to a full path, and the tree is rebuilt around it, which
    // brings "one/two" into the last row.
    d.HandleEvent(chdir);
    EXPECT_EQ(chdir.what, evNothing);
    EXPECT_EQ(d.dirInput->Text(), dir + "/one");
    EXPECT_EQ(d.dirList->PathOf(d.dirList->Range - 1), dir + "/one/two");

    TEvent revert = TEvent::Command(cmRevert);
    // Goes back to the directory the dialog was opened on.
    d.HandleEvent(revert);
    EXPECT_EQ(d.dirInput->Text(), dir);

    d.dirInput->SetText("three");
    // Accepting is more than a check: Valid(cmOK) makes the typed directory the current one of the
    // process. For a path that does not exist it shows a message and returns false, as the last
    // step below verifies.
    EXPECT_TRUE(d.Valid(cmOK));
    EXPECT_EQ(std::filesystem::current_path().string(), dir + "/three");

    bool complained = false;
    term->SetEmptyQueueHook([&] { complained = complained || term->Contains("Invalid directory"); });
    d.dirInput->SetText(dir + "/nothing");
    EXPECT_FALSE(d.Valid(cmOK));
    EXPECT_TRUE(complained);
}

// Directories with letters cp866 lacks: shown in them in the tree, and an
// entry leads to the directory itself (its stand-ins name none).
TEST_F(ChDirDialogTest, TreeShowsAndKeepsLettersCp866Lacks) {
    std::filesystem::create_directories(tmp.File("M\u00e5l/\u00d6st"));
    TDirListBox list(TRect(0, 0, 40, 10), nullptr);
    list.NewDirectory(ShownFileName(dir + "/M\u00e5l"));
    const int32_t cur = list.cur;
    const std::string mal = list.GetText(cur, 255), ost = list.GetText(cur + 1, 255);
    ASSERT_EQ(mal.substr(mal.size() - 3), "Mal");
    // GetWide gives pairs of cell position and real character. In "Mal" the second letter is
    // replaced, two cells from the end; in "Ost" it is the first, three from the end.
    EXPECT_EQ(list.GetWide(cur), (std::vector<std::pair<int, char32_t>>{{int(mal.size()) - 2, U'\u00e5'}}));
    ASSERT_EQ(ost.substr(ost.size() - 3), "Ost");
    EXPECT_EQ(list.GetWide(cur + 1),
              (std::vector<std::pair<int, char32_t>>{{int(ost.size()) - 3, U'\u00d6'}}));
    EXPECT_TRUE(std::filesystem::is_directory(RealFileName(list.PathOf(cur + 1)))) << list.PathOf(cur + 1);
}

// The name line shows such directories in their letters, as the tree does,
// and takes them typed: Chdir and OK reach the real directory.
TEST_F(ChDirDialogTest, NameLineShowsAndTakesLettersCp866Lacks) {
    const std::string mal = dir + "/M\u00e5l";
    std::filesystem::create_directories(mal + "/\u00d6st");
    // Has to come before the dialog is created, because the dialog opens on the current directory.
    std::filesystem::current_path(mal);
    TChDirDialog* d = program->deskTop->Insert(std::make_unique<TChDirDialog>(cdNormal, 0));
    // Flushes first, so that the search looks at the screen as it is now and not as it was before
    // the last change.
    const auto lineShows = [&](const std::string& utf8) {
        program->Flush();
        return term->RowUtf8(d->dirInput->MakeGlobal({0, 0}).y).find(utf8) != std::string::npos;
    };
    // At the start, and from the tree's focus.
    EXPECT_EQ(ShownFileNameOfCells(d->dirInput->Text(), d->dirInput->Wide()), ShownFileName(mal));
    EXPECT_TRUE(lineShows("M\u00e5l")) << test::ScreenDump(*term);
    d->dirList->FocusItemNum(d->dirList->cur + 1);
    EXPECT_TRUE(lineShows("M\u00e5l/\u00d6st")) << test::ScreenDump(*term);
    // Typed: the letter as the key decoder delivers it.
    d->dirInput->Select();
    test::SendKey(*d->dirInput, kbCtrlY);
    // A letter that cp866 lacks has no key code, so the event carries kbNoKey and the character
    // itself in wide. The rest of the name follows as ordinary text.
    TEvent o = TEvent::Key(kbNoKey);
    o.keyDown.wide = U'\u00d6';
    d->dirInput->HandleEvent(o);
    test::SendText(*d->dirInput, "st");
    TEvent chdir = TEvent::Command(cmChangeDir);
    d->HandleEvent(chdir);
    // The list holds the path in its shown form; turned back, it must be the directory with the
    // real letters.
    EXPECT_EQ(RealFileName(d->dirList->dir), mal + "/\u00d6st");
    EXPECT_TRUE(d->Valid(cmOK));
    EXPECT_EQ(std::filesystem::current_path().string(), mal + "/\u00d6st");
    program->deskTop->Remove(d);
}

TEST_F(ChDirDialogTest, TreeChoiceReachesOkAndChdirFromAButton) {
    TChDirDialog d(cdNormal, 0);
    // Down in the tree, then the focus leaves it (Tab, a click on a button).
    d.dirList->Select();
    test::SendKey(*d.dirList, kbDown);
    // Moving in the tree writes the path into the name line at once, so the choice is kept when
    // the focus leaves the tree and Chdir can use it.
    EXPECT_EQ(d.dirInput->Text(), dir + "/one");
    d.dirInput->Select();
    TEvent chdir = TEvent::Command(cmChangeDir);
    d.HandleEvent(chdir);
    EXPECT_EQ(d.dirList->dir, dir + "/one");
    EXPECT_EQ(d.dirList->PathOf(d.dirList->Range - 1), dir + "/one/two");

    // After Chdir, cur is the row of "one", so cur - 1 is its parent and cur + 1 is "two". Moving
    // the focus changes the name line but does not rebuild the tree, so both rows can be counted
    // from the same cur.
    const int32_t cur = d.dirList->cur;
    d.dirList->FocusItemNum(cur - 1);  // the parent, by mouse
    EXPECT_EQ(d.dirInput->Text(), dir);
    d.dirList->FocusItemNum(cur + 1);
    EXPECT_EQ(d.dirInput->Text(), dir + "/one/two");
    EXPECT_TRUE(d.Valid(cmOK));
    EXPECT_EQ(std::filesystem::current_path().string(), dir + "/one/two");
}

}  // namespace
}  // namespace nivra
