/*
 * Rebuilds the set of marked lines from the received rows of the request history when its
 * generation number moves, and reports a change only when the new set differs, which spares
 * needless redraws.
 */
#include "viewer/ReceivedMarks.h"

#include "catalog/Requests.h"
#include "freq/RequestRecorder.h"
#include "viewer/NewFilesWindow.h"

namespace nivra {

bool TReceivedMarks::Poll(const std::string& listName, const FtnAddress& board, bool anyBoard,
                          const TListStore& list) {
    if (generation_ == HistoryGeneration()) return false;
    // Noted before the read, so after a failed read the old marks stay until the history changes
    // again.
    generation_ = HistoryGeneration();
    TCatalog* catalog = HistoryCatalog();
    if (!catalog) return false;
    std::optional<std::vector<TReceivedLine>> rows = ReceivedLines(*catalog, listName);
    if (!rows) return false;
    const std::string key = RequestBoardKey(FormatAddress(board));
    std::unordered_set<int32_t> lines;
    for (const TReceivedLine& r : *rows) {
        if (!anyBoard && r.board != key) continue;
        // The list may have moved on since the request: the entry is found
        // again by its name.
        const int32_t line = FindNewFileLine(list, r.line, r.file);
        if (line >= 0) lines.insert(line);
    }
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    return true;
}

}  // namespace nivra
