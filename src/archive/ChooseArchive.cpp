/*
 * Leads the operator from an archive to one extracted file and returns its path, or "" when
 * nothing came of it. A TChooser lists the archive, lets the TArchiveUi choose a member and
 * extracts it; when the extracted file is claimed by an archiver too, a further TChooser goes on
 * one level deeper. ExtractListMember takes the same path with a file name known beforehand in
 * place of the choice. Failures are shown through the TArchiveUi where they occur, so callers see
 * only the empty string.
 */
#include "archive/ChooseArchive.h"

#include "archive/ArchiveList.h"
#include "archive/ArchiveReaders.h"
#include "archive/Archivers.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "process/TempFiles.h"

namespace nivra {
namespace {

constexpr int kMsgInvalidName = 5;
constexpr int kMsgReading = 9;
constexpr int kMsgExtracting = 10;

// The program a command runs: its first word.
std::string ProgramOf(const std::string& command) {
    const std::size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    return command.substr(start, command.find(' ', start) - start);
}

// The order of the tests matters: an empty file or command means that nothing ran, and a cancelled
// command is named as such before its exit code is looked at. What remains at the end is exit code
// 0 without a usable file.
std::string ExtractionFailure(const TExtractResult& r, const std::string& member, uint64_t size) {
    if (r.file.empty()) return Message(kMsgInvalidName);
    if (r.command.empty()) return "\x03No EXTRACT command for this archive";
    if (r.noRoom)
        return "\x03" + member + " needs " + std::to_string(size) + " bytes,\r\x03more than is free in " +
               TempDirectory();
    if (r.cancelled)
        return "\x03"
               "Extraction cancelled:\r\x03" +
               r.command;
    if (r.exitCode != 0) return ArchiverFailureText(r.command, r.exitCode, r.errorLines);
    return "\x03The archiver did not extract " + member + ":\r\x03" + r.command;
}

// Meant for a result whose Failed() is true: past the first two cases, that leaves a command that
// ended badly and gave no members.
std::string ListingFailure(const TListResult& r) {
    if (!r.readError.empty()) return "\x03" + r.readError;
    if (r.cancelled)
        return "\x03"
               "Listing cancelled:\r\x03" +
               r.command;
    return ArchiverFailureText(r.command, r.exitCode, r.errorLines);
}

// Handles one archive at one nesting level. It keeps references to the table and the TArchiveUi,
// which must outlive it, and shares both with the choosers it starts for inner archives.
class TChooser {
public:
    TChooser(const TArchivers& arcs, TArchiveUi& ui, int depth) : arcs_(arcs), ui_(ui), depth_(depth) {}
    std::string Run(const std::string& path);
    std::string RunFor(const std::string& path, const std::string& fileName);

private:
    std::string Extract(const std::string& path, const TArchiveMember& member);
    bool List(const std::string& path);

    const TArchivers& arcs_;
    TArchiveUi& ui_;
    int depth_;
    // Filled by List, and valid only after it returned true; Run and RunFor read it from there.
    std::vector<TArchiveMember> members_;
    std::string focus_;
};

std::string TChooser::Extract(const std::string& path, const TArchiveMember& member) {
    const int idx = ArchiverFor(arcs_, path);
    // Built here just to name the program in the wait display; ExtractMember is given the archive
    // and the member, not this string.
    const std::string command = ArcCommand(arcs_, idx, TArcKind::Extract, path, member.name);
    ui_.BeginWait(kMsgExtracting, member.name, ProgramOf(command));
    const TExtractResult r = ExtractMember(arcs_, path, member.name, member.size);
    ui_.EndWait();
    if (!r.ok) {
        ui_.ShowError(ExtractionFailure(r, member.name, member.size));
        return {};
    }
    // A negative index means that no archiver claims the file, so it is the result and not a
    // further archive.
    if (ArchiverFor(arcs_, r.file) < 0) return r.file;
    // The outermost archive has depth 0. With a limit of 3, depths 0, 1 and 2 are opened, and an
    // archive found at depth 2 is refused because 2 + 1 >= 3.
    if (depth_ + 1 >= kMaxArchiveNesting) {
        ui_.ShowError(
            "\x03"
            "Archives nested too deep");
        return {};
    }
    return TChooser(arcs_, ui_, depth_ + 1).Run(r.file);
}

bool TChooser::List(const std::string& path) {
    const int idx = ArchiverFor(arcs_, path);
    if (idx < 0) return false;
    const bool builtIn = ListedWithoutCommand(arcs_, path);
    ui_.BeginWait(kMsgReading, path,
                  builtIn ? std::string() : ProgramOf(ArcCommand(arcs_, idx, TArcKind::List, path, "")));
    const TListResult listed = ListArchive(arcs_, path);
    ui_.EndWait();
    // A bad exit code alone is not enough to fail: when the command still gave members, they are
    // offered. On failure members_ keeps what it held.
    if (listed.Failed()) {
        ui_.ShowError(ListingFailure(listed));
        return false;
    }
    members_ = listed.members;
    return true;
}

std::string TChooser::RunFor(const std::string& path, const std::string& fileName) {
    if (!List(path)) return {};
    // Case and directories are left out of the comparison, so "FILES.BBS" finds "docs/Files.bbs".
    // With several matches the first in list order is taken.
    const std::string wanted = UpCaseCopy(fileName);
    // A member that is an archive itself is no list that was recorded.
    for (const TArchiveMember& member : members_)
        if (!member.IsDirectory() && ArchiverFor(arcs_, member.name) < 0 &&
            UpCaseCopy(MemberFileName(member.name)) == wanted)
            return Extract(path, member);
    ui_.ShowError("\x03" + fileName + " is no longer in\r\x03" + path);
    return {};
}

std::string TChooser::Run(const std::string& path) {
    if (!List(path)) return {};
    // One member is taken without asking; when it leads nowhere (it cannot
    // be extracted, or the operator cancels inside it) there is nothing
    // else to choose here.
    if (members_.size() == 1) {
        focus_ = members_.front().name;
        return Extract(path, members_.front());
    }
    for (;;) {
        // An empty archive is shown as well; confirming there brings the invalid name message and
        // the list again, and only a cancel leaves.
        const std::optional<TArchiveMember> chosen = ui_.ChooseMember(path, members_, focus_);
        if (!chosen) return {};
        if (members_.empty() || chosen->name.empty()) {
            ui_.ShowError(Message(kMsgInvalidName));
            continue;
        }
        focus_ = chosen->name;
        // An empty result means a failure already shown or a cancel in an inner archive. The loop
        // then offers this list again, with focus_ naming the member just tried.
        std::string result = Extract(path, *chosen);
        if (!result.empty()) return result;
    }
}

}  // namespace

std::string ChooseFromArchive(const TArchivers& arcs, const std::string& path, TArchiveUi& ui) {
    return TChooser(arcs, ui, 0).Run(path);
}

std::string ExtractListMember(const TArchivers& arcs, const std::string& path, const std::string& fileName,
                              TArchiveUi& ui) {
    return TChooser(arcs, ui, 0).RunFor(path, fileName);
}

std::string UnconfiguredArchiveText(const TArchivers& arcs, const std::string& path) {
    if (ArchiverFor(arcs, path) >= 0) return {};
    // The format comes from the file's first bytes, not its name, so a renamed archive is
    // recognised and plain files give "".
    const std::string format = ArchiveFormatOf(path);
    if (format.empty()) return {};
    const std::string base = BaseName(SlashPath(path));
    const std::size_t dot = base.rfind('.');
    const std::string ext =
        dot == std::string::npos || dot == 0 ? std::string() : UpCaseCopy(base.substr(dot));
    const std::string section = std::string("[") + Profile().archiverSection + "]";
    std::string text = "\x03" + base + " is a " + format + " archive,\r\x03";
    text += ext.empty() ? "and no archiver is set up for names without an extension."
                        : "and no archiver is set up for " + ext + " files.";
    return text +
           "\r\x03"
           "Add a " +
           section + " section with EXT " + (ext.empty() ? "..." : ext) +
           "\r\x03"
           "to the configuration file (see the sample).";
}

}  // namespace nivra
