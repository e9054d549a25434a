#pragma once
// The OS/2 build's children, which run while the screen stays: they get
// /dev/null for standard input and a session of their own, so they can
// neither take the keys the program reads nor open /dev/tty (a child that
// asks the terminal for input sees its end at once instead of hanging).
// With pipe capture their output is read here, shown and appended to the
// output file.

#include <sys/types.h>

#include <functional>
#include <string>

#include "process/ChildProcess.h"

namespace nivra {

// Owns the /dev/null descriptor a child is given.
class TChildIo {
public:
    TChildIo();
    ~TChildIo();
    TChildIo(const TChildIo&) = delete;
    TChildIo& operator=(const TChildIo&) = delete;

    // A start in its own session with /dev/null as standard input.
    TChildStart Start(const std::string& shell, const std::string& parameters) const;
    // /dev/null when fd is a terminal (where the child's writes would land
    // on the program's screen), else -1: the child keeps fd as it is.
    int NullIfTerminal(int fd) const;

private:
    int null_ = -1;
};

// Starts the interpreter with its standard output and error on a pipe and
// reads the pipe to its end: every line (TLineSplitter) goes to the host's
// output view (process/ChildHost.h, when there is one) and to the end of
// outputFile (created when missing; when it cannot be opened the lines are
// only shown). Returns 0 with pid set once the child started, for
// ChildExitCode to wait on; kStartFailed with pid -1 otherwise. While it
// reads, `cancel` (when set) is asked a few times a second; when it answers
// true the reading stops and `cancelled` is set, for the caller to end the
// child's group.
int RunPiped(const std::string& shell, const std::string& parameters, const std::string& outputFile,
             pid_t& pid, const std::function<bool()>& cancel, bool& cancelled);

}  // namespace nivra
