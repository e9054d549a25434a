#pragma once
// The temporary directory (TEMP) and the list of temporary files.
//
// Every temporary file lives in a directory of the program's own, mode
// 0700, named "nivra-HOST.PID-XXXXXX": one made at start-up under $TMPDIR
// (or /tmp), and one made under a configured [DIRECTORY] TEMP, which then
// serves as TEMP. Nothing is ever written straight into a configured TEMP,
// so a user's file there is never overwritten or removed, and two programs
// sharing it never meet. At exit the directories go with everything in
// them (extracted lists, their index files, archivers' output); the clean-up
// also runs from exit(), so an end inside start-up leaves nothing behind.
// A directory whose program is gone (same host, no such process) is removed
// at the next start-up or reading of TEMP.
//
// Names that come out of archives become file names here only through
// MemberFileName, so nothing an archive says can place a file outside TEMP.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nivra {

// Start-up: an empty list and the private directory under `tmpdir`
// ($TMPDIR when null or empty, then /tmp), after removing the directories
// of dead programs there.
void InitTempFiles(const char* tmpdir = nullptr);
// [DIRECTORY] TEMP of the latest reading ("\" read as "/"): a private
// directory is made under it (kept while the value stays the same) and
// becomes TEMP; none, or one that cannot be made there, goes back to the
// start-up directory.
void SetConfiguredTemp(const std::optional<std::string>& value);

// TEMP with its final "/"; empty when there is none (the private directory
// could not be made).
const std::string& TempDirectory();
// The start-up private directory ("" when none was made or it is gone).
const std::string& PrivateTempDirectory();

// Remembers a file to erase at exit; each path is kept once.
void AddTempFile(const std::string& path);
const std::vector<std::string>& TempFileList();
bool IsTempFile(const std::string& path);
// Erases every listed file (errors ignored), empties the list, and removes
// the private directories with what is left in them.
void DeleteTempFiles();

// The file name a member is extracted to: its last path component ("/" and
// "\" both separate). Empty (refused) when that is empty, ".", "..", longer
// than a file name may be (255 bytes), or when the member's name holds a
// control character anywhere.
std::string MemberFileName(std::string_view member);

// Makes a fresh private directory, mode 0700, under `base`; its path
// without a final "/", or "" on failure.
std::string MakePrivateDirectory(std::string_view base);
// Removes the private directories under `base` left by programs of this
// host that are no longer running; the count removed.
int RemoveAbandonedDirectories(std::string_view base);

}  // namespace nivra
