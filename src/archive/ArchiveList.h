#pragma once
// Listing an archive's members and extracting one into TEMP, through the
// archiver table (Archivers.h) and the child runner (Child.h).
//
// Member names are used with their real bytes and letter case everywhere:
// in the commands (quoted), as file names (their last component, see
// MemberFileName) and in the list; only the screen may show them shortened.

#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveMember.h"
#include "archive/Archivers.h"

namespace nivra {

// Fixed names in TEMP (the program's own directory, see TempFiles.h): the
// list command's output, the extract command's, and the archivers'
// standard error.
inline constexpr char kListOutputName[] = "$$$$$$$$.LST";
inline constexpr char kExtractOutputName[] = "$$$$$$$$.EXT";
inline constexpr char kArchiverErrorName[] = "$$$$$$$$.ERR";
// The colour of a member that no HIGHLIGHT mask matches.
inline constexpr uint8_t kPlainMemberColor = 27;

struct TListResult {
    std::vector<TArchiveMember> members;  // sorted (MemberLess), exact duplicates dropped
    std::string command;                  // the list command run, "" for a built-in reader
    int exitCode = 0;                     // of that command
    bool cancelled = false;               // the operator ended the command
    std::string readError;                // its output could not be read: why
    std::string errorLines;               // the last lines it wrote on standard error
    // A command ran, ended badly and gave no members, or its output could
    // not be read (an unreadable listing is no empty archive).
    bool Failed() const {
        return !readError.empty() || cancelled || (!command.empty() && exitCode != 0 && members.empty());
    }
};

// The members of the archive at path; empty when no archiver of `arcs`
// claims it.
TListResult ListArchive(const TArchivers& arcs, std::string_view path);
// The same; without `colors` the members are only sorted (SortMembers):
// the colours come from the configuration, whose reading is not for
// worker threads.
TListResult ListArchive(const TArchivers& arcs, std::string_view path, bool colors);
// True when ListArchive reads the archive's directory itself, running no
// list command: a ZIP, ARJ or RAR its readers understand, or an archiver
// without LIST.
bool ListedWithoutCommand(const TArchivers& arcs, std::string_view path);

// The members in a list command's output under the archiver's NameColumn,
// BeginFiles and EndFiles: from the column up to the next blank, Time and
// Size 0, in the order found.
std::vector<TArchiveMember> ParseListOutput(std::string_view text, const TArchiver& archiver);

// Order of the member list: names ignoring case, then as bytes.
bool MemberLess(const TArchiveMember& a, const TArchiveMember& b);
// Sorts and drops repeated names.
void SortMembers(std::vector<TArchiveMember>& members);
// SortMembers, then gives every member kMemberAttr and its colour.
void PrepareMembers(std::vector<TArchiveMember>& members);
// [INTERFACE] HIGHLIGHT colour value masks...: the colour of the first
// mask, in file order, that the name matches (both in capitals); 27 when
// none does.
uint8_t MemberColor(std::string_view name);

struct TExtractResult {
    std::string file;     // TEMP + the member's file name; "" when refused
    std::string command;  // "" when the archiver has no EXTRACT command
    int exitCode = 0;
    bool cancelled = false;  // the operator ended the command
    std::string errorLines;  // the last lines of its standard error
    // Refused before running: the member is larger than TEMP's free space.
    bool noRoom = false;
    // The command ended with exit code 0 and the file is there, a regular
    // file. Anything else removes what it left of the file: a part of a
    // list must never open as if it were the whole.
    bool ok = false;
};

// Runs the archiver's extract command for the member, its output going to
// TEMP/$$$$$$$$.EXT, and puts both files on the temporary-file list. A file
// of that name left in TEMP by an earlier extraction is removed first, so
// what is found afterwards is this member. A member whose size is known
// (`size`, from a built-in reader) and larger than the free space in TEMP
// is refused before anything runs.
TExtractResult ExtractMember(const TArchivers& arcs, std::string_view archive, const std::string& member,
                             uint64_t size = 0);

// The text shown when an archiver command fails: what went wrong, the
// command (its exit code 127 is the shell's "not found") and the last lines
// the archiver wrote on standard error.
std::string ArchiverFailureText(const std::string& command, int exitCode, const std::string& errorLines = {});
// The last `count` non-empty lines of text, each cut to `width`, control
// characters shown as "?", joined by "\r" (line breaks of a message box).
std::string LastLines(std::string_view text, int count = 3, std::size_t width = 64);
// Free bytes in the directory's file system for this user; -1 unknown.
int64_t FreeSpace(const std::string& dir);

}  // namespace nivra
