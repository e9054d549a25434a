/*
 * Lists the catalog's new files in one window and leads from a row to the entry in its list.
 * ShowNewFiles asks for a date, queries the catalog and fills the viewer through SetFiles, using
 * the window already open if there is one. Opening a row goes through OpenRowWindow, which unpacks
 * a list recorded from an archive, and then FocusEntry, which looks the entry up by name because
 * the recorded line may be out of date. Tagging needs a window only for packed lists.
 */
#include "viewer/NewFilesWindow.h"

#include <algorithm>
#include <filesystem>

#include "archive/ChooseArchive.h"
#include "config/HelpContexts.h"
#include "config/Strings.h"
#include "filelist/LineRec.h"
#include "filelist/ListStore.h"
#include "platform/FileNameText.h"
#include "platform/Paths.h"
#include "tui/core/Keys.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/ScrollBar.h"
#include "viewer/ArchiveUi.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"
#include "viewer/SearchAllWindow.h"

namespace nivra {

namespace {

constexpr int kBoardWidth = 26;
constexpr int kAreaWidth = 16;
constexpr int kNameWidth = 14;
constexpr char kDivider = '\xB3';
constexpr char kRowTagMark = '\xFB';  // the check mark of code page 866
constexpr uint8_t kSinceHistory = 124;
constexpr int kDateLength = 10;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The entry name of a file-entry line, as the catalog took it.
std::string_view EntryName(const TListStore& list, int32_t line) {
    const TLineRec rec = list.GetLineRec(line);
    if (rec.Type() != ltFileEntry) return {};
    std::string_view text = list.LineText(line);
    // SizeCol counts from 1 and the name ends before it: with 14 the name is looked for in the
    // first 13 characters. With 0 nothing is left and the name is empty.
    text = text.substr(0, std::min<std::size_t>(text.size(), rec.SizeCol > 0 ? rec.SizeCol - 1u : 0u));
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

TNewFilesWindow* FindNewFilesWindow() {
    if (!TProgram::deskTop) return nullptr;
    return static_cast<TNewFilesWindow*>(
        TProgram::deskTop->FirstThat([](TView* v) { return dynamic_cast<TNewFilesWindow*>(v) != nullptr; }));
}

// The window of a row's list: by its path or, for a list recorded from an
// archive, by the archive and the list's (the member's) name.
TFileWindow* FindRowWindow(const TNewFile& f) {
    if (!IsPackedList(f.path)) return FindListWindow(f.path);
    if (!TProgram::deskTop) return nullptr;
    // The viewer's list is an unpacked copy, so its own path says nothing of the archive;
    // ArchivePath and the member's name must both match. The name is put in upper case first, so
    // f.list has to be in upper case too. With `ec` given, an archive that is gone counts as no
    // match instead of throwing.
    return static_cast<TFileWindow*>(TProgram::deskTop->FirstThat([&](TView* v) {
        auto* w = dynamic_cast<TFileWindow*>(v);
        if (!w || !w->Viewer() || !w->Viewer()->List || w->Viewer()->ArchivePath.empty()) return false;
        std::error_code ec;
        return std::filesystem::equivalent(w->Viewer()->ArchivePath, f.path, ec) &&
               UpCaseCopy(BaseName(SlashPath(w->Viewer()->List->FileName()))) == f.list;
    }));
}

// A packed list is unpacked again as the operator would open it: the copy
// the catalog saw is gone after its run.
TFileWindow* OpenRowWindow(const TNewFile& f) {
    if (!IsPackedList(f.path)) return OpenListWindow(f.path, true);
    TFileWindow* w = FindRowWindow(f);
    if (w) {
        w->Select();
    } else {
        TAppArchiveUi ui;
        const std::string file = ExtractListMember(ConfiguredArchivers(), f.path, f.list, ui);
        // An empty name means there is no unpacked copy to show, so no window is made and the
        // callers get null.
        if (file.empty() || !TProgram::application) return nullptr;
        w = dynamic_cast<TFileWindow*>(
            TProgram::application->InsertWindow(std::make_unique<TFileWindow>(file, true, f.path)));
    }
    // The callers go on to search the list by name, which needs every line and not only a preview
    // of the first ones.
    if (w && w->Viewer()) w->Viewer()->FinishLoad();
    return w;
}

}  // namespace

int32_t FindNewFileLine(const TListStore& list, int32_t line, const std::string& name) {
    if (line >= 0 && line < list.LineCount() && EntryName(list, line) == name) return line;
    for (int32_t n = 0; n < list.LineCount(); ++n)
        if (EntryName(list, n) == name) return n;
    return -1;
}

TNewFilesViewer::TNewFilesViewer(const TRect& bounds, TScrollBar* vBar)
    : TListViewer(bounds, 1, nullptr, vBar) {
    growMode = gfGrowHiX | gfGrowHiY;
}

std::string TNewFilesViewer::GetText(int32_t item, int maxLen) const {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return {};
    const TNewFileRow& r = rows_[static_cast<std::size_t>(item)];
    std::string s;
    s += r.tagged ? kRowTagMark : ' ';
    // As the results of Search all lists name a board: its list, its address.
    const std::string board = r.file.list + (r.file.board.empty() ? "" : " " + r.file.board);
    s += ResultColumn(board, kBoardWidth) + kDivider + ResultColumn(r.file.area, kAreaWidth) + kDivider +
         ResultColumn(r.file.name, kNameWidth) + ' ' + std::to_string(r.file.size) + ' ' + r.file.date;
    // A negative maxLen would become a huge count in the cast; it gives an empty string instead.
    return s.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
}

// Every row starts untagged, so marks from an earlier filling do not carry over. Top and focus go
// back to 0 before the range is set, since the new list may be shorter than the old position.
void TNewFilesViewer::SetFiles(std::vector<TNewFile> files) {
    rows_.clear();
    for (TNewFile& f : files) rows_.push_back({std::move(f), false});
    TopItem = 0;
    Focused = 0;
    SetRange(static_cast<int32_t>(rows_.size()));
    DrawView();
}

void TNewFilesViewer::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && (event.keyDown.keyCode == kbEnter || event.keyDown.keyCode == kbSpace)) {
        // Read before ClearEvent wipes the event. The event is used up before the action, which
        // may open or select another window.
        const bool enter = event.keyDown.keyCode == kbEnter;
        ClearEvent(event);
        // Space moves on to the next row only after a successful tag, so that holding it down
        // marks a run of files; it stays put on the last row.
        if (enter)
            OpenFile(Focused);
        else if (TagFile(Focused) && Focused + 1 < Range)
            FocusItem(Focused + 1);
        DrawView();
        return;
    }
    TListViewer::HandleEvent(event);
}

namespace {

// The entry `name` focused in the window's list, found as FindNewFileLine
// finds it.
bool FocusEntry(TFileWindow* window, int32_t line, const std::string& name) {
    if (!window || !window->Viewer()->List) return false;
    TFileListViewer* viewer = window->Viewer();
    // An entry that is no longer there comes back as -1, and HasLine then ends the call with the
    // focus unmoved. The list's window stays open all the same.
    const int32_t found = FindNewFileLine(*viewer->List, line, name);
    if (!viewer->HasLine(found)) return false;
    viewer->FocusLine(found);
    viewer->DrawView();
    viewer->UpdateIndicator();
    return true;
}

}  // namespace

bool OpenListOnEntry(const std::string& path, int32_t line, const std::string& name,
                     const std::string& list) {
    // Only the fields OpenRowWindow looks at are filled. The list's name is put in upper case
    // because FindRowWindow compares it with an upper-cased name.
    TNewFile f;
    f.path = path;
    f.list = UpCaseCopy(list.empty() ? BaseName(SlashPath(path)) : list);
    return FocusEntry(OpenRowWindow(f), line, name);
}

bool TNewFilesViewer::OpenFile(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return false;
    const TNewFile& f = rows_[static_cast<std::size_t>(item)].file;
    return FocusEntry(OpenRowWindow(f), f.line, f.name);
}

bool TNewFilesViewer::TagFile(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return false;
    TNewFileRow& row = rows_[static_cast<std::size_t>(item)];
    int32_t line = row.file.line;
    std::string path = row.file.path;
    // A packed list is tagged in its unpacked copy's window.
    TFileWindow* open = IsPackedList(path) ? OpenRowWindow(row.file) : FindListWindow(path);
    // Without the unpacked copy there is no list file to tag: the row's path names the archive.
    if (IsPackedList(path) && !(open && open->Viewer()->List)) return false;
    if (open && open->Viewer()->List) {
        line = FindNewFileLine(*open->Viewer()->List, line, row.file.name);
        path = open->Viewer()->List->FileName();
    }
    // The line is -1 when the open list no longer has the entry, and then no tag is touched.
    return line >= 0 && ToggleListTag(path, line, dynamic_cast<TWindow*>(owner), row.tagged);
}

TNewFilesWindow::TNewFilesWindow(const TRect& bounds)
    : TWindow(bounds, "New files", TFileWindow::NextNumber()) {
    options |= ofTileable;
    helpCtx = hcNewFiles;
    TRect interior = GetExtent();
    interior.Grow(-1, -1);
    viewer_ =
        Insert(std::make_unique<TNewFilesViewer>(interior, StandardScrollBar(sbVertical | sbHandleKeyboard)));
}

TNewFilesWindow* ShowNewFiles() {
    const TInputBoxResult box = InputBox("New files", "Since (YYYY-MM-DD, empty: each board's last list)", "",
                                         kDateLength, kSinceHistory);
    if (box.command == cmCancel) return nullptr;
    // Left unset, this asks the catalog for each board's last list. A text that is no date ends
    // the command rather than falling back to that.
    std::optional<int64_t> since;
    if (!box.text.empty()) {
        since = ParseCatalogDate(box.text);
        if (!since) {
            MessageBox("Not a date: " + box.text, mfError | mfOKButton);
            return nullptr;
        }
    }
    const std::string path = CatalogPath();
    if (path.empty()) {
        MessageBox("The catalog of lists is turned off (CATALOG NO).", mfInformation | mfOKButton);
        return nullptr;
    }
    std::unique_ptr<TCatalog> catalog = TCatalog::Open(path);
    std::optional<std::vector<TNewFile>> files = catalog->NewFiles(since);
    // No value means the catalog could not answer, while an empty vector is a good answer and
    // shows a window with a count of 0. All these checks come before the window is touched, so a
    // failed command leaves the rows of an open one as they were.
    if (!files) {
        MessageBox("History of lists is unavailable:\r\x03%s",
                   {ShownPathText(catalog->Why(), kMessageBoxTextWidth)}, mfWarning | mfOKButton);
        return nullptr;
    }
    TNewFilesWindow* window = FindNewFilesWindow();
    if (!window && TProgram::application && TProgram::deskTop)
        window = static_cast<TNewFilesWindow*>(TProgram::application->InsertWindow(
            std::make_unique<TNewFilesWindow>(TProgram::deskTop->GetExtent())));
    if (!window) return nullptr;
    // Taken before the rows are moved out, as the title below still needs the count.
    const std::size_t count = files->size();
    window->Viewer()->SetFiles(std::move(*files));
    window->SetTitle("New files " +
                     (box.text.empty() ? std::string("in each board's last list") : "since " + box.text) +
                     ": " + std::to_string(count));
    window->Select();
    return window;
}

}  // namespace nivra
