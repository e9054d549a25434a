#pragma once
// "Requests": the request history in one window, a row per request,
// "when | state | board | file | list:line", oldest first. Enter opens the
// request's list (or brings its window to the front) on its line; Ctrl+R
// makes a pending freq again of one not received; Del deletes the row
// from the history; Ctrl+F filters by state and board. The states are
// brought up to date when the window is filled. File names show as the
// request's list reads them (its code page), list names as the file
// system has them.

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/Requests.h"
#include "tui/views/ListViewer.h"
#include "tui/views/Window.h"

namespace nivra {

class TRequestsViewer : public TListViewer {
public:
    TRequestsViewer(const TRect& bounds, TScrollBar* vBar);

    void HandleEvent(TEvent& event) override;
    std::string GetText(int32_t item, int maxLen) const override;
    std::vector<std::pair<int, char32_t>> GetWide(int32_t item) const override;

    // Reads the history again with the filter; false (a box says why)
    // when there is none to read.
    bool Refill();
    const std::vector<TRequestRecord>& Rows() const { return rows_; }
    TRequestFilter Filter;

    // Enter, Ctrl+R and Del on row `item`; false when nothing was done.
    bool OpenRequest(int32_t item);
    bool RequestAgain(int32_t item);
    bool DeleteRow(int32_t item);
    // Ctrl+F: asks for the state and the board; false when cancelled.
    bool AskFilter();

private:
    TShownText RowText(int32_t item) const;
    std::vector<TRequestRecord> rows_;
};

class TRequestsWindow : public TWindow {
public:
    explicit TRequestsWindow(const TRect& bounds);
    TRequestsViewer* Viewer() const { return viewer_; }
    void UpdateTitle();

private:
    TRequestsViewer* viewer_ = nullptr;
};

// cmRequests: the window (made when there is none), filled anew. Null when
// there is no history to show (a box says why).
TRequestsWindow* ShowRequests();

}  // namespace nivra
