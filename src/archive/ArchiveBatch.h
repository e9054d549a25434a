#pragma once
// Unpacking several archives at once for a search over a directory: each
// archive is listed and its members extracted on a worker thread, into a
// private directory of its own, while the calling thread only watches the
// cancel check and shows progress.
//
// The workers never touch what the one-at-a-time path shares: no fixed
// names in TEMP (each archive's list, extract and error files are in its
// own directory), no RunChild state, no temporary-file list (the caller
// adds the files afterwards) and no cancel hook (the caller asks it and
// the workers see a flag). Every child runs in a session of its own, so a
// cancel ends each running archiver's whole process group.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "archive/Archivers.h"

namespace nivra {

struct TUnpackedMember {
    std::string member;  // its name in the archive
    std::string file;    // the extracted copy, in the archive's directory
};

struct TUnpackedArchive {
    std::string archive;
    std::string dir;                       // its private directory; "" when none could be made
    std::vector<TUnpackedMember> members;  // extracted, in member order
    // Members that could not be extracted; 1 for an archive that could not
    // be listed (or was never reached because of a cancel).
    int failed = 0;
    bool cancelled = false;
};

// False where archivers must run one at a time on the caller's thread:
// the DOS build (the child has the screen) and output through the pipe
// window.
bool CanUnpackInParallel(const TArchivers& arcs);

// Unpacks every archive with the archivers of `arcs` and at most `threads` workers (0: the machine's
// cores). `cancel` is asked on the calling thread every few milliseconds;
// once it says so the running archivers are ended and the archives not yet
// begun are skipped. `progress(done, total)` is called on the calling
// thread. Nested archives are left in their archive. Results in the order
// of `archives`.
std::vector<TUnpackedArchive> UnpackArchives(
    const TArchivers& arcs, const std::vector<std::string>& archives, unsigned threads,
    const std::function<bool()>& cancel, const std::function<void(std::size_t, std::size_t)>& progress = {});

}  // namespace nivra
