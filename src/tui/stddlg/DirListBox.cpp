/*
 * Lays a directory out as an indented tree of list rows and reports what the user does with them.
 * NewDirectory fills two parallel lists, the row texts for the base list and the full paths for
 * PathOf, so one index serves both. Focus moves and choices go to the owner with this box as
 * infoPtr, and the box doesn't relist itself.
 */
#include "tui/stddlg/DirListBox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tui/core/Commands.h"
#include "tui/stddlg/FileNames.h"
#include "tui/views/Group.h"

namespace nivra {

namespace {

// Tree lines in code page 866.
const std::string kLast = "\xC0\xC4";   // corner and line
const std::string kInner = "\xC3\xC4";  // tee and line

// Empty parts are dropped, so "/home//user/" gives "home" and "user", and "/" gives nothing.
std::vector<std::string> Components(const std::string& dir) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < dir.size()) {
        const std::size_t slash = dir.find('/', pos);
        const std::size_t end = slash == std::string::npos ? dir.size() : slash;
        if (end > pos) parts.push_back(dir.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

}  // namespace

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* aVScrollBar) : TListBox(bounds, 1, aVScrollBar) {}

std::vector<std::string> TDirListBox::ReadSubdirs(const std::string& aDir) const {
    std::vector<TDirEntry> found;
    std::vector<std::string> names;
    if (!ReadDirectory(aDir, "*", found)) return names;
    for (const TDirEntry& r : found) {
        // The parent already has its own row higher in the tree, so ".." is skipped.
        if (r.IsDirectory() && r.name != "..") names.push_back(r.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void TDirListBox::NewDirectory(const std::string& aDir) {
    dir = aDir;
    std::vector<std::string> texts{"/"};
    paths = {"/"};
    std::string path;
    const std::vector<std::string> parts = Components(aDir);
    // Each level indents two more columns: "/usr/lib" gives "/", then "usr" at column 0 and "lib"
    // at column 2, its subdirectories start at column 4, and cur is 2.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        path += "/" + parts[i];
        texts.push_back(std::string(2 * i, ' ') + kLast + parts[i]);
        paths.push_back(path);
    }
    cur = static_cast<int32_t>(paths.size()) - 1;
    const std::vector<std::string> subdirs = ReadSubdirs(aDir);
    for (std::size_t i = 0; i < subdirs.size(); ++i) {
        const bool last = i + 1 == subdirs.size();
        texts.push_back(std::string(2 * parts.size(), ' ') + (last ? kLast : kInner) + subdirs[i]);
        // For the root, path is still empty here, so a subdirectory becomes "/bin" and not
        // "//bin".
        paths.push_back(path + "/" + subdirs[i]);
    }
    NewList(std::move(texts));
    // The paths must be complete by now, because focusing broadcasts cmDirFocused and the dialog
    // answers by calling PathOf.
    FocusItem(cur);
}

std::string TDirListBox::PathOf(int32_t item) const {
    if (item < 0 || item >= static_cast<int32_t>(paths.size())) return {};
    return paths[static_cast<std::size_t>(item)];
}

void TDirListBox::FocusItem(int32_t item) {
    TListBox::FocusItem(item);
    message(owner, evBroadcast, cmDirFocused, this);
}

void TDirListBox::SelectItem(int32_t) { message(owner, evCommand, cmChangeDir, this); }

}  // namespace nivra
