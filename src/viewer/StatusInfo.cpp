#include "viewer/StatusInfo.h"

#include "config/Messages.h"
#include "filelist/LineRec.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "tui/core/FormatStr.h"
#include "viewer/FileListViewer.h"
#include "viewer/ListText.h"

namespace nivra {

namespace {

// Above this many bytes the totals are shown in KBytes.
constexpr int32_t kKiloThreshold = 99999;

// Message numbers of the bottom line's texts.
enum : int {
    msgLoadingFile = 8,
    msgNoFileLoaded = 55,
    msgFileBytes = 56,
    msgFileKBytes = 57,
    msgTaggedBytes = 58,
    msgTaggedKBytes = 59,
    msgCpsLine = 60,
    msgTimeLine = 61,
};

void FillFocusedEntry(TStatusInfo& info, const TFileListViewer& viewer) {
    info.Size = -1;
    info.Name = " ";
    const int32_t focused = viewer.FocusedLine();
    if (!viewer.HasLine(focused)) return;
    TLineInfo line;
    viewer.List->GetLine(focused, line);
    if (line.Type() != ltFileEntry) return;
    info.Size = viewer.List->EntrySize(focused);
    const std::size_t end = line.SizeCol > 0 ? static_cast<std::size_t>(line.SizeCol - 1) : 0;
    TShownText shown;
    ShowInCells(viewer.Settings.ShownPage, line.Text.substr(0, std::min(end, line.Text.size())), shown);
    info.Name = std::move(shown.cells);
    info.NameWide = std::move(shown.wide);
}

// The file name message with the name's letters cp866 lacks placed. The
// message is the operator's (its text may put the name anywhere, padded),
// so the name goes in with a NUL at each such letter, a byte neither the
// message nor a file name holds (every byte of 32 or below ends a name);
// the k-th NUL of the result is then the k-th letter.
std::string FormatFileName(const TStatusInfo& info, const std::string& format, TStatusTexts& texts) {
    std::string marked = info.Name;
    for (const auto& [at, cp] : info.NameWide)
        if (at >= 0 && static_cast<std::size_t>(at) < marked.size())
            marked[static_cast<std::size_t>(at)] = '\0';
    std::string text = FormatStr(format, {marked, info.Size > kKiloThreshold ? info.Size / 1024 : info.Size});
    std::size_t next = 0;
    int cell = 0;
    for (char& c : text) {
        if (c == '~') continue;
        if (c == '\0' && next < info.NameWide.size()) {
            const auto& [at, cp] = info.NameWide[next++];
            c = info.Name[static_cast<std::size_t>(at)];
            texts.LeftWide.emplace_back(cell, cp);
        }
        ++cell;
    }
    return text;
}

}  // namespace

TStatusInfo::TStatusInfo() : Name(Message(msgNoFileLoaded)) {}

TStatusInfo StatusInfoOf(const TFileListViewer* viewer) {
    TStatusInfo info;
    if (!viewer) {
        info.Cps = -1;
        return info;
    }
    if (viewer->ListLoading()) {
        info.Loading = true;
        return info;
    }
    info.TaggedCount = viewer->TaggedCount;
    info.TaggedBytes = viewer->TaggedBytes;
    info.NewCount = viewer->NewMarks.Count();
    info.Line = viewer->FocusedLine() + 1;
    info.Lines = viewer->ListLines();
    if (viewer->Filtered()) {
        info.FilterEntries = static_cast<int32_t>(viewer->FilterRows.Entries().size());
        info.TotalEntries = viewer->FilterRows.TotalEntries();
    }
    info.Cps = viewer->Settings.CPS;
    FillFocusedEntry(info, *viewer);
    if (info.Cps > 0) {
        const int64_t bytes = info.TaggedBytes > 0 ? info.TaggedBytes : (info.Size > 0 ? info.Size : 0);
        const TDownloadTime t = DownloadTime(bytes, info.Cps);
        info.Hours = t.Hours;
        info.Minutes = t.Minutes;
        info.Seconds = t.Seconds;
    } else {
        info.Hours = info.Minutes = info.Seconds = 0;
    }
    return info;
}

TStatusTexts FormatStatus(const TStatusInfo& info) {
    TStatusTexts texts;
    if (info.Loading) {
        texts.Left = Message(msgLoadingFile);
        return texts;
    }
    if (info.TaggedCount > 0) {
        if (info.TaggedBytes > kKiloThreshold)
            texts.Left = FormatStr(Message(msgTaggedKBytes),
                                   {int64_t{info.TaggedBytes / 1024}, int64_t{info.TaggedCount}});
        else
            texts.Left =
                FormatStr(Message(msgTaggedBytes), {int64_t{info.TaggedBytes}, int64_t{info.TaggedCount}});
    } else if (info.Size > 0) {
        texts.Left =
            FormatFileName(info, Message(info.Size > kKiloThreshold ? msgFileKBytes : msgFileBytes), texts);
    } else {
        texts.Left = " ";
    }
    if (info.TaggedBytes > 0 || info.Size > 0)
        texts.Right =
            FormatStr(Message(msgTimeLine), {int64_t{info.Hours}, int64_t{info.Minutes},
                                             int64_t{info.Seconds}, int64_t{info.Line}, int64_t{info.Lines}});
    else
        texts.Right =
            FormatStr(Message(msgCpsLine), {int64_t{info.Cps}, int64_t{info.Line}, int64_t{info.Lines}});
    // Not in the message table: a message file written for either build
    // numbers its lines, and an appended text would shift them.
    if (info.NewCount > 0) texts.Right = " New ~" + std::to_string(info.NewCount) + "~ " + texts.Right;
    if (info.FilterEntries >= 0)
        texts.Right = " ~" + std::to_string(info.FilterEntries) + "~ of ~" +
                      std::to_string(info.TotalEntries) + "~ entries " + texts.Right;
    return texts;
}

}  // namespace nivra
