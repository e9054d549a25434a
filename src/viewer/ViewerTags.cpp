// Tagging: a tagged line is a file entry for which the freq manager holds a
// freq. The viewer marks the line in the store (so the index keeps it),
// keeps the running totals and tells the manager of every tag and untag by
// broadcasts to the application.

#include <algorithm>

#include "config/Commands.h"
#include "config/Debug.h"
#include "config/Strings.h"
#include "filelist/ListStore.h"
#include "filelist/MatchMask.h"
#include "freq/Freq.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Program.h"
#include "viewer/FileListViewer.h"
#include "viewer/ProgressWindow.h"
#include "viewer/ViewerSettings.h"

namespace nivra {

namespace {

constexpr uint8_t kMarks = lfTagged | lfRequested;
// Window title of a DFS tag: the list, an arrow, the area's board.
const char* const kDfsArrow = "\xCD\xCD\xCD>";
// Space acts only on lines whose size column lies past this.
constexpr uint8_t kMinToggleSizeCol = 5;
constexpr int kMaskLength = 50;
constexpr uint8_t kMaskHistory = 123;
// Lines between two progress updates of a selection.
constexpr int32_t kProgressStep = 4096;
const TRect kProgressBounds(0, 4, 50, 10);

// The text before the size column (a 1-based position in the raw text).
std::string_view NamePart(std::string_view text, uint8_t sizeCol) {
    const std::size_t end = sizeCol > 0 ? std::size_t{sizeCol} - 1 : 0;
    return text.substr(0, std::min(end, text.size()));
}

// From a 1-based column to the end; empty when the line is shorter.
std::string FromColumn(std::string_view text, uint8_t col) {
    const std::size_t start = col > 0 ? std::size_t{col} - 1 : 0;
    return start < text.size() ? std::string(text.substr(start)) : std::string();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The case table as one lookup per byte: the selection folds every name.
struct TUpperTable {
    char map[256];
    TUpperTable() {
        for (int c = 0; c < 256; ++c) map[c] = UpCaseChar(static_cast<char>(c));
    }
};

void AssignUpper(std::string& out, std::string_view in) {
    static const TUpperTable table;
    out.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = table.map[static_cast<unsigned char>(in[i])];
}

// While a selection runs, the area whose To dialog was shown last.
struct TBulkScope {
    explicit TBulkScope(int32_t& asked) : asked_(asked) { asked_ = -1; }
    ~TBulkScope() { asked_ = TFileListViewer::kNotBulk; }
    int32_t& asked_;
};

TView* Broadcast(uint16_t command, void* info) {
    return TProgram::application ? message(TProgram::application, evBroadcast, command, info) : nullptr;
}

}  // namespace

// The freqs tagged in this viewer read their list through it while it is
// open; as it closes the manager builds them whole (cmFreqOriginGone) and
// the origin is cut off.
class TViewerFreqOrigin : public TFreqOrigin {
public:
    TViewerFreqOrigin(const TFileListViewer& viewer, std::string listName)
        : TFreqOrigin(std::move(listName)), viewer_(&viewer) {}
    std::string FileName(int32_t line) const override {
        return viewer_ ? viewer_->EntryName(line) : std::string();
    }
    std::vector<std::string> Desc(int32_t line) const override {
        return viewer_ ? viewer_->EntryDesc(line) : std::vector<std::string>{};
    }
    void Detach() { viewer_ = nullptr; }

private:
    const TFileListViewer* viewer_;
};

void TFileListViewer::ReleaseFreqOrigin() {
    if (!freqOrigin_) return;
    Broadcast(cmFreqOriginGone, freqOrigin_.get());
    static_cast<TViewerFreqOrigin&>(*freqOrigin_).Detach();
    freqOrigin_.reset();
}

std::string TFileListViewer::EntryName(int32_t line) const {
    if (!HasLine(line)) return {};
    return TrimRight(NamePart(List->LineText(line), List->GetLineRec(line).SizeCol));
}

std::vector<std::string> TFileListViewer::EntryDesc(int32_t line) const {
    if (!HasLine(line)) return {};
    const uint8_t descCol = List->GetLineRec(line).DescCol;
    std::vector<std::string> desc;
    desc.push_back(FromColumn(List->LineText(line), descCol));
    // Indented comment lines below the entry continue its description.
    for (int32_t next = line + 1; HasLine(next); ++next) {
        if ((List->LineTypeFlags(next) & kLineTypeMask) != ltOther) break;
        desc.push_back(FromColumn(List->LineText(next), descCol));
    }
    return desc;
}

std::unique_ptr<TFreq> TFileListViewer::BuildFreq(int32_t line) const {
    if (!HasLine(line)) return nullptr;
    if (List->GetLineRec(line).TypeFlags != ltFileEntry) return nullptr;
    const TFreqDest dest = CurrentDest();
    auto freq = std::make_unique<TFreq>(EntryName(line), ListName, dest.From, dest.To, line, EntryDesc(line),
                                        dest.Attr);
    freq->Page = dest.Page;
    return freq;
}

const std::shared_ptr<TFreqOrigin>& TFileListViewer::FreqOrigin() {
    if (!freqOrigin_ || freqOrigin_->ListName() != ListName) {
        ReleaseFreqOrigin();
        freqOrigin_ = std::make_shared<TViewerFreqOrigin>(*this, ListName);
    }
    return freqOrigin_;
}

TFreqDest TFileListViewer::CurrentDest() const {
    return {Settings.From, Settings.To, Settings.Attr, Settings.ShownPage};
}

void TFileListViewer::TakeDfsDestination(int32_t line) {
    const int32_t count = List->Areas.Count();
    if (count <= 0) return;
    const int32_t index = std::clamp(AreaOfLine(line), int32_t{0}, count - 1);
    TAreaRec& area = List->Areas.At(index);
    if (area.Address.Zone <= 0) {
        // The answer (or, after Cancel, the address as it was) becomes
        // the area's, as a To dialog in DFS mode does. A selection asks
        // once per area: a Cancel, or an answer without a zone, must not
        // bring the dialog back for every further file of the area.
        if (index != bulkAskedArea_)
            RunAddressDialog("Set address To:", "~T~o:", Settings.To, TAddressKind::To, &List->Addresses,
                             AddrIndex);
        if (bulkAskedArea_ != kNotBulk) bulkAskedArea_ = index;
        area.Address = Settings.To;
    }
    Settings.To = area.Address;
    // Most tags of a selection fall in the area of the one before.
    if (!SameAddress(dfsTitleAddress_, Settings.To) || dfsTitle_.cells.empty()) {
        dfsTitleAddress_ = Settings.To;
        dfsTitle_ = TitleName();
        dfsTitle_.cells += kDfsArrow + FormatAddress(Settings.To);
    }
    SetWindowTitle(dfsTitle_);
}

void TFileListViewer::EnableFreqCommands() {
    TCommandSet set = TCommandSet::None();
    for (uint16_t cmd : {cmFreqRemove, cmFreqEdit, cmFreqList, cmFreqCreate}) set += cmd;
    EnableCommands(set);
}

namespace {

// Adds a tag to the batch under the viewer's destination of the moment
// (the one before it, as a rule: compared in place, not copied per tag).
void AddTag(TTagBatch& batch, int32_t line, const TListSettings& s) {
    const bool same = !batch.Dests.empty() && [&] {
        const TFreqDest& last = batch.Dests.back();
        return last.Attr == s.Attr && last.Page == s.ShownPage && SameAddress(last.To, s.To) &&
               SameAddress(last.From, s.From) && last.To.Name == s.To.Name && last.From.Name == s.From.Name;
    }();
    if (!same) batch.Dests.push_back({s.From, s.To, s.Attr, s.ShownPage});
    batch.Tags.push_back({line, static_cast<uint32_t>(batch.Dests.size() - 1)});
}

}  // namespace

int32_t TFileListViewer::SendTags(TTagBatch& batch) {
    if (batch.Tags.empty()) return 0;
    batch.Origin = FreqOrigin();
    // Answered: the manager holds a freq for every line now.
    if (!Broadcast(cmFreqAddTagged, &batch)) return 0;
    EnableFreqCommands();
    for (const TTagBatch::Tag& tag : batch.Tags) {
        TaggedBytes += List->EntrySize(tag.Line);
        List->SetLineFlags(tag.Line, List->LineTypeFlags(tag.Line) | lfTagged);
    }
    TaggedCount += static_cast<int32_t>(batch.Tags.size());
    return static_cast<int32_t>(batch.Tags.size());
}

int32_t TFileListViewer::SendUntags(std::vector<int32_t> lines) {
    if (lines.empty() || !freqOrigin_) return 0;
    // The manager matches by line, file name and list name only.
    TUntagBatch batch{freqOrigin_.get(), std::move(lines)};
    if (!Broadcast(cmFreqRemoveTagged, &batch)) return 0;
    for (int32_t line : batch.Lines) {
        TaggedBytes -= List->EntrySize(line);
        List->SetLineFlags(line, List->LineTypeFlags(line) & ~lfTagged);
    }
    TaggedCount -= static_cast<int32_t>(batch.Lines.size());
    return static_cast<int32_t>(batch.Lines.size());
}

bool TFileListViewer::TagLine(int32_t line) {
    if (!HasLine(line)) return false;
    if (List->GetLineRec(line).TypeFlags != ltFileEntry) return false;
    if (DfsMode) TakeDfsDestination(line);
    TTagBatch batch;
    AddTag(batch, line, Settings);
    return SendTags(batch) == 1;
}

bool TFileListViewer::UntagLine(int32_t line) {
    if (!HasLine(line)) return false;
    if (!(List->GetLineRec(line).TypeFlags & lfTagged)) return false;
    return SendUntags({line}) == 1;
}

bool TFileListViewer::ForgetTag(int32_t line) {
    if (!HasLine(line)) return false;
    const TLineRec rec = List->GetLineRec(line);
    if (!(rec.TypeFlags & lfTagged)) return false;
    TaggedBytes -= List->EntrySize(line);
    --TaggedCount;
    List->SetLineFlags(line, rec.TypeFlags & ~lfTagged);
    return true;
}

bool TFileListViewer::MarkRequested(int32_t line) {
    if (!HasLine(line)) return false;
    const TLineRec rec = List->GetLineRec(line);
    // Only file entries carry marks.
    if (rec.Type() != ltFileEntry) return false;
    const bool wasTagged = (rec.TypeFlags & lfTagged) != 0;
    if (wasTagged) {
        TaggedBytes -= List->EntrySize(line);
        --TaggedCount;
    }
    List->SetLineFlags(line, static_cast<uint8_t>(rec.Type() | lfRequested));
    return wasTagged;
}

void TFileListViewer::ToggleTag() {
    const int32_t focused = FocusedLine();
    DebugTrace("ListVie2/TFileListViewer.HandleEvent", "cmTagFile, focused=" + std::to_string(focused));
    ++DrawLock;
    if (HasLine(focused)) {
        const TLineRec rec = List->GetLineRec(focused);
        if (rec.SizeCol > kMinToggleSizeCol) {
            if (rec.TypeFlags & lfTagged)
                UntagLine(focused);
            else if (!(rec.TypeFlags & kMarks))
                TagLine(focused);
        }
    }
    if (Focused < Range - 1) FocusItem(Focused + 1);
    --DrawLock;
    DrawView();
    UpdateIndicator();
}

void TFileListViewer::MaskCommand(bool select) {
    DebugTrace("ListVie2/TFileListViewer.HandleEvent", select ? "cmSelectMask" : "cmDeSelectMask");
    const TInputBoxResult box = InputBox(select ? "Select files" : "Unselect files", "Input file mask", "*",
                                         kMaskLength, kMaskHistory, true);
    if (box.command == cmCancel) return;
    SelectByMask(box.text, select, box.wide);
}

int32_t TFileListViewer::SelectByMask(std::string mask, bool select,
                                      const std::vector<std::pair<int, char32_t>>& wide) {
    if (!List || !List->IsLoaded()) return 0;
    // A mask with letters cp866 lacks is matched by characters, each
    // name's in its list's page, case ignored for every letter.
    const bool byLetters = !wide.empty();
    const std::u32string letters = byLetters ? FoldedCharacters(TShownText{mask, wide}) : std::u32string();
    UpCaseStr(mask);
    auto shown = TMessageWindow::ShowOnDesktop(std::make_unique<TProgressWindow>(
        kProgressBounds, select ? "Select files" : "Unselect files", pfBar | pfNumbers));
    auto* progress = static_cast<TProgressWindow*>(shown);
    TBulkScope bulk(bulkAskedArea_);
    // One broadcast for the whole selection: the manager takes the lines
    // as a batch.
    TTagBatch tags;
    std::vector<int32_t> untags;
    std::string name;
    TShownText cells;
    const int32_t lines = std::min(ListLines(), List->LineCount());
    for (int32_t n = 0; n < lines; ++n) {
        if (progress && n % kProgressStep == 0) progress->SetProgress(n, lines);
        // The filter view selects among the entries it shows.
        if (Filtered() && !FilterRows.Shows(n)) continue;
        // Only the record is read for most lines; the text of an entry
        // only when its marks allow the change.
        const uint8_t flags = List->LineTypeFlags(n);
        if ((flags & kLineTypeMask) != ltFileEntry) continue;
        if (select ? flags != ltFileEntry : (flags & lfTagged) == 0) continue;
        const std::string_view entry = TrimView(NamePart(List->LineText(n), List->GetLineRec(n).SizeCol));
        if (byLetters) {
            ShowInCells(Settings.ShownPage, entry, cells);
            if (!MatchMask(FoldedCharacters(cells), letters)) continue;
        } else if (Settings.ShownPage == TCodePage::Cp866) {
            AssignUpper(name, entry);
        } else {
            // The typed mask is cp866: the name is compared in the cells it
            // shows in, one per letter; a letter cp866 lacks matches only
            // a wildcard.
            ShowInCells(Settings.ShownPage, entry, cells);
            for (const auto& [at, cp] : cells.wide) cells.cells[static_cast<std::size_t>(at)] = '\0';
            AssignUpper(name, cells.cells);
        }
        if (!byLetters && !MatchMask(name, mask)) continue;
        if (!select) {
            untags.push_back(n);
            continue;
        }
        if (DfsMode) TakeDfsDestination(n);
        AddTag(tags, n, Settings);
    }
    const int32_t changed = select ? SendTags(tags) : SendUntags(std::move(untags));
    TMessageWindow::RemoveFromDesktop(progress);
    return changed;
}

void TFileListViewer::RestoreTags() {
    if (!List || !List->IsLoaded()) return;
    // A mark stands for a freq: one from an earlier run is put back to the
    // manager, and cleared when nobody takes it.
    TBulkScope bulk(bulkAskedArea_);
    TTagBatch tags;
    for (int32_t n = 0; n < List->LineCount(); ++n) {
        const uint8_t flags = List->LineTypeFlags(n);
        if (!(flags & lfTagged)) continue;
        List->SetLineFlags(n, flags & ~lfTagged);
        if ((flags & ~lfTagged) != ltFileEntry) continue;
        if (DfsMode) TakeDfsDestination(n);
        AddTag(tags, n, Settings);
    }
    SendTags(tags);
}

void TFileListViewer::DragStep(int32_t row, bool tagging) {
    const int32_t line = RowLine(row);
    if (tagging)
        TagLine(line);
    else
        UntagLine(line);
}

// The right button tags (or untags) every line the mouse passes while held;
// the mode is chosen at the press.
void TFileListViewer::DragTag(TEvent& event) {
    if (Range <= 0) {
        ClearEvent(event);
        return;
    }
    const int32_t pressed = std::min(ItemAt(MakeLocal(event.mouse.where)), Range - 1);
    const bool tagging = TaggedCount == 0 ||
                         (HasLine(RowLine(pressed)) && List->LineTypeFlags(RowLine(pressed)) == ltFileEntry);
    int32_t last = -1;  // the last line acted on
    auto sweepTo = [&](int32_t target) {
        target = std::clamp(target, int32_t{0}, Range - 1);
        if (target != Focused) FocusItemNum(target);
        // Lines skipped by a fast move count as passed.
        const int32_t from = last < 0 ? target : last;
        const int32_t step = target >= from ? 1 : -1;
        for (int32_t l = from;; l += step) {
            if (l != last) DragStep(l, tagging);
            if (l == target) break;
        }
        last = target;
        DrawView();
    };
    do {
        const TPoint m = MakeLocal(event.mouse.where);
        int32_t target = Focused;
        if (GetExtent().Contains(m))
            target = ItemAt(m);
        else if (event.what == evMouseAuto && m.y < 0 && Focused > 0)
            target = Focused - 1;
        else if (event.what == evMouseAuto && m.y >= size.y && Focused < Range - 1)
            target = Focused + 1;
        sweepTo(target);
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    // The release position is included.
    if (event.what == evMouseUp && GetExtent().Contains(MakeLocal(event.mouse.where)))
        sweepTo(ItemAt(MakeLocal(event.mouse.where)));
    UpdateIndicator();
    ClearEvent(event);
}

}  // namespace nivra
