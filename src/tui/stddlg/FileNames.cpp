#include "tui/stddlg/FileNames.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/Cp866Case.h"
#include "platform/DosTime.h"
#include "platform/FileNameText.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace nivra {

namespace fs = std::filesystem;

namespace {

// '*' any run, '?' one element; `same` compares an element of the name
// with one of the mask.
template <typename Text, typename Same>
bool Match(const Text& name, const Text& mask, Same same) {
    std::size_t n = 0, m = 0, starM = Text::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || same(mask[m], name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != Text::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

int64_t UnixTimeOf(const fs::directory_entry& e) {
    std::error_code ec;
    const auto ft = e.last_write_time(ec);
    if (ec) return 0;
    const auto sys = std::chrono::file_clock::to_sys(ft);
    return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

TDirEntry RecordOf(const fs::directory_entry& e, bool isDir) {
    TDirEntry r;
    TShownText shown;
    ShowFileName(e.path().filename().string(), shown);
    r.name = std::move(shown.cells);
    r.wide = std::move(shown.wide);
    r.attr = isDir ? faDirectory : faArchive;
    r.time = PackDosDateTime(UnixTimeOf(e));
    if (!isDir) {
        std::error_code ec;
        const auto size = e.file_size(ec);
        r.size = ec ? 0 : static_cast<int64_t>(size);
    }
    return r;
}

}  // namespace

bool MatchWildcard(std::string_view name, std::string_view mask) {
    if (mask == "*" || mask == "*.*") return true;
    // cp866 on both sides (every name the old way): byte against byte.
    // A side with letters cp866 lacks is compared by characters, so that
    // "å*" finds "Åsa" and "?" takes one letter, not one byte of it.
    if (!KeptInUtf8(name) && !KeptInUtf8(mask))
        return Match(name, mask, [](char a, char b) { return Cp866Upper(a) == Cp866Upper(b); });
    return Match(FoldedShownName(name), FoldedShownName(mask), [](char32_t a, char32_t b) { return a == b; });
}

std::string ExpandPath(std::string_view name, std::string_view dir) {
    fs::path p(name);
    if (p.is_relative()) {
        std::error_code ec;
        p = (dir.empty() ? fs::path(ShownFileName(fs::current_path(ec).string()))
                         : fs::path(std::string(dir))) /
            p;
    }
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string DirOf(std::string_view path) { return DirPart(path); }

std::string NameOf(std::string_view path) { return BaseName(path); }

bool IsShownDirectory(const std::string& path) { return !path.empty() && IsDirectory(RealFileName(path)); }

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(RealFileName(path), ec);
}

bool ValidFileName(std::string_view name) {
    return !name.empty() && name.find_first_of(";,=+<>|\"[]") == std::string_view::npos;
}

bool ReadDirectory(const std::string& shownDir, std::string_view mask, std::vector<TDirEntry>& out) {
    const std::string dir = RealFileName(shownDir);
    // ".." comes first so that even an unreadable directory can be left.
    if (fs::path(dir).lexically_normal() != fs::path("/")) {
        TDirEntry up;
        up.name = "..";
        up.attr = faDirectory;
        // The parent's own time when it can be read, like any directory
        // shown; a made-up one only when it cannot.
        std::error_code upEc;
        const fs::directory_entry parent(fs::path(dir) / "..", upEc);
        up.time = PackDosDateTime(upEc ? 0 : UnixTimeOf(parent));
        out.push_back(up);
    }
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        const fs::directory_entry& e = *it;
        const std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeEc;
        if (e.is_directory(typeEc)) {
            out.push_back(RecordOf(e, true));
        } else if (e.is_regular_file(typeEc)) {
            // Matched in the form a typed mask takes: a name stored
            // decomposed as composed, as the name line gives its letters.
            TShownText shown;
            ShowFileName(name, shown);
            if (MatchWildcard(ShownFileNameOfCells(shown.cells, shown.wide), mask))
                out.push_back(RecordOf(e, false));
        }
    }
    return true;
}

}  // namespace nivra
