#pragma once
// Whole-file replacement for files other programs (and the next run) read:
// the index and the request file.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivra {

// Writes `size` bytes to a temporary file in the directory of `path` and
// renames it over `path`, so a crash or a full disk leaves the old file or
// the new one, never a torn one. False (`path` untouched, errno saying
// why) on any failure.
//
// The temporary file has no name while it is written (O_TMPFILE) where the
// file system allows; it is linked in under a temporary name only for the
// rename, so a writer killed half-way leaves nothing. Elsewhere it is named
// `path` + ".PID-SERIAL-RANDOM" from the start, and every writer first
// removes the temporaries of `path` whose process no longer exists.
//
// `seams` say how the temporary is written, for a test to watch the
// failures: `write` (null: ::write) may fail, write short or end the
// process half-way; `namedOnly` behaves as on a file system without
// unnamed temporary files.
struct TReplaceSeams {
    ssize_t (*write)(int fd, const void* data, std::size_t size) = nullptr;
    bool namedOnly = false;
};
bool WriteFileReplacing(const std::string& path, const uint8_t* data, std::size_t size,
                        const TReplaceSeams& seams = {});

}  // namespace nivra
