// The list macros the viewer fills in for command and message templates:
// the list, its addresses and mode, the running totals, and the columns of
// the focused line (which the freq manager sets to the freq's line first).

#include <array>

#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "freq/Macros.h"
#include "viewer/FileListViewer.h"

namespace nivra {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// `count` characters from the 1-based position `pos` (clamped to the text).
std::string_view Part(std::string_view text, int pos, int count) {
    const std::size_t start = pos > 1 ? static_cast<std::size_t>(pos - 1) : 0;
    if (start >= text.size() || count <= 0) return {};
    return text.substr(start, static_cast<std::size_t>(count));
}

// The four column macros of a file entry; all empty for any other line.
struct TEntryColumns {
    std::string Name, Size, Date, Desc;
};

TEntryColumns ColumnsOf(const TLineInfo& line) {
    TEntryColumns c;
    if (line.Type() != ltFileEntry) return c;
    const std::string_view text = line.Text;
    const int sizeCol = line.SizeCol, dateCol = line.DateCol, descCol = line.DescCol;
    c.Name = Trimmed(text.substr(0, std::min<std::size_t>(sizeCol > 0 ? sizeCol - 1 : 0, text.size())));
    // Each field from one position before its column, as wide as the gap
    // to the next column, so the blank that leads it is taken and trimmed.
    c.Size = Trimmed(Part(text, sizeCol - 1, dateCol - sizeCol));
    c.Date = Trimmed(Part(text, dateCol - 1, descCol - dateCol));
    c.Desc = Trimmed(Part(text, descCol - 1, static_cast<int>(text.size()) + 1));
    return c;
}

const char* ModeWord(TRequestMode mode) {
    switch (mode) {
        case TRequestMode::Netmail:
            return "netmail";
        case TRequestMode::Bink:
            return "bink";
        default:
            return "unknown";
    }
}

}  // namespace

void TFileListViewer::ExpandListMacros(std::string& text, TMacroMode mode) const {
    TLineInfo focused;
    if (HasLine(FocusedLine())) List->GetLine(FocusedLine(), focused);
    TEntryColumns columns = ColumnsOf(focused);
    // The area of the focused line as it is now: the manager focuses a
    // freq's line just before asking, with no idle cycle in between.
    const std::array<TMacroValue, 18> macros = {{
        {"~LN", ListName},
        {"~LS", std::to_string(List ? List->ListSize() : 0)},
        {"~LD", {}},
        {"~LL", std::to_string(FocusedLine())},
        {"~AT", FormatAddress(Settings.To)},
        {"~AF", FormatAddress(Settings.From)},
        {"~NT", Settings.To.Name},
        {"~NF", Settings.From.Name},
        {"~FF", std::move(columns.Name)},
        {"~FS", std::move(columns.Size)},
        {"~FD", std::move(columns.Date)},
        {"~FC", std::move(columns.Desc)},
        {"~SF", std::to_string(TaggedCount)},
        {"~SS", std::to_string(TaggedBytes)},
        {"~AN", {}},
        {"~A#", std::to_string(AreaOfLine(FocusedLine()))},
        {"~MF", ModeWord(Settings.Mode)},
        {"~MV", DfsMode ? "dfs" : "normal"},
    }};
    ExpandMacroSet(text, macros, mode);
}

}  // namespace nivra
