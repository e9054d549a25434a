// The open dialog's list: what a directory gives, in which order and
// colours, what a focused entry puts into the name line and the
// information pane, and the incremental search.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogsFixture.h"
#include "platform/FileNameText.h"
#include "tui/controls/HistoryList.h"
#include "tui/controls/ListBox.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "tui/views/ScrollBar.h"

namespace nivra::test {
namespace {

TDirEntry Entry(uint16_t attr, const std::string& name, uint8_t color = 0) {
    TDirEntry e;
    e.attr = attr;
    e.name = name;
    e.color = color;
    return e;
}

constexpr uint16_t kDir = faDirectory;
constexpr uint16_t kQuick = faDirectory | faQuickDir;
constexpr uint16_t kDrive = faDirectory | faDrive;
constexpr uint16_t kFile = faArchive;
constexpr uint16_t kMember = 0x400;  // a packed file's member

TEST(DirEntryListBox, OrderAndTexts) {
    struct Case {
        const char* what;
        std::vector<TDirEntry> entries;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"groups: .., quick directories, directories, files, drives",
         {Entry(kFile, "b.txt"), Entry(kDrive, "/"), Entry(kDir, "docs"), Entry(kQuick, "LISTS"),
          Entry(kDir, ".."), Entry(kFile, "A.TXT"), Entry(kQuick, "In")},
         {"../", "In", "LISTS", "docs/", "A.TXT", "b.txt", "[/]"}},
        {"names compared upper-cased, Cyrillic too (cp866 \xA0 is lower-case a)",
         {Entry(kFile, "\xA0.txt"), Entry(kFile, "\x80.doc"), Entry(kFile, "zeta"), Entry(kFile, "Alpha")},
         {"Alpha", "zeta", "\x80.doc", "\xA0.txt"}},
        {"names differing in case only are two files here: both stay",
         {Entry(kFile, "list.txt"), Entry(kFile, "LIST.TXT")},
         {"LIST.TXT", "list.txt"}},
        {"an equal name is not added twice",
         {Entry(kQuick, "LISTS"), Entry(kQuick, "LISTS"), Entry(kDir, "LISTS")},
         {"LISTS", "LISTS/"}},
        {"members of a packed file sort as files; long names stay whole",
         {Entry(kMember, "nevernever-febbs-2-200-509.txt"), Entry(kMember, "ALLFILES.LST")},
         {"ALLFILES.LST", "nevernever-febbs-2-200-509.txt"}},
    };
    TDirEntryListBox list(TRect(0, 0, 30, 10), 1, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.NewEntries(c.entries);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < list.Range; ++i) texts.push_back(list.GetText(i, 255));
        EXPECT_EQ(texts, c.texts);
    }
    EXPECT_EQ(list.Entry(1)->name, "nevernever-febbs-2-200-509.txt");
    EXPECT_EQ(list.GetText(1, 10), "nevernever");
}

// Only a quick directory's label follows the horizontal bar: names of
// files and directories stay where they are.
TEST(DirEntryListBox, HorizontalBarScrollsQuickDirectoryLabelsOnly) {
    DialogHarness h;
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Members");
    auto* hBar = dialog->Insert(std::make_unique<TScrollBar>(TRect(1, 6, 29, 7)));
    auto* list = dialog->Insert(std::make_unique<TDirEntryListBox>(TRect(1, 1, 29, 5), 1, nullptr, hBar));
    list->NewEntries({Entry(kQuick, "QUICKLABEL"), Entry(kDir, "DIRNAME"), Entry(kMember, "MEMBER.TXT")});
    hBar->SetParams(3, 0, 20, 5, 1);
    std::vector<std::string> rows;
    h.AtIdle([&] {
        const TPoint at = list->MakeGlobal({1, 0});
        for (int y = 0; y < 3; ++y) rows.push_back(h.Term().Text(at.x, at.y + y, 10));
    });
    h.Program().deskTop->ExecView(dialog.get());
    EXPECT_EQ(rows, (std::vector<std::string>{"CKLABEL   ", "DIRNAME/  ", "MEMBER.TXT"}));
}

class OpenListTest : public FileDialogFixture {
protected:
    void SetUp() override {
        FileDialogFixture::SetUp();
        MakeDir("DOCS");
        MakeDir("lists");
        MakeDir(".hidden");
        Write("LIST.TXT", "Board list\n");
        Write("NODES.ZIP", "PK");
        Write("nodes.arj", "x");
        Write("README", "x");
        Write("nevernever-febbs-2-200-509.txt", "x\n");
        Write(".profile", "x");
        Configure(
            "[DIRECTORY]\nSHORT LISTS @LISTS@\nSHORT In /fido/in\n"
            "[INTERFACE]\nHIGHSHORT 13\nHIGHDIR 2\nHIGHLIGHT 14 *.ZIP *.ARJ\nHIGHLIGHT 12 *.ZIP\n");
    }
    std::unique_ptr<TOpenFileDialog> Open(const std::string& start) {
        return std::make_unique<TOpenFileDialog>(start, "Open a File", "~N~ame", fdOpenButton, 100);
    }
    int32_t IndexOf(const TDirEntryListBox& list, const std::string& text) {
        for (int32_t i = 0; i < list.Range; ++i)
            if (list.GetText(i, 255) == text) return i;
        ADD_FAILURE() << "no entry " << text;
        return 0;
    }
};

TEST_F(OpenListTest, DirectoryListedWithQuickDirectoriesInTheirColours) {
    DialogHarness h;
    auto d = Open(work);
    auto& list = dynamic_cast<TDirEntryListBox&>(*d->fileList);
    struct Row {
        std::string text;
        int color;
        uint16_t attr;
    };
    const std::vector<Row> expected = {
        {"../", 2, kDir},
        {"In", 13, kQuick},
        {"LISTS", 13, kQuick},
        {"DOCS/", 2, kDir},
        {"lists/", 2, kDir},
        {"LIST.TXT", 27, kFile},
        {"nevernever-febbs-2-200-509.txt", 27, kFile},
        {"nodes.arj", 14, kFile},
        {"NODES.ZIP", 14, kFile},  // the first HIGHLIGHT line decides
        {"README", 27, kFile},
        {"[/]", 13, kDrive},
    };
    ASSERT_EQ(list.Range, static_cast<int32_t>(expected.size())) << testing::PrintToString(Texts(list));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        const TDirEntry& e = *list.Entry(static_cast<int32_t>(i));
        EXPECT_EQ(list.GetText(static_cast<int32_t>(i), 255), expected[i].text);
        EXPECT_EQ(e.color, expected[i].color);
        EXPECT_EQ(e.attr & (faDirectory | faDrive | faQuickDir), expected[i].attr & ~faArchive);
    }
    // A quick directory's time is its place in the table, the root being 0.
    EXPECT_EQ(list.Entry(1)->time, 2u);
    EXPECT_EQ(list.Entry(2)->time, 1u);
    EXPECT_EQ(list.Entry(10)->time, 0u);

    // Under a mask only the matching files come, the rest stays.
    auto masked = Open(work + "/*.zip");
    EXPECT_EQ(Texts(dynamic_cast<TDirEntryListBox&>(*masked->fileList)),
              (std::vector<std::string>{"../", "In", "LISTS", "DOCS/", "lists/", "NODES.ZIP", "[/]"}));
    // The root has no "..".
    auto top = Open("/");
    EXPECT_NE(Texts(dynamic_cast<TDirEntryListBox&>(*top->fileList)).front(), "../");
}

// HIGHLIGHT masks ignore case for every letter, as the dialog's own mask
// does, whether the configuration is written in UTF-8 or in cp866, and a
// letter cp866 lacks is never taken for its ASCII stand-in.
TEST_F(OpenListTest, HighlightMasksIgnoreCaseForEveryLetter) {
    struct Case {
        std::string name;  // on disk, UTF-8
        int color;
    };
    const Case cases[] = {
        {"\u00c5sa.lst", 14},                                             // Åsa.lst under å*
        {"\u00f6stra.txt", 13},                                           // östra.txt under Ö*.TXT
        {"\u03a9mega.doc", 12},                                           // Ωmega.doc under ω*
        {"\u0441\u043f\u0438\u0441\u043e\u043a.\u043b\u0441\u0442", 11},  // список.лст under *.ЛСТ (UTF-8)
        {"\u0430\u0440\u0445\u0438\u0432.\u0437\u0438\u043f", 10},  // архив.зип under *.ЗИП (cp866)
        {"\u00c4rm.zip", 27},                                       // Ärm.zip: "A*" is no mask for Ä
        {"Arm.zip", 9},
    };
    for (const Case& c : cases) Write(c.name, "x");
    Configure(
        "[INTERFACE]\n"
        "HIGHLIGHT 14 \u00e5*\n"
        "HIGHLIGHT 13 \u00d6*.TXT\n"
        "HIGHLIGHT 12 \u03c9*\n"
        "HIGHLIGHT 11 *.\u041b\u0421\u0422\n"
        "HIGHLIGHT 10 *.\x87\x88\x8f\n"
        "HIGHLIGHT 9 A*\n");
    DialogHarness h;
    auto d = Open(work);
    auto& list = dynamic_cast<TDirEntryListBox&>(*d->fileList);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDirEntry* found = nullptr;
        for (int32_t i = 0; i < list.Range && !found; ++i)
            if (ShownFileNameOfCells(list.Entry(i)->name, list.Entry(i)->wide) == ShownFileName(c.name))
                found = list.Entry(i);
        ASSERT_NE(found, nullptr) << testing::PrintToString(Texts(list));
        EXPECT_EQ(found->color, c.color);
    }
}

TEST_F(OpenListTest, FocusedEntryFillsTheNameLineAndThePane) {
    DialogHarness h;
    TOpenFileDialog* d = h.Program().deskTop->Insert(Open(work + "/*.lst"));
    auto& list = dynamic_cast<TDirEntryListBox&>(*d->fileList);
    Write("a.lst", "x\n");
    d->ReadDirectory(work, "*.lst");
    list.Select();
    struct Case {
        std::string entry;
        std::string line;
        std::string pane;  // the start of the pane's row
    };
    const Case cases[] = {
        {"DOCS/", "DOCS/*.lst", "DOCS" + std::string(13, ' ') + "Directory"},
        {"../", "../*.lst", ".." + std::string(15, ' ') + "Directory"},
        {"LISTS", lists + "/*.lst", lists + "/"},
        {"In", "/fido/in/*.lst", "/fido/in/"},
        {"[/]", "/*.lst", "/"},
        {"a.lst", "a.lst", "a.lst" + std::string(20, ' ') + "2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        list.FocusItem(IndexOf(list, c.entry));
        EXPECT_EQ(d->fileName->Text(), c.line);
        EXPECT_EQ(TQuickInfoPane::Describe(d->infoPane->fileBlock, 45).substr(0, c.pane.size()), c.pane);
    }
    // The line the operator is typing in is left alone.
    d->fileName->Select();
    d->fileName->SetText("typed");
    list.FocusItem(IndexOf(list, "DOCS/"));
    EXPECT_EQ(d->fileName->Text(), "typed");
    // A focus message without an entry: the pane says so.
    message(d, evBroadcast, cmFileFocused, nullptr);
    EXPECT_TRUE(d->infoPane->noRecord);
    EXPECT_FALSE(d->infoPane->hasEntry);
    h.Program().deskTop->Remove(d);
}

TEST_F(OpenListTest, LongNamesShownShortenedInThePaneKeptWholeInTheLine) {
    DialogHarness h;
    TOpenFileDialog* d = h.Program().deskTop->Insert(Open(work));
    auto& list = dynamic_cast<TDirEntryListBox&>(*d->fileList);
    list.Select();
    list.FocusItem(IndexOf(list, "nevernever-febbs-2-200-509.txt"));
    EXPECT_EQ(d->fileName->Text(), "nevernever-febbs-2-200-509.txt");
    const std::string pane = TQuickInfoPane::Describe(d->infoPane->fileBlock, 45);
    EXPECT_EQ(pane.size(), 45u);
    EXPECT_EQ(pane.substr(0, 16), "nevernever-febbs");
    EXPECT_EQ(pane.substr(16, 10), "         2");
    h.Program().deskTop->Remove(d);
}

TEST_F(OpenListTest, TypingSearchesByNamePrefix) {
    DialogHarness h;
    TOpenFileDialog* d = h.Program().deskTop->Insert(Open(work));
    auto& list = dynamic_cast<TDirEntryListBox&>(*d->fileList);
    list.Select();
    struct Step {
        std::vector<uint16_t> keys;
        std::string focused;
        std::string prefix;
    };
    const Step steps[] = {
        {{'n'}, "nevernever-febbs-2-200-509.txt", "n"},
        {{'o'}, "nodes.arj", "no"},
        {{'d', 'e', 's', '.', 'z'}, "NODES.ZIP", "nodes.z"},
        {{'q'}, "NODES.ZIP", "nodes.z"},  // no match: ignored
        {{kbBack, kbBack}, "NODES.ZIP", "nodes"},
        {{kbBack, kbBack, kbBack, kbBack, kbBack}, "NODES.ZIP", ""},
        {{'l'}, "LISTS", "l"},  // quick directories come before directories and files
        {{'i', 's', 't', '.'}, "LIST.TXT", "list."},
        {{kbHome}, "../", ""},  // any other move starts afresh
        {{'D'}, "DOCS/", "D"},
        {{'.'}, "DOCS/", "D"},  // no extension to jump to
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.focused + " / " + s.prefix);
        for (uint16_t k : s.keys) SendKey(list, k);
        EXPECT_EQ(list.GetText(list.Focused, 255), s.focused);
        EXPECT_EQ(list.SearchPrefix(), s.prefix);
    }
    // The name line followed the search.
    EXPECT_EQ(d->fileName->Text(), "DOCS/*");
    // Back in the list after the name line, the search starts afresh.
    d->fileName->Select();
    list.Select();
    EXPECT_EQ(list.SearchPrefix(), "");
    SendText(list, "RE");
    EXPECT_EQ(list.GetText(list.Focused, 255), "README");
    h.Program().deskTop->Remove(d);
}

// "ÅÄÖ.lst" and "Mål" have letters cp866 lacks: shown in them, found by
// them as typed (case aside), and opened by their real names. "Aa.lst"
// reads like "ÅÄÖ.lst" in stand-ins and comes first.
TEST_F(OpenListTest, NamesWithLettersCp866LacksShownFoundAndOpened) {
    const std::string aao = "\u00c5\u00c4\u00d6.lst", mal = "M\u00e5l";
    Write(aao, "x\n");
    Write("Aa.lst", "x\n");
    MakeDir(mal);
    DialogHarness h;
    TOpenFileDialog* d = h.Program().deskTop->Insert(Open(work + "/*.lst"));
    auto& list = dynamic_cast<TDirEntryListBox&>(*d->fileList);
    list.Select();
    const auto typeWide = [&](char32_t cp) {
        TEvent e = TEvent::Key(kbNoKey);
        e.keyDown.wide = cp;
        list.HandleEvent(e);
    };
    const auto screenHas = [&](const std::string& utf8) {
        h.Program().Flush();
        for (int y = 0; y < 25; ++y)
            if (h.Term().RowUtf8(y).find(utf8) != std::string::npos) return true;
        return false;
    };
    typeWide(U'\u00e5');
    ASSERT_EQ(list.GetText(list.Focused, 255), "AAO.lst");
    typeWide(U'\u00c4');
    EXPECT_EQ(list.GetText(list.Focused, 255), "AAO.lst");
    EXPECT_EQ(list.SearchPrefix(), "aA");  // the stand-ins of what was typed
    SendKey(list, kbBack);
    SendKey(list, kbBack);
    SendKey(list, 'a');
    EXPECT_EQ(list.GetText(list.Focused, 255), "Aa.lst");  // a plain "a" is no "å"
    list.FocusItem(IndexOf(list, "AAO.lst"));
    EXPECT_EQ(d->fileName->Text(), "AAO.lst");
    EXPECT_EQ(d->GetFileName(), work + "/" + aao);
    // List, name line and pane: three times on screen.
    h.Program().Flush();
    int rows = 0;
    for (int y = 0; y < 25; ++y) rows += h.Term().RowUtf8(y).find(aao) != std::string::npos;
    EXPECT_EQ(rows, 3) << testing::PrintToString(h.Term().ScreenUtf8());
    list.FocusItem(IndexOf(list, "Mal/"));
    EXPECT_EQ(d->GetFileName(), work + "/" + mal + "/*.lst");
    EXPECT_TRUE(screenHas(mal + "/*.lst"));
    h.Program().deskTop->Remove(d);
}

// The name line's history keeps such a name: chosen from it in a later
// dialog, the line shows it in its letters and it opens the real file; a
// name in a directory so named too.
TEST_F(OpenListTest, HistoryKeepsNamesWithLettersCp866Lacks) {
    ClearHistory();
    const std::string aao = "\u00c5\u00c4\u00d6.lst", mal = "M\u00e5l";
    Write(aao, "x\n");
    Write(mal + "/" + aao, "x\n");
    DialogHarness h;
    for (const std::string& chosen : {aao, mal + "/" + aao}) {
        SCOPED_TRACE(chosen);
        // First dialog: the name goes into the line and is opened.
        {
            TOpenFileDialog* d = h.Program().deskTop->Insert(Open(work + "/*.lst"));
            TShownText typed;
            ShowFileName(chosen, typed);
            d->fileName->SetText(typed.cells, typed.wide);
            TEvent record = TEvent::Broadcast(cmRecordHistory);
            d->HandleEvent(record);
            h.Program().deskTop->Remove(d);
        }
        // Second dialog: the newest entry of the history, through its window.
        TOpenFileDialog* d = h.Program().deskTop->Insert(Open(work + "/*.lst"));
        d->fileName->Select();
        bool shown = false;
        h.AtIdle([&] {
            for (int y = 0; y < h.Term().Rows(); ++y)
                shown = shown || h.Term().RowUtf8(y).find(chosen) != std::string::npos;
            h.Key(kbEnter);
        });
        SendKey(*d, kbDown);
        EXPECT_TRUE(shown);
        EXPECT_EQ(d->GetFileName(), work + "/" + chosen);
        h.Program().Flush();
        EXPECT_NE(h.Term().RowUtf8(d->fileName->MakeGlobal({0, 0}).y).find(chosen), std::string::npos);
        h.Program().deskTop->Remove(d);
    }
    ClearHistory();
}

// A name written decomposed (as macOS tools write "Å": "A" and a
// combining ring) shows composed, is found by the composed letter typed,
// and opens the file as stored.
TEST_F(OpenListTest, DecomposedNamesShownComposedFoundAndOpened) {
    const std::string nfd = "A\u030aA\u0308O\u0308.lst", nfc = "\u00c5\u00c4\u00d6.lst";
    Write(nfd, "x\n");
    Write("Aa.lst", "x\n");
    DialogHarness h;
    TOpenFileDialog* d = h.Program().deskTop->Insert(Open(work + "/*.lst"));
    auto& list = dynamic_cast<TDirEntryListBox&>(*d->fileList);
    list.Select();
    TEvent e = TEvent::Key(kbNoKey);
    e.keyDown.wide = U'\u00e5';
    list.HandleEvent(e);
    ASSERT_EQ(list.GetText(list.Focused, 255), "AAO.lst");
    EXPECT_EQ(d->GetFileName(), work + "/" + nfd);
    // List, name line and pane.
    h.Program().Flush();
    int rows = 0;
    for (int y = 0; y < 25; ++y) rows += h.Term().RowUtf8(y).find(nfc) != std::string::npos;
    EXPECT_EQ(rows, 3) << testing::PrintToString(h.Term().ScreenUtf8());
    EXPECT_TRUE(d->Valid(cmFileOpen));
    // A mask typed with the letter lists it, and only it.
    d->fileName->SetText("A*.lst", {{0, U'\u00c5'}});
    EXPECT_FALSE(d->Valid(cmFileOpen));
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"../", "In", "LISTS", "DOCS/", "lists/", "AAO.lst", "[/]"}));
    h.Program().deskTop->Remove(d);
}

}  // namespace
}  // namespace nivra::test
