#include "archive/ArchiveList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "archive/ArchiveReaders.h"
#include "config/Config.h"
#include "config/Strings.h"
#include "filelist/Highlight.h"
#include "platform/Cp866Case.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "process/Child.h"
#include "process/TempFiles.h"

namespace nivra {
namespace {

std::vector<TArchiveMember> BuiltInMembers(const TArchiver& a, std::string_view path) {
    const TFileSource src{std::string(path)};
    if (a.Ext == ".ARJ") return ReadArjMembers(src);
    if (a.Ext == ".RAR") return ReadRarMembers(src);
    if (a.Ext == ".ZIP") return ReadZipMembers(src);
    return {};
}

// The name at the start of a list line's name column: up to a tab, two
// blanks in a row (the gap before another column) or the end of the line,
// so that a name with a blank in it ("sp ace.txt") stays whole.
std::string NameAt(std::string_view rest) {
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != '\t' &&
           !(rest[end] == ' ' && (end + 1 == rest.size() || rest[end + 1] == ' ')))
        ++end;
    return std::string(rest.substr(0, end));
}

// The archive's own directory for the formats read here, whatever the
// extension's archiver lists: the names are the real ones (blanks, "*",
// sizes of any width), the sizes known. Empty when the archive is of
// another format or the reader finds nothing (a RAR 5, say).
std::vector<TArchiveMember> ExactMembers(std::string_view path) {
    const std::string format = ArchiveFormatOf(std::string(path));
    const TFileSource src{std::string(path)};
    if (format == "ZIP") return ReadZipMembers(src);
    if (format == "ARJ") return ReadArjMembers(src);
    if (format == "RAR") return ReadRarMembers(src);
    return {};
}

TCapture Capture(const TArchivers& arcs) { return arcs.pipe ? TCapture::Pipe : TCapture::Redirect; }

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// Empties (or creates) a file the shell will append to; "" or why not.
std::string EmptyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return ErrnoText("Cannot create", path, errno);
    ::close(fd);
    return {};
}

// The whole file in `out` (what was read, on a failure); "" or why it could
// not be read.
std::string ReadWhole(const std::string& path, std::string& out) {
    TFileBytes file = ReadWholeFile(path);
    out = std::move(file.bytes);
    if (file) return {};
    const bool opening = file.error.call == TFileError::TCall::Open;
    return ErrnoText(opening ? "Cannot open" : "Cannot read", path, file.error.code);
}

// What the archiver wrote on standard error, in the last lines.
std::string ErrorLinesOf(const std::string& path) {
    std::string text;
    ReadWhole(path, text);
    return LastLines(text);
}

TChildIoRules ArchiverIo(const std::string& errorFile) {
    TChildIoRules rules;
    rules.nullInput = true;
    rules.errorFile = errorFile;
    return rules;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat x {
    }, y{};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

// A nested archive named like the member it holds would be overwritten
// while it is read: it moves aside first, under a name of its own.
std::string MoveAsideIfTarget(const std::string& archive, const std::string& target) {
    if (!SameFile(archive, target)) return archive;
    static int counter = 0;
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

bool MemberLess(const TArchiveMember& a, const TArchiveMember& b) {
    const int c = Cp866CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
}

uint8_t MemberColor(std::string_view name) {
    const uint8_t color = HighlightColor(name);
    return color != 0 ? color : kPlainMemberColor;
}

void SortMembers(std::vector<TArchiveMember>& members) {
    std::stable_sort(members.begin(), members.end(), MemberLess);
    members.erase(
        std::unique(members.begin(), members.end(),
                    [](const TArchiveMember& a, const TArchiveMember& b) { return a.name == b.name; }),
        members.end());
}

void PrepareMembers(std::vector<TArchiveMember>& members) {
    SortMembers(members);
    for (TArchiveMember& m : members) {
        m.attr = kMemberAttr;
        m.color = MemberColor(m.name);
    }
}

std::vector<TArchiveMember> ParseListOutput(std::string_view text, const TArchiver& a) {
    std::vector<TArchiveMember> out;
    bool inside = a.BeginFiles.empty();
    const std::size_t column = static_cast<std::size_t>(std::max(a.NameColumn, 1) - 1);
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!inside) {
            inside = !a.BeginFiles.empty() && line.find(a.BeginFiles) != std::string_view::npos;
            continue;
        }
        if (!a.EndFiles.empty() && line.find(a.EndFiles) != std::string_view::npos) {
            inside = false;
            continue;
        }
        if (line.size() <= column) continue;
        const std::string name = NameAt(line.substr(column));
        if (name.empty()) continue;
        TArchiveMember e;
        e.attr = kMemberAttr;
        e.name = name;
        out.push_back(std::move(e));
    }
    return out;
}

bool ListedWithoutCommand(const TArchivers& arcs, std::string_view path) {
    const int idx = ArchiverFor(arcs, path);
    return idx >= 0 &&
           (ArcCommand(arcs, idx, TArcKind::List, path, "").empty() || !ExactMembers(path).empty());
}

TListResult ListArchive(const TArchivers& arcs, std::string_view path) {
    return ListArchive(arcs, path, true);
}

TListResult ListArchive(const TArchivers& arcs, std::string_view path, bool colors) {
    TListResult r;
    const int idx = ArchiverFor(arcs, path);
    if (idx < 0) return r;
    const TArchiver& a = arcs.table[static_cast<std::size_t>(idx)];
    r.command = ArcCommand(arcs, idx, TArcKind::List, path, "");
    if (r.command.empty()) {
        r.members = BuiltInMembers(a, path);
    } else if (std::vector<TArchiveMember> exact = ExactMembers(path); !exact.empty()) {
        r.command.clear();
        r.members = std::move(exact);
    } else if (!TempDirectory().empty()) {
        const std::string out = TempDirectory() + kListOutputName;
        const std::string err = TempDirectory() + kArchiverErrorName;
        AddTempFile(out);
        AddTempFile(err);
        r.readError = EmptyFile(out);
        if (r.readError.empty()) r.readError = EmptyFile(err);
        if (!r.readError.empty()) return r;
        RunChild(r.command, out, Capture(arcs), ArchiverIo(err));
        r.exitCode = ChildExitCode();
        r.cancelled = ChildCancelled();
        r.errorLines = ErrorLinesOf(err);
        std::string text;
        r.readError = ReadWhole(out, text);
        if (r.errorLines.empty() && r.exitCode != 0) r.errorLines = LastLines(text);
        if (!r.readError.empty() || r.cancelled) return r;
        r.members = ParseListOutput(text, a);
    } else {
        r.exitCode = -1;
    }
    // A name that would leave TEMP is not offered at all.
    std::erase_if(r.members, [](const TArchiveMember& m) { return MemberFileName(m.name).empty(); });
    if (colors)
        PrepareMembers(r.members);
    else
        SortMembers(r.members);
    return r;
}

TExtractResult ExtractMember(const TArchivers& arcs, std::string_view archive, const std::string& member,
                             uint64_t size) {
    TExtractResult r;
    const std::string name = MemberFileName(member);
    if (name.empty() || TempDirectory().empty()) return r;
    r.file = TempDirectory() + name;
    const int idx = ArchiverFor(arcs, archive);
    if (ArcCommand(arcs, idx, TArcKind::Extract, archive, member).empty()) return r;
    const int64_t room = FreeSpace(TempDirectory());
    if (size > 0 && room >= 0 && size > static_cast<uint64_t>(room)) {
        r.noRoom = true;
        r.command = ArcCommand(arcs, idx, TArcKind::Extract, archive, member);
        return r;
    }
    const std::string source = MoveAsideIfTarget(std::string(archive), r.file);
    r.command = ArcCommand(arcs, idx, TArcKind::Extract, source, member);
    const std::string out = TempDirectory() + kExtractOutputName;
    const std::string err = TempDirectory() + kArchiverErrorName;
    AddTempFile(r.file);
    AddTempFile(out);
    AddTempFile(err);
    EmptyFile(err);
    // An open window may still show the old file: unlinking leaves it its
    // copy, where writing over it would change what it shows.
    ::unlink(r.file.c_str());
    RunChild(r.command, out, Capture(arcs), ArchiverIo(err));
    r.exitCode = ChildExitCode();
    r.cancelled = ChildCancelled();
    r.errorLines = ErrorLinesOf(err);
    if (r.errorLines.empty() && r.exitCode != 0) {
        // Through the pipe window both streams went to the output file.
        std::string text;
        ReadWhole(out, text);
        r.errorLines = LastLines(text);
    }
    r.ok = r.exitCode == 0 && !r.cancelled && IsRegular(r.file);
    if (!r.ok) ::unlink(r.file.c_str());
    return r;
}

std::string LastLines(std::string_view text, int count, std::size_t width) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string line(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty()) continue;
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        if (line.size() > width) line.resize(width);
        lines.push_back(std::move(line));
    }
    std::string out;
    const std::size_t from = lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0;
    for (std::size_t i = from; i < lines.size(); ++i) out += (out.empty() ? "" : "\r") + lines[i];
    return out;
}

int64_t FreeSpace(const std::string& dir) {
    struct statvfs v {};
    if (::statvfs(dir.c_str(), &v) != 0) return -1;
    return static_cast<int64_t>(v.f_bavail) * static_cast<int64_t>(v.f_frsize);
}

std::string ArchiverFailureText(const std::string& command, int exitCode, const std::string& errorLines) {
    std::string text = exitCode == 127 ? "The archiver program was not found:"
                                       : "The archiver failed (exit code " + std::to_string(exitCode) + "):";
    text = "\x03" + text + "\r\x03" + command;
    if (!errorLines.empty()) text += "\r" + errorLines;
    return text;
}

}  // namespace nivra
