#pragma once
// "New files of all boards": the catalog's new files of every board in one
// window, one row per file, "list board | area | name size date", by board,
// list and line (so by area within a list). Enter opens the file's list (or brings its window to the front)
// on the file's line; Space tags or untags it as Space in "Search all
// lists" does. The rows come from the catalog as the command runs; the
// window stays until closed, and the command run again fills it anew.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "tui/views/ListViewer.h"
#include "tui/views/Window.h"

namespace nivra {

struct TNewFileRow {
    TNewFile file;
    bool tagged = false;  // tagged through this window and not untagged since
};

class TNewFilesViewer : public TListViewer {
public:
    TNewFilesViewer(const TRect& bounds, TScrollBar* vBar);

    void HandleEvent(TEvent& event) override;
    std::string GetText(int32_t item, int maxLen) const override;

    void SetFiles(std::vector<TNewFile> files);
    const std::vector<TNewFileRow>& Rows() const { return rows_; }

    // Enter and Space on row `item`; false when the list cannot be opened
    // or the file is not there.
    bool OpenFile(int32_t item);
    bool TagFile(int32_t item);

private:
    std::vector<TNewFileRow> rows_;
};

class TNewFilesWindow : public TWindow {
public:
    explicit TNewFilesWindow(const TRect& bounds);
    TNewFilesViewer* Viewer() const { return viewer_; }

private:
    TNewFilesViewer* viewer_ = nullptr;
};

// The line of `list` (a loaded viewer's store) that holds the entry
// `name`: `line` when it still does, else the first entry of that name;
// -1 when none has it. The list may have changed since it was recorded.
class TListStore;
int32_t FindNewFileLine(const TListStore& list, int32_t line, const std::string& name);
// Opens the list at `path` (or brings its window to the front) focused on
// the entry `name` found as FindNewFileLine finds it; false when the list
// cannot be opened or has no such entry. A packed list's path is its
// archive, and `list` the list's name in it (default: the path's name).
bool OpenListOnEntry(const std::string& path, int32_t line, const std::string& name,
                     const std::string& list = {});

// cmNewFiles: asks since when (empty: each board's latest list), reads
// the catalog and shows the window (made when there is none). Null when
// cancelled or when the catalog has nothing to say (a box says why).
TNewFilesWindow* ShowNewFiles();

}  // namespace nivra
