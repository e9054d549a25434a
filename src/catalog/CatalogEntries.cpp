/*
 * Turns a loaded list into the entries the catalog stores. SnapshotEntries walks the line table,
 * keeps the file entries and notes for each its columns, size and board number; ReadEntries then
 * cuts the name, date and description out of the text at those columns. Board numbers are indexes
 * into the snapshot's boards, where element 0 is the list's own board. A snapshot therefore has
 * meaning only with the store it was taken from.
 */
#include "catalog/CatalogEntries.h"

#include <algorithm>
#include <string_view>

#include "filelist/Crc32.h"
#include "filelist/ListStore.h"
#include "platform/Paths.h"

namespace nivra {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// From one position before a column on, so that either build's columns
// (1-based or 0-based) take the whole field once trimmed, as the list
// macros read it.
std::string_view Field(std::string_view text, int from, int to) {
    // With from 14 and to 24 the field is indexes 13 to 22; from 0 and from 1 both start at index
    // 0.
    const std::size_t start = from > 1 ? static_cast<std::size_t>(from - 1) : 0;
    if (start >= text.size()) return {};
    // A `to` of 0 or 1 means up to the end of the line, which is how the description is taken.
    const std::size_t end = to > 1 ? std::min(text.size(), static_cast<std::size_t>(to - 1)) : text.size();
    // Columns out of order give an empty field; without the test the subtraction would wrap to a
    // huge length.
    return end > start ? text.substr(start, end - start) : std::string_view{};
}

uint16_t BoardIndex(std::vector<std::string>& boards, const std::string& board) {
    for (std::size_t i = 0; i < boards.size(); ++i)
        if (boards[i] == board) return static_cast<uint16_t>(i);
    boards.push_back(board);
    return static_cast<uint16_t>(boards.size() - 1);
}

}  // namespace

TEntrySnapshot SnapshotEntries(const TListStore& store, const std::string& path, const FtnAddress& to) {
    TEntrySnapshot snap;
    snap.path = path;
    snap.name = BaseName(SlashPath(path));
    snap.crc = store.ListCRC();
    FtnAddress board = to;
    if (board.Zone == 0 && store.Addresses.Count() > 0) board = store.Addresses.At(0);
    // Set before the areas are numbered: BoardIndex searches element 0 too, so an area with the
    // list's own address gets 0 and no second entry.
    snap.boards[0] = board.Zone != 0 ? FormatAddress(board) : std::string();
    // An area's own board, by area; 0 (the list's) when it names none.
    const bool dfs = store.Header().AreasWithAddresses == 1;
    std::vector<uint16_t> areaBoard(static_cast<std::size_t>(store.Areas.Count()), 0);
    if (dfs)
        for (int a = 0; a < store.Areas.Count(); ++a)
            if (store.Areas.At(a).Address.Zone != 0)
                areaBoard[static_cast<std::size_t>(a)] =
                    BoardIndex(snap.boards, FormatAddress(store.Areas.At(a).Address));
    // At most a line each: one allocation, and the pages never touched are
    // never taken from the system.
    snap.refs.reserve(static_cast<std::size_t>(store.LineCount()));
    int area = -1;
    const int areas = store.Areas.Count();
    for (int a = 0; a < areas; ++a)
        snap.areas.emplace_back(store.Areas.At(a).FirstLine, store.Areas.At(a).Name);
    for (int32_t n = 0; n < store.LineCount(); ++n) {
        while (area + 1 < areas && store.Areas.At(area + 1).FirstLine <= n) ++area;
        const TLineRec rec = store.GetLineRec(n);
        if (rec.Type() != ltFileEntry) continue;
        TEntrySnapshot::Ref ref;
        ref.line = n;
        ref.board = area >= 0 ? areaBoard[static_cast<std::size_t>(area)] : 0;
        ref.sizeCol = rec.SizeCol;
        ref.dateCol = rec.DateCol;
        ref.descCol = rec.DescCol;
        ref.size = store.EntrySize(n);
        snap.refs.push_back(ref);
    }
    return snap;
}

TCatalogList ReadEntries(const TListStore& store, const TEntrySnapshot& snapshot) {
    TCatalogList list;
    list.name = snapshot.name;
    list.path = snapshot.path;
    list.crc = snapshot.crc;
    list.boards = snapshot.boards;
    list.areas = snapshot.areas;
    list.entries.reserve(snapshot.refs.size());
    for (const TEntrySnapshot::Ref& ref : snapshot.refs) {
        const std::string_view text = store.LineText(ref.line);
        TCatalogEntry e;
        e.line = ref.line;
        e.board = ref.board;
        e.name = std::string(Trimmed(Field(text, 0, ref.sizeCol)));
        e.size = ref.size;
        e.date = std::string(Trimmed(Field(text, ref.dateCol, ref.descCol)));
        const std::string_view desc = Trimmed(Field(text, ref.descCol, 0));
        // The digest is of the trimmed text, so a description that differs just in its outer
        // blanks counts as the same.
        e.digest = Crc32Update(0, desc.data(), desc.size());
        list.entries.push_back(std::move(e));
    }
    return list;
}

TCatalogList CatalogListOf(const TListStore& store, const std::string& path, const FtnAddress& to) {
    return ReadEntries(store, SnapshotEntries(store, path, to));
}

}  // namespace nivra
