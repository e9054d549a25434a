/*
 * Lists an archive's members and extracts single ones, through built-in readers or by running the
 * archiver as a child whose output goes to a fixed file in TEMP. ListArchive picks the archiver by
 * path, gathers raw entries, drops names that give no file name and leaves sorting, duplicates and
 * colours to PrepareMembers. ExtractMember removes an old target first and judges success by the
 * file that appears, not by the exit code. Because the output names are fixed, two commands of the
 * same kind must not run at once.
 */
#include "extern/ArchiveList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "config/Config.h"
#include "config/Strings.h"
#include "extern/ArchiveReaders.h"
#include "extern/Child.h"
#include "extern/TempFiles.h"
#include "filelist/Highlight.h"
#include "platform/Paths.h"
#include "tui/core/Cp866Case.h"

namespace nivra {
namespace {

// Where one name is the start of the other, the shorter comes first: "ab" before "ABC". The bytes
// are compared unsigned, so letters above 127 sort after ASCII.
int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t x = Cp866Upper(static_cast<uint8_t>(a[i]));
        const uint8_t y = Cp866Upper(static_cast<uint8_t>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The extension is compared in capitals, and an archiver with no reader here gives an empty list.
std::vector<TDirEntry> BuiltInMembers(const TArchiver& a, std::string_view path) {
    const TFileSource src{std::string(path)};
    if (a.Ext == ".ARJ") return ReadArjMembers(src);
    if (a.Ext == ".RAR") return ReadRarMembers(src);
    if (a.Ext == ".ZIP") return ReadZipMembers(src);
    return {};
}

TCapture Capture() { return ArchiverPipe() ? TCapture::Pipe : TCapture::Redirect; }

// Empties (or creates) a file the shell will append to.
void EmptyFile(const std::string& path) {
    // Without the truncation, an appended listing would follow the previous one and old members
    // would be read again.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) ::close(fd);
}

// A file that cannot be opened gives an empty string, which ParseListOutput turns into no members.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Comparing device and inode recognises one file under different spellings or links. When either
// path is missing the answer is false, the usual case for a target not extracted before.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat x {}, y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// A nested archive named like the member it holds would be overwritten
// while it is read: it moves aside first, under a name of its own.
std::string MoveAsideIfTarget(const std::string& archive, const std::string& target) {
    if (!SameFile(archive, target)) return archive;
    static int counter = 0;
    // The counter keeps moved archives of this run apart: "$$1-inner.zip", then "$$2-inner.zip".
    const std::string moved = TempDirectory() + "$$" + std::to_string(++counter) + "-" + BaseName(target);
    if (::rename(archive.c_str(), moved.c_str()) != 0) return archive;
    AddTempFile(moved);
    return moved;
}

bool IsRegular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// The byte comparison breaks ties, so "A.txt" and "a.txt" have a fixed order and only identical
// names count as equal. PrepareMembers relies on this to bring duplicates side by side.
bool MemberLess(const TDirEntry& a, const TDirEntry& b) {
    const int c = CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

uint8_t MemberColor(std::string_view name) {
    const uint8_t color = HighlightColor(name);
    return color != 0 ? color : kPlainMemberColor;
}

void PrepareMembers(std::vector<TDirEntry>& members) {
    // std::unique drops only neighbours, so the sort must come first. It is stable, so of several
    // records with one name the first one found survives, with its size and time.
    std::stable_sort(members.begin(), members.end(), MemberLess);
    members.erase(std::unique(members.begin(), members.end(),
                              [](const TDirEntry& a, const TDirEntry& b) { return a.name == b.name; }),
                  members.end());
    for (TDirEntry& m : members) {
        m.attr = kMemberAttr;
        m.color = MemberColor(m.name);
    }
}

std::vector<TDirEntry> ParseListOutput(std::string_view text, const TArchiver& a) {
    std::vector<TDirEntry> out;
    // Without a BeginFiles marker the listing starts at the first line; an EndFiles line then ends
    // it for good. With a marker, a later BeginFiles line opens another block.
    bool inside = a.BeginFiles.empty();
    // NameColumn counts from 1, so 14 becomes index 13; 0 or a negative value is taken as column
    // 1.
    const std::size_t column = static_cast<std::size_t>(std::max(a.NameColumn, 1) - 1);
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!inside) {
            // The marker line itself is skipped before the end test. Both markers can therefore be
            // the same text: the first dashed line opens the block and the next one closes it.
            inside = !a.BeginFiles.empty() && line.find(a.BeginFiles) != std::string_view::npos;
            continue;
        }
        if (!a.EndFiles.empty() && line.find(a.EndFiles) != std::string_view::npos) {
            inside = false;
            continue;
        }
        if (line.size() <= column) continue;
        const std::string_view rest = line.substr(column);
        // With column 1, "a.c  120" gives "a.c". A name that reaches the end of the line is taken
        // whole, and a blank in the name column gives an empty name, which is skipped.
        const std::string name(rest.substr(0, rest.find_first_of(" \t")));
        if (name.empty()) continue;
        TDirEntry e;
        e.attr = kMemberAttr;
        e.name = name;
        out.push_back(std::move(e));
    }
    return out;
}

TListResult ListArchive(std::string_view path) {
    TListResult r;
    const int idx = ArchiverFor(path);
    if (idx < 0) return r;
    const TArchiver& a = Archivers()[static_cast<std::size_t>(idx)];
    r.command = ArcCommand(idx, TArcKind::List, path, "");
    // An empty command selects the built-in reader, which needs no TEMP and leaves exitCode at 0.
    if (r.command.empty()) {
        r.members = BuiltInMembers(a, path);
    } else if (!TempDirectory().empty()) {
        const std::string out = TempDirectory() + kListOutputName;
        EmptyFile(out);
        AddTempFile(out);
        RunChild(r.command, out, Capture());
        r.exitCode = ChildExitCode();
        r.members = ParseListOutput(ReadWhole(out), a);
    } else {
        // Without TEMP the command is not run; the nonzero code makes Failed() report it, since
        // there are no members either.
        r.exitCode = -1;
    }
    // A name that would leave TEMP is not offered at all.
    std::erase_if(r.members, [](const TDirEntry& m) { return MemberFileName(m.name).empty(); });
    PrepareMembers(r.members);
    return r;
}

TExtractResult ExtractMember(std::string_view archive, const std::string& member) {
    TExtractResult r;
    const std::string name = MemberFileName(member);
    if (name.empty() || TempDirectory().empty()) return r;
    r.file = TempDirectory() + name;
    const int idx = ArchiverFor(archive);
    // This first call only asks whether an extract command exists, before any file is moved. The
    // command that runs is built again below, because the archive's path may have changed by then.
    if (ArcCommand(idx, TArcKind::Extract, archive, member).empty()) return r;
    const std::string source = MoveAsideIfTarget(std::string(archive), r.file);
    r.command = ArcCommand(idx, TArcKind::Extract, source, member);
    const std::string out = TempDirectory() + kExtractOutputName;
    // Both files go on the temporary-file list before the command runs, so they are listed even
    // when it fails.
    AddTempFile(r.file);
    AddTempFile(out);
    // An open window may still show the old file: unlinking leaves it its
    // copy, where writing over it would change what it shows.
    ::unlink(r.file.c_str());
    RunChild(r.command, out, Capture());
    r.exitCode = ChildExitCode();
    // The old file was unlinked above, so a regular file here comes from this command. It counts
    // as success even when the archiver ended with a nonzero code.
    r.ok = IsRegular(r.file);
    return r;
}

std::string ArchiverFailureText(const std::string& command, int exitCode) {
    // The result is two lines parted by \r, the reason and then the command, each starting with
    // the control byte \x03.
    std::string text = exitCode == 127 ? "The archiver program was not found:"
                                       : "The archiver failed (exit code " + std::to_string(exitCode) + "):";
    return "\x03" + text + "\r\x03" + command;
}

}  // namespace nivra
