#pragma once
// The small questions and chores every library asks of the disk, each in one
// place with one way of saying it failed. Paths are this host's ("/"; a
// name from a configuration file goes through SlashPath first).

#include <sys/types.h>

#include <string>

namespace nivra {

// Why a disk chore failed: the errno of the call that failed, which call it
// was and the path it was given, for the caller to word as its messages do.
// False when nothing failed.
struct TFileError {
    enum class TCall : unsigned char { None, Open, Read, MakeDirectory };

    int code = 0;
    std::string path;
    TCall call = TCall::None;

    explicit operator bool() const { return code != 0; }
};

// A file's bytes, or why they could not be had; on a failure while reading,
// what was read before it.
struct TFileBytes {
    std::string bytes;
    TFileError error;

    explicit operator bool() const { return !error; }
};

// True when path names a directory, through symbolic links; false for ""
// and for anything stat cannot see (missing, no search permission).
bool IsDirectory(const std::string& path);

// Creates dir and its missing parents, from the left, with `mode` (less the
// umask); a part that is a directory already, or a link to one, is passed
// through. Nothing to do for "" or an existing directory. On failure the
// part that could not be made, EEXIST when something that is no directory
// (a file, a dangling link) holds its name.
[[nodiscard]] TFileError MakeDirectories(const std::string& dir, mode_t mode = 0777);

// The whole file through plain reads, whatever its size claims (files under
// /proc say 0). A failing disk is an error to report, never an exception; no
// memory for the bytes is ENOMEM. A directory fails at the read (EISDIR).
// Opening never takes a terminal as the controlling one, but blocks on a
// FIFO: a caller that may be given one looks first.
[[nodiscard]] TFileBytes ReadWholeFile(const std::string& path);

}  // namespace nivra
