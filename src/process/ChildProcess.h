#pragma once
// Starting the interpreter and collecting its status: the POSIX side of
// RunChild. The child always starts with every signal at its default action
// and nothing blocked, whatever this program catches or holds (a caught
// SIGINT while the screen is suspended, ignored signals of the caller), and
// with nothing open beyond its standard three descriptors: the program's
// copies of the terminal, its lists and its pipes stay the program's.

#include <sys/types.h>

#include <functional>
#include <string>

namespace nivra {

struct TChildStart {
    std::string shell;       // interpreter path
    std::string parameters;  // what follows "-c"
    // Descriptors the child gets as 0, 1 and 2; -1 keeps this program's.
    int stdinFd = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    // A session of its own: no controlling terminal, so /dev/tty cannot be
    // opened and the terminal's keys and signals never reach the child.
    bool ownSession = false;
};

// The child's pid, or -1 when it could not be started (errno set).
pid_t StartChild(const TChildStart& start);
// Waits for pid (retrying on EINTR): the exit status, 128 + signal for a
// child ended by a signal, 127 when there was nothing to wait for.
int WaitChild(pid_t pid);
// Waits for pid as WaitChild does, asking `cancel` every few milliseconds;
// when it answers true the process group pid leads is ended (SIGTERM, then
// SIGKILL after a second) and `cancelled` is set.
int WaitChildOrCancel(pid_t pid, const std::function<bool()>& cancel, bool& cancelled);
// Ends the process group led by pid: SIGTERM, SIGKILL after `graceMs`
// when pid has not ended by then; reaps pid. Its exit code.
int EndChildGroup(pid_t pid, int graceMs = 1000);

// Exit code for an interpreter that could not be started, as a POSIX shell
// reports a command it cannot find.
inline constexpr int kStartFailed = 127;

}  // namespace nivra
