#include "tui/stddlg/DirListBox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/FileNameText.h"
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

// The last component of a shown path as cells, with the letters cp866
// lacks; made from the real path, as every view of file names is.
TShownText LastComponentCells(const std::string& shownPath) {
    TShownText all;
    ShowFileName(RealFileName(shownPath), all);
    const std::size_t slash = all.cells.rfind('/');
    const int from = slash == std::string::npos ? 0 : static_cast<int>(slash) + 1;
    TShownText last{all.cells.substr(static_cast<std::size_t>(from)), {}};
    for (const auto& [at, cp] : all.wide)
        if (at >= from) last.wide.emplace_back(at - from, cp);
    return last;
}

}  // namespace

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* aVScrollBar) : TListBox(bounds, 1, aVScrollBar) {}

std::vector<std::string> TDirListBox::ReadSubdirs(const std::string& aDir) const {
    std::vector<TDirEntry> found;
    std::vector<std::string> names;
    if (!ReadDirectory(aDir, "*", found)) return names;
    for (const TDirEntry& r : found) {
        // The shown name of the directory itself, not its stand-ins.
        if (r.IsDirectory() && r.name != "..") names.push_back(ShownFileNameOfCells(r.name, r.wide));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void TDirListBox::NewDirectory(const std::string& aDir) {
    dir = aDir;
    std::vector<std::string> texts{"/"};
    paths = {"/"};
    wides = {{}};
    std::string path;
    const auto add = [&](const std::string& prefix, const std::string& entry) {
        const TShownText name = LastComponentCells(entry);
        texts.push_back(prefix + name.cells);
        std::vector<std::pair<int, char32_t>> wide;
        for (const auto& [at, cp] : name.wide) wide.emplace_back(static_cast<int>(prefix.size()) + at, cp);
        wides.push_back(std::move(wide));
        paths.push_back(entry);
    };
    const std::vector<std::string> parts = Components(aDir);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        path += "/" + parts[i];
        add(std::string(2 * i, ' ') + kLast, path);
    }
    cur = static_cast<int32_t>(paths.size()) - 1;
    const std::vector<std::string> subdirs = ReadSubdirs(aDir);
    for (std::size_t i = 0; i < subdirs.size(); ++i) {
        const bool last = i + 1 == subdirs.size();
        add(std::string(2 * parts.size(), ' ') + (last ? kLast : kInner), path + "/" + subdirs[i]);
    }
    NewList(std::move(texts));
    FocusItem(cur);
}

std::vector<std::pair<int, char32_t>> TDirListBox::GetWide(int32_t item) const {
    if (item < 0 || item >= static_cast<int32_t>(wides.size())) return {};
    return wides[static_cast<std::size_t>(item)];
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
