/*
 * Adapts the standard file dialog by handing it a file list, a name line and an information pane
 * of the program's own, bundled by Setup. A quick-directory record holds an index into QuickDirs()
 * in its time field, and both the name line and the pane look its path up there. ValidName judges
 * a name by its text and its directory, while CheckFile looks at the file itself and reports a
 * refusal through ShowError or ShowEmptyFile.
 */
#include "dialogs/OpenFileDialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "config/Commands.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "dialogs/DirEntryList.h"
#include "dialogs/QuickDirs.h"
#include "dialogs/QuickFileList.h"
#include "platform/FileNameText.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

namespace {

constexpr int kNameMax = 255;  // bytes of one path component
constexpr int kPathMax = 4096;
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The parts travel inside the returned struct as unique_ptrs, so their ownership passes along with
// it. Their 1 by 1 bounds are only placeholders.
TFileDialogSetup Setup(int height) {
    TFileDialogSetup s;
    s.height = height;
    s.helpCommand = cmContextHelp;
    s.fileList = std::make_unique<TQuickFileList>(TRect(0, 0, 1, 1), nullptr);
    s.nameLine = std::make_unique<TQuickNameLine>();
    s.infoPane = std::make_unique<TQuickInfoPane>();
    return s;
}

int DesktopRows() { return TProgram::deskTop != nullptr ? TProgram::deskTop->size.y : 23; }

bool ComponentsFit(const std::string& path) {
    if (path.size() > kPathMax || path.find('\0') != std::string::npos) return false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = path.find('/', from);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        // Empty components pass: "a//b" is measured as 1, 0 and 1 bytes, and a closing "/" leaves
        // a last component of 0. A component of 255 bytes fits, one of 256 does not.
        if (end - from > kNameMax) return false;
        if (slash == std::string::npos) return true;
        from = slash + 1;
    }
}

}  // namespace

TQuickNameLine::TQuickNameLine() : TFileInputLine(TRect(0, 0, 1, 1), 255) {}

std::string TQuickNameLine::TextFor(const TDirEntry& entry, const std::string& mask) const {
    if (entry.attr & faQuickDir) {
        const std::vector<TQuickDir>& dirs = QuickDirs();
        if (entry.time < dirs.size()) return ShownFileName(dirs[entry.time].path) + mask;
        return mask;
    }
    if (entry.IsDirectory()) {
        const bool endsInSlash = !entry.name.empty() && entry.name.back() == '/';
        return entry.name + (endsInSlash ? "" : "/") + mask;
    }
    return entry.name;
}

std::vector<std::pair<int, char32_t>> TQuickNameLine::WideFor(const TDirEntry& entry) const {
    // For a quick directory the line shows the path from the table, so positions that refer to
    // entry.name would mark the wrong cells.
    if (entry.attr & (faQuickDir | faDrive)) return {};
    return entry.wide;
}

TQuickInfoPane::TQuickInfoPane() : TFileInfoPane(TRect(0, 0, 1, 1)) {}

std::string TQuickInfoPane::Describe(const TDirEntry& e, int width) {
    if (e.attr & (faQuickDir | faDrive)) {
        const std::vector<TQuickDir>& dirs = QuickDirs();
        return e.time < dirs.size() ? ShownFileName(dirs[e.time].path) : e.name;
    }
    char size[24];
    if (e.IsDirectory()) {
        std::snprintf(size, sizeof size, "%s", "Directory");
    } else {
        std::snprintf(size, sizeof size, "%lld", static_cast<long long>(e.size));
    }
    const unsigned month = (e.time >> 21) & 0x0F;
    char tail[64];
    std::snprintf(tail, sizeof tail, " %9s %s %2u, %4u %02u:%02u", size,
                  month >= 1 && month <= 12 ? kMonths[month - 1] : "???", (e.time >> 16) & 0x1F,
                  ((e.time >> 25) & 0x7F) + 1980, (e.time >> 11) & 0x1F, (e.time >> 5) & 0x3F);
    // The tail takes 29 cells while the size fits in nine, so a width of 47 leaves 18 for the
    // name. A longer size takes its extra cells from the name, which keeps at least one.
    const int room = std::max(width - static_cast<int>(std::strlen(tail)), 1);
    std::string name = e.name.substr(0, static_cast<std::size_t>(room));
    name.resize(static_cast<std::size_t>(room), ' ');
    return name + tail;
}

void TQuickInfoPane::Draw() {
    const uint8_t color = MapColor(1);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, ' ', color, size.x);
        if (y == size.y - 1 && (hasEntry || noRecord))
            b.MoveStr(1, hasEntry ? Describe(fileBlock, size.x - 2) : std::string("! ERROR !"), color);
        if (y == size.y - 1 && hasEntry && !(fileBlock.attr & (faQuickDir | faDrive))) {
            // The name leads the row, cut where the row's tail begins.
            const std::string row = Describe(fileBlock, size.x - 2);
            const std::size_t kept = std::min(row.size(), fileBlock.name.size());
            const int room = row.compare(0, kept, fileBlock.name, 0, kept) == 0 ? static_cast<int>(kept) : 0;
            for (const auto& [at, cp] : fileBlock.wide)
                if (at < room) b.PutWide(1 + at, cp);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

int TOpenFileDialog::HeightFor(int desktopRows) { return std::max(desktopRows - 4, 12); }

TOpenFileDialog::TOpenFileDialog(const std::string& start, std::string aTitle, const std::string& inputName,
                                 uint16_t aOptions, uint8_t histId)
    : TFileDialog(CutStr(start), std::move(aTitle), inputName, aOptions, histId,
                  Setup(HeightFor(DesktopRows()))) {}

bool TOpenFileDialog::ValidName(const std::string& path) const {
    // The tests on the text come first, so a name with a NUL or an overlong component never gets
    // as far as the directory lookup.
    return !NameOf(path).empty() && ComponentsFit(path) && IsShownDirectory(ExpandPath(DirOf(path), "/"));
}

bool TOpenFileDialog::CheckFile(const std::string& path) {
    struct stat st {};
    const std::string real = RealFileName(path);
    // stat follows symbolic links, so a link to a regular file is accepted. Directories and
    // devices get the same message as a missing file.
    if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        ShowError(TFileError::FileNotFound, ShownText(path));
        return false;
    }
    if (st.st_size == 0) {
        ShowEmptyFile(path);
        return false;
    }
    return true;
}

void TOpenFileDialog::ShowError(TFileError error, const TShownText& name) {
    switch (error) {
        case TFileError::InvalidDirectory:
            MessageBox(Message(3), mfError | mfOKButton);
            break;
        case TFileError::InvalidFileName:
            MessageBox(Message(5), mfError | mfOKButton);
            break;
        case TFileError::FileNotFound:
            // A deep path would wrap out of the box: its end names the file.
            MessageBox(Message(2), {PathFittingWidth(name, kMessageBoxWidth - 5)}, mfError | mfOKButton);
            break;
    }
}

void TOpenFileDialog::ShowEmptyFile(const std::string&) { MessageBox(Message(4), mfError | mfOKButton); }

}  // namespace nivra
