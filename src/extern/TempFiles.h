#pragma once
// The temporary directory (TEMP) and the list of temporary files.
//
// Without a configured TEMP the program uses a private directory, mode
// 0700, made at start-up under $TMPDIR (or /tmp) and removed at exit with
// everything in it: extracted lists, their index files, archivers' output.
// A configured TEMP is used as written ("\" read as "/") and only the files
// on the list are erased there.
//
// Names that come out of archives become file names here only through
// MemberFileName, so nothing an archive says can place a file outside TEMP.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nivra {

// Start-up: an empty list and the private directory under `tmpdir`
// ($TMPDIR when null or empty, then /tmp).
void InitTempFiles(const char* tmpdir = nullptr);
// [DIRECTORY] TEMP of the latest reading: a value replaces the private
// directory (a "/" appended when missing), none goes back to it.
void SetConfiguredTemp(const std::optional<std::string>& value);

// TEMP with its final "/"; empty when there is none (the private directory
// could not be made).
const std::string& TempDirectory();
// The private directory ("" when none was made or it is gone).
const std::string& PrivateTempDirectory();

// Remembers a file to erase at exit; each path is kept once.
void AddTempFile(const std::string& path);
const std::vector<std::string>& TempFileList();
bool IsTempFile(const std::string& path);
// Erases every listed file (errors ignored), empties the list, and removes
// the private directory with what is left in it.
void DeleteTempFiles();

// The file name a member is extracted to: its last path component ("/" and
// "\" both separate). Empty (refused) when that is empty, ".", "..", longer
// than a file name may be (255 bytes), or when the member's name holds a
// control character anywhere.
std::string MemberFileName(std::string_view member);

// Makes a fresh directory "nivra-XXXXXX", mode 0700, under `base`; its path
// without a final "/", or "" on failure.
std::string MakePrivateDirectory(std::string_view base);

}  // namespace nivra
