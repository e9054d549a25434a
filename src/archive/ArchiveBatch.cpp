#include "archive/ArchiveBatch.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "archive/ArchiveList.h"
#include "archive/Archivers.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "process/Child.h"
#include "process/ChildProcess.h"
#include "process/PipeCapture.h"
#include "process/TempFiles.h"

namespace nivra {
namespace {

// Runs one archiver command in a session of its own, standard input
// /dev/null, output appended to `out` by the shell and standard error to
// `err`; its exit code, kStartFailed when nothing could be started.
int RunQuiet(const std::string& command, const std::string& out, const std::string& err,
             const std::atomic<bool>& stop, bool& cancelled) {
    cancelled = false;
    const std::string parameters = ShellParameters(command, out, true);
    TChildIo io;
    TChildStart start = io.Start(ShellPath(), parameters);
    start.stdoutFd = io.NullIfTerminal(1);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
    start.stderrFd = errFd >= 0 ? errFd : io.NullIfTerminal(2);
    const pid_t pid = StartChild(start);
    if (errFd >= 0) ::close(errFd);
    if (pid < 0) return kStartFailed;
    return WaitChildOrCancel(
        pid, [&stop] { return stop.load(std::memory_order_relaxed); }, cancelled);
}

bool Truncate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The members as ListArchive finds them, a list command's files in `dir`;
// no colours (HIGHLIGHT is read through the configuration's one cursor).
// False when the archive could not be listed.
bool ListInto(const TArchivers& arcs, const std::string& archive, const std::string& dir,
              const std::atomic<bool>& stop, std::vector<TArchiveMember>& members, bool& cancelled) {
    cancelled = false;
    if (ListedWithoutCommand(arcs, archive)) {
        const TListResult r = ListArchive(arcs, archive, false);
        members = r.members;
        return !r.Failed();
    }
    const int idx = ArchiverFor(arcs, archive);
    const std::string command = ArcCommandIn(arcs, idx, TArcKind::List, archive, "", dir);
    const std::string out = dir + "/" + kListOutputName;
    const std::string err = dir + "/" + kArchiverErrorName;
    if (command.empty() || !Truncate(out) || !Truncate(err)) return false;
    const int code = RunQuiet(command, out, err, stop, cancelled);
    const TFileBytes listing = ReadWholeFile(out);
    if (!listing || cancelled) return false;
    members = ParseListOutput(listing.bytes, arcs.table[static_cast<std::size_t>(idx)]);
    std::erase_if(members, [](const TArchiveMember& m) { return MemberFileName(m.name).empty(); });
    SortMembers(members);
    return !(code != 0 && members.empty());
}

void UnpackOne(const TArchivers& arcs, TUnpackedArchive& a, const std::atomic<bool>& stop) {
    if (a.dir.empty() || stop.load()) {
        a.failed = 1;
        a.cancelled = stop.load();
        return;
    }
    std::vector<TArchiveMember> members;
    const bool listed = ListInto(arcs, a.archive, a.dir, stop, members, a.cancelled);
    // Each member lands in a directory of its own first: what the archiver
    // leaves there is that member and nothing else.
    const std::string stage = a.dir + "/.x";
    const int idx = ArchiverFor(arcs, a.archive);
    const bool staged = ::mkdir(stage.c_str(), 0700) == 0;
    const std::string out = a.dir + "/" + kExtractOutputName;
    const std::string err = a.dir + "/" + kArchiverErrorName;
    for (const TArchiveMember& m : members) {
        // A nested archive is left alone: it would need a chooser of its own.
        if (m.IsDirectory() || ArchiverFor(arcs, m.name) >= 0) continue;
        const std::string name = MemberFileName(m.name);
        const std::string command = ArcCommandIn(arcs, idx, TArcKind::Extract, a.archive, m.name, stage);
        const std::string got = stage + "/" + name;
        const std::string target = a.dir + "/" + name;
        bool cancelled = false;
        const bool ran = staged && !stop.load() && !command.empty() && Truncate(err) &&
                         RunQuiet(command, out, err, stop, cancelled) == 0 && !cancelled;
        if (cancelled) a.cancelled = true;
        if (!ran || !IsRegularFile(got) || std::rename(got.c_str(), target.c_str()) != 0) {
            ::unlink(got.c_str());
            ++a.failed;
            continue;
        }
        a.members.push_back({m.name, target});
    }
    if (staged) ::rmdir(stage.c_str());
    // An archive that gave nothing to search could not be read either.
    if (a.members.empty() && (members.empty() || !listed)) ++a.failed;
}

// The program's signals (an end asked, the terminal's) are for the
// owner's thread, whose handlers and waits expect them; a child starts
// with nothing blocked whatever its starter holds (ChildProcess.h).
void BlockSignals() {
    sigset_t set;
    sigfillset(&set);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) sigdelset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

bool CanUnpackInParallel(const TArchivers& arcs) { return !Profile().reportsChild && !arcs.pipe; }

std::vector<TUnpackedArchive> UnpackArchives(const TArchivers& arcs, const std::vector<std::string>& archives,
                                             unsigned threads, const std::function<bool()>& cancel,
                                             const std::function<void(std::size_t, std::size_t)>& progress) {
    std::vector<TUnpackedArchive> done(archives.size());
    const std::string temp = TempDirectory();
    for (std::size_t i = 0; i < archives.size(); ++i) {
        done[i].archive = archives[i];
        if (!temp.empty()) done[i].dir = MakePrivateDirectory(temp);
    }
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, archives.size()));
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> next{0}, finished{0};
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            BlockSignals();
            for (std::size_t i; (i = next.fetch_add(1)) < done.size();) {
                UnpackOne(arcs, done[i], stop);
                finished.fetch_add(1);
            }
        });
    std::size_t shown = static_cast<std::size_t>(-1);
    while (finished.load() < done.size()) {
        if (!stop.load() && cancel && cancel()) stop.store(true);
        if (progress && finished.load() != shown) progress(shown = finished.load(), done.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::thread& w : workers) w.join();
    if (progress) progress(done.size(), done.size());
    return done;
}

}  // namespace nivra
