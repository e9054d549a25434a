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

#include "extern/Archivers.h"
#include "tui/stddlg/FileNames.h"

namespace nivra {

// Fixed names in TEMP: the list command's output and the extract command's.
inline constexpr char kListOutputName[] = "$$$$$$$$.LST";
inline constexpr char kExtractOutputName[] = "$$$$$$$$.EXT";
// The colour of a member that no HIGHLIGHT mask matches.
inline constexpr uint8_t kPlainMemberColor = 27;

struct TListResult {
    std::vector<TDirEntry> members;  // sorted (MemberLess), exact duplicates dropped
    std::string command;             // the list command run, "" for a built-in reader
    int exitCode = 0;                // of that command
    // A command ran, ended badly and gave no members.
    bool Failed() const { return !command.empty() && exitCode != 0 && members.empty(); }
};

// The members of the archive at path; empty when no archiver claims it.
TListResult ListArchive(std::string_view path);

// The members in a list command's output under the archiver's NameColumn,
// BeginFiles and EndFiles: from the column up to the next blank, Time and
// Size 0, in the order found.
std::vector<TDirEntry> ParseListOutput(std::string_view text, const TArchiver& archiver);

// Order of the member list: names ignoring case, then as bytes.
bool MemberLess(const TDirEntry& a, const TDirEntry& b);
// Sorts, drops repeated names and gives every member kMemberAttr and its
// colour.
void PrepareMembers(std::vector<TDirEntry>& members);
// [INTERFACE] HIGHLIGHT colour value masks...: the colour of the first
// mask, in file order, that the name matches (both in capitals); 27 when
// none does.
uint8_t MemberColor(std::string_view name);

struct TExtractResult {
    std::string file;     // TEMP + the member's file name; "" when refused
    std::string command;  // "" when the archiver has no EXTRACT command
    int exitCode = 0;
    bool ok = false;      // the file is there, a regular file
};

// Runs the archiver's extract command for the member, its output going to
// TEMP/$$$$$$$$.EXT, and puts both files on the temporary-file list. A file
// of that name left in TEMP by an earlier extraction is removed first, so
// what is found afterwards is this member.
TExtractResult ExtractMember(std::string_view archive, const std::string& member);

// The text shown when an archiver command fails: what went wrong and the
// command (its exit code 127 is the shell's "not found").
std::string ArchiverFailureText(const std::string& command, int exitCode);

}  // namespace nivra
