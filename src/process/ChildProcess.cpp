#include "process/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

extern char** environ;

namespace nivra {
namespace {

// Frees the spawn attributes and file actions on every path out.
class SpawnSetup {
public:
    SpawnSetup() {
        okAttr_ = posix_spawnattr_init(&attr_) == 0;
        okActions_ = posix_spawn_file_actions_init(&actions_) == 0;
    }
    ~SpawnSetup() {
        if (okAttr_) posix_spawnattr_destroy(&attr_);
        if (okActions_) posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool Ok() const { return okAttr_ && okActions_; }

    bool Prepare(const TChildStart& start) {
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        sigset_t none;
        sigemptyset(&none);
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (start.ownSession) flags |= POSIX_SPAWN_SETSID;
        return posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
               posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
               posix_spawnattr_setflags(&attr_, flags) == 0 && Redirect(start.stdinFd, 0) &&
               Redirect(start.stdoutFd, 1) && Redirect(start.stderrFd, 2) &&
               posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
    }

    posix_spawnattr_t* Attr() { return &attr_; }
    posix_spawn_file_actions_t* Actions() { return &actions_; }

private:
    // dup2 clears close-on-exec on the target, so a descriptor opened with
    // O_CLOEXEC reaches the child only where it is put.
    bool Redirect(int from, int to) {
        return from < 0 || posix_spawn_file_actions_adddup2(&actions_, from, to) == 0;
    }

    posix_spawnattr_t attr_{};
    posix_spawn_file_actions_t actions_{};
    bool okAttr_ = false;
    bool okActions_ = false;
};

}  // namespace

pid_t StartChild(const TChildStart& start) {
    SpawnSetup setup;
    if (!setup.Ok() || !setup.Prepare(start)) return -1;
    std::string shell = start.shell;
    std::string dashC = "-c";
    std::string parameters = start.parameters;
    std::vector<char*> argv{shell.data(), dashC.data(), parameters.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, shell.c_str(), setup.Actions(), setup.Attr(), argv.data(), environ);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    return pid;
}

namespace {

int CodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kStartFailed;
}

// waitpid without blocking: true once pid has ended (or cannot be waited
// for), its code in `code`.
bool Reaped(pid_t pid, int& code) {
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return false;
    code = got == pid ? CodeOf(status) : kStartFailed;
    return true;
}

void SleepMs(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

}  // namespace

int WaitChild(pid_t pid) {
    if (pid <= 0) return kStartFailed;
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got != pid) return kStartFailed;
    return CodeOf(status);
}

int EndChildGroup(pid_t pid, int graceMs) {
    if (pid <= 0) return kStartFailed;
    // The group first: the interpreter's children (the archiver itself)
    // must go with it.
    if (kill(-pid, SIGTERM) != 0) kill(pid, SIGTERM);
    int code = kStartFailed;
    for (int waited = 0; waited < graceMs; waited += 10) {
        if (Reaped(pid, code)) {
            // What the interpreter left running in the group goes too.
            kill(-pid, SIGKILL);
            return code;
        }
        SleepMs(10);
    }
    if (kill(-pid, SIGKILL) != 0) kill(pid, SIGKILL);
    return WaitChild(pid);
}

int WaitChildOrCancel(pid_t pid, const std::function<bool()>& cancel, bool& cancelled) {
    cancelled = false;
    if (pid <= 0 || !cancel) return WaitChild(pid);
    // Short children (most archivers' listings) end within a millisecond
    // or two; the pause grows for the long ones.
    int pause = 1;
    for (;;) {
        int code = 0;
        if (Reaped(pid, code)) return code;
        if (cancel()) {
            cancelled = true;
            return EndChildGroup(pid);
        }
        SleepMs(pause);
        pause = std::min(pause * 2, 25);
    }
}

}  // namespace nivra
